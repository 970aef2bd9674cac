/*
 * Has mkostemp choose the name and create the file in one step, then closes it; the file stays on
 * disk for the caller to remove.
 */
#include "engine/temporary_file.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace Application_PelkorIns
{

std::string F_makeTemporaryFile(const char* prefix)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        return {};
    const std::string pattern = (folder / (std::string(prefix) + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkostemp overwrites the six X's in place, so it needs a writable, null-terminated buffer.
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return {};
    ::close(fd);
    return std::string(name.data());
}

} // namespace Application_PelkorIns
