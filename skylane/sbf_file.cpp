/*
 * Recognises SBF and RINEX files by their first bytes rather than by their names. Both tests read
 * through one helper that opens the file, reads a bounded head and closes it again, so no
 * descriptor outlives a call. The SBF test searches for chained blocks, the RINEX test looks at
 * fixed columns of the first header line.
 */
#include "skylane/sbf_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace Business_Processing_Gnss
{

namespace
{
// Reads up to size bytes from the start of the file; -1 when it cannot be opened.
long F_readHead(const std::string& path, std::vector<uint8_t>& buffer, size_t size)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    buffer.assign(size, 0);
    size_t total = 0;
    // One read may deliver less than asked, so it repeats until the head is full or the file ends;
    // a read error merely shortens the head.
    while (total < size)
    {
        const ssize_t n = ::read(fd, buffer.data() + total, size - total);
        if (n <= 0)
            break;
        total += static_cast<size_t>(n);
    }
    ::close(fd);
    buffer.resize(total);
    return static_cast<long>(total);
}

// The length is little-endian in bytes 6 and 7: 0x10, 0x01 gives 272.
bool F_isBlockAt(const std::vector<uint8_t>& bytes, long n, long at, long& length)
{
    if (at < 0 || at + 8 >= n)
        return false;
    if (bytes[static_cast<size_t>(at)] != '$' || bytes[static_cast<size_t>(at) + 1] != '@')
        return false;
    length = bytes[static_cast<size_t>(at) + 6] | (bytes[static_cast<size_t>(at) + 7] << 8);
    return length >= 8 && length % 4 == 0;
}
} // namespace

bool F_isSbfFile(const std::string& path, bool& found)
{
    std::vector<uint8_t> bytes;
    const long n = F_readHead(path, bytes, 8192);
    if (n < 0)
        return false;
    // A lone "$@" can turn up inside other data, so a candidate counts only when its length leads
    // to a second block and that one's to a third.
    for (long i = 0; i < n - 8; ++i)
    {
        long first = 0, second = 0, third = 0;
        if (!F_isBlockAt(bytes, n, i, first))
            continue;
        const long j = i + first;
        if (!F_isBlockAt(bytes, n, j, second))
            continue;
        if (F_isBlockAt(bytes, n, j + second, third))
        {
            found = true;
            break;
        }
    }
    return true;
}

bool F_isRinexFile(const std::string& path, char type)
{
    std::vector<uint8_t> bytes;
    if (F_readHead(path, bytes, 82) < 61)
        return false;
    const std::string line(bytes.begin(), bytes.end());
    // The label occupies columns 61 to 80, and the file type is the character at index 20.
    if (line.compare(60, 20, "RINEX VERSION / TYPE") != 0)
        return false;
    const char fileType = line[20];
    if (type == 'N')
        return fileType == 'N' || fileType == 'G' || fileType == 'H' || fileType == 'L' || fileType == 'J' ||
               fileType == 'C';
    return fileType == type;
}

} // namespace Business_Processing_Gnss
