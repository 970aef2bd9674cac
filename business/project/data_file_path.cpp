/*
 * Resolves data-file paths as text, so the file need not exist and symbolic links are not
 * followed.
 */
#include "business/project/data_file_path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Business
{

std::string F_resolveDataFilePath(const std::string& path)
{
    // Backslashes in an absolute path are kept.
    if (path.empty() || path.front() == '/')
        return path;
    std::string relative = path;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    // Without a current directory the result stays relative: "a\..\b.qdf" gives "b.qdf".
    if (error)
        return std::filesystem::path(relative).lexically_normal().string();
    return (current / relative).lexically_normal().string();
}

std::string F_canonicalDataFilePath(const std::string& path)
{
    const std::string resolved = F_resolveDataFilePath(path);
    if (resolved.empty())
        return resolved;
    return std::filesystem::path(resolved).lexically_normal().string();
}

} // namespace Business
