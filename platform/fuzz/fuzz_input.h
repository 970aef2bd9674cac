#pragma once

// What the fuzz targets share: the input as a file that readers open by path (a memory file, so
// nothing touches the disk), an input cut into parts, and a private working folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace Fuzz
{

// The bytes as the content of memory file number index (0 to 7), opened by its /proc path; the
// same files serve every run. Empty on failure.
inline std::string F_memoryFile(int index, const void* data, std::size_t size)
{
    static int handles[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    if (index < 0 || index >= 8)
        return std::string();
    if (handles[index] < 0)
        handles[index] = ::memfd_create("fuzz-input", MFD_CLOEXEC);
    if (handles[index] < 0 || ::ftruncate(handles[index], 0) != 0)
        return std::string();
    if (size > 0 && ::pwrite(handles[index], data, size, 0) != static_cast<ssize_t>(size))
        return std::string();
    return "/proc/self/fd/" + std::to_string(handles[index]);
}

inline std::string F_memoryFile(int index, std::string_view text)
{
    return F_memoryFile(index, text.data(), text.size());
}

// The input cut at each separator line "\n#~#~\n" into at most count parts (the last one takes the
// rest); missing parts are empty.
inline std::vector<std::string_view> F_split(const std::uint8_t* data, std::size_t size, std::size_t count)
{
    constexpr std::string_view c_separator = "\n#~#~\n";
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count)
    {
        const std::size_t at = rest.find(c_separator);
        if (at == std::string_view::npos)
            break;
        parts.push_back(rest.substr(0, at));
        rest.remove_prefix(at + c_separator.size());
    }
    parts.push_back(rest);
    parts.resize(count);
    return parts;
}

// A folder of this process's own in memory (/dev/shm, else the temporary folder), made once and
// removed at exit; the outputs of the readers under test go there, so that their syncs cost nothing.
inline const std::filesystem::path& F_workFolder()
{
    static const std::filesystem::path folder = []
    {
        std::error_code error;
        const std::filesystem::path memory = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
        std::string pattern = (base / "suite-fuzz-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        std::filesystem::path path = made != nullptr ? std::filesystem::path(made) : std::filesystem::path();
        static const std::filesystem::path removed = path;
        std::atexit(
            []
            {
                std::error_code ignored;
                std::filesystem::remove_all(removed, ignored);
            });
        return path;
    }();
    return folder;
}

} // namespace Fuzz
