/*
 * Turns a tool's name into an ordered, duplicate-free list of places to look, picks the first one
 * that can be executed, and words the reason when a start fails. F_findToolProgram works on the
 * list from F_getToolProgramCandidates, and F_describeStartFailure falls back on
 * F_getProgramProblem when it has no error number. No state is kept, so each call looks at the
 * file system afresh.
 */
#include "gui/framework/tool_programs.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace Application_Base
{
namespace
{
namespace fs = std::filesystem;

// The build tree and the build folders of the tools, '|'-separated; given by the build.
#ifndef SUITE_BUILD_TREE
#define SUITE_BUILD_TREE ""
#endif
#ifndef SUITE_BUILD_TOOL_FOLDERS
#define SUITE_BUILD_TOOL_FOLDERS ""
#endif
#ifndef SUITE_INSTALL_BINDIR
#define SUITE_INSTALL_BINDIR "bin"
#endif

// weakly_canonical resolves links in the part of the path that exists, so a program not yet built
// still gets a comparable path; on an error only the text is normalised.
fs::path F_canonical(const fs::path& path)
{
    std::error_code code;
    const fs::path canonical = fs::weakly_canonical(path, code);
    return code ? path.lexically_normal() : canonical;
}

bool F_isInside(const fs::path& path, const fs::path& folder)
{
    if (folder.empty())
        return false;
    // The comparison goes by whole components: /build2 against /build gives ../build2 and is
    // outside, though the text begins alike. The folder itself gives "." and counts as inside.
    const fs::path relative = F_canonical(path).lexically_relative(F_canonical(folder));
    return !relative.empty() && *relative.begin() != "..";
}

std::vector<fs::path> F_buildToolFolders()
{
    std::vector<fs::path> folders;
    const std::string_view list = SUITE_BUILD_TOOL_FOLDERS;
    std::size_t start = 0;
    while (start < list.size())
    {
        // The last entry has no separator after it; clamping npos to the size ends it there, and
        // keeps end + 1 from wrapping to 0 and restarting the loop. "a||b" yields a and b, the
        // empty entry being skipped.
        const std::size_t end = std::min(list.find('|', start), list.size());
        if (end > start)
            folders.emplace_back(std::string(list.substr(start, end - start)));
        start = end + 1;
    }
    return folders;
}

bool F_isExecutableFile(const std::string& path)
{
    std::error_code code;
    // The file type is tested as well because X_OK also succeeds on a folder that may be searched.
    return fs::is_regular_file(path, code) && ::access(path.c_str(), X_OK) == 0;
}
} // namespace

std::vector<std::string> F_getToolProgramCandidates(const std::string& name, const std::string& programFolder)
{
    // Names written on Windows keep their backslashes; they separate folders here too.
    std::string portable = name;
    for (char& c : portable)
        if (c == '\\')
            c = '/';
    const fs::path file(portable);
    if (file.is_absolute() || programFolder.empty())
        return {file.lexically_normal().string()};
    std::vector<std::string> candidates;
    const auto add = [&candidates](const fs::path& path)
    {
        // Duplicates are found on the resolved path, so a GUI that itself runs from the install
        // tree's program folder lists that place once.
        const std::string text = F_canonical(path).string();
        for (const std::string& known : candidates)
            if (known == text)
                return;
        candidates.push_back(text);
    };
    const fs::path folder(programFolder);
    add(folder / file);
    add(folder.parent_path() / SUITE_INSTALL_BINDIR / file);
    if (F_isInside(folder, SUITE_BUILD_TREE))
        for (const fs::path& toolFolder : F_buildToolFolders())
            add(toolFolder / file.filename());
    return candidates;
}

std::string F_findToolProgram(const std::string& name, const std::string& programFolder)
{
    const std::vector<std::string> candidates = F_getToolProgramCandidates(name, programFolder);
    for (const std::string& candidate : candidates)
        if (F_isExecutableFile(candidate))
            return candidate;
    // The list is never empty: a single place is returned directly, or the first add meets an
    // empty list and always stores its path.
    return candidates.front();
}

std::string F_getProgramProblem(const std::string& path)
{
    std::error_code code;
    const fs::file_status status = fs::status(path, code);
    if (code || !fs::exists(status))
        return "no such file";
    if (!fs::is_regular_file(status))
        return "not a file";
    if (::access(path.c_str(), X_OK) != 0)
        return errno == EACCES ? "not an executable file (permission denied)" : std::strerror(errno);
    return {};
}

std::string F_describeStartFailure(const std::string& path, int error)
{
    std::string reason = error != 0 ? std::string(std::strerror(error)) : F_getProgramProblem(path);
    // Reached when no error number was given and the file itself shows no obstacle.
    if (reason.empty())
        reason = "the program did not start";
    return path + ": " + reason;
}
} // namespace Application_Base
