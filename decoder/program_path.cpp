/*
 * Finds the running program through the Linux /proc link and cuts paths as plain text; a link that
 * cannot be read gives an empty string, not an exception.
 */
#include "decoder/program_path.h"

#include <filesystem>

namespace Application_PelkorDecode
{

std::string F_getProgramPath()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string F_getProgramFolder()
{
    const std::string program = F_getProgramPath();
    return program.empty() ? std::string() : std::filesystem::path(program).parent_path().string();
}

std::string F_getPathExtension(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t elementStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    // In "run.d/log" the last dot is at 3 and the last element starts at 6, so that dot belongs to
    // a folder and there is no extension.
    if (dot == std::string::npos || dot < elementStart)
        return std::string();
    const std::string element = path.substr(elementStart);
    if (element == "." || element == "..")
        return std::string();
    // Unlike std::filesystem, a name such as ".hidden" is all extension here, and
    // F_removePathExtension leaves nothing of it.
    return path.substr(dot);
}

std::string F_removePathExtension(const std::string& path)
{
    // The extension is empty or the tail of the path, so the subtraction cannot go below zero.
    return path.substr(0, path.size() - F_getPathExtension(path).size());
}

} // namespace Application_PelkorDecode
