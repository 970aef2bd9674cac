/*
 * Opens disk files with O_CLOEXEC set in the open call itself and hands them out as a libstdc++
 * file buffer or as a C FILE handle. CBasicFileStream::open gets its buffer from F_openFileBuffer,
 * which turns the stream mode into open flags, opens the descriptor and wraps it;
 * CBasicFileStream::close passes that buffer to F_closeFileBuffer. F_openFile goes through fopen
 * instead.
 */
#include "platform/file_stream.h"

#include <ext/stdio_filebuf.h>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace Platform
{

namespace Detail
{

namespace
{

using T_buffer = __gnu_cxx::stdio_filebuf<char>;

// The open flags of std::basic_filebuf::open's table of modes (binary and ate aside); -1 for a mode
// that table refuses.
int F_openFlags(std::ios::openmode mode)
{
    // Dropping the other bits lets the exact comparisons below match: in | binary counts as plain
    // in.
    const std::ios::openmode table = mode & (std::ios::in | std::ios::out | std::ios::trunc | std::ios::app);
    const std::ios::openmode in = std::ios::in, out = std::ios::out, trunc = std::ios::trunc,
                             app = std::ios::app;
    if (table == out || table == (out | trunc))
        return O_WRONLY | O_CREAT | O_TRUNC;
    if (table == app || table == (out | app))
        return O_WRONLY | O_CREAT | O_APPEND;
    if (table == in)
        return O_RDONLY;
    if (table == (in | out))
        return O_RDWR;
    if (table == (in | out | trunc))
        return O_RDWR | O_CREAT | O_TRUNC;
    if (table == (in | app) || table == (in | out | app))
        return O_RDWR | O_CREAT | O_APPEND;
    return -1;
}

} // namespace

std::unique_ptr<std::streambuf> F_openFileBuffer(const std::filesystem::path& path, std::ios::openmode mode)
{
    const int flags = F_openFlags(mode);
    if (flags < 0)
        return nullptr;
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return nullptr;
    // The buffer owns the descriptor from here on and closes it with itself.
    auto buffer = std::make_unique<T_buffer>(fd, mode & ~std::ios::ate);
    // The buffer did not take the descriptor, so it has to be closed by hand.
    if (!buffer->is_open())
    {
        ::close(fd);
        return nullptr;
    }
    // If the seek to the end fails, returning destroys the buffer and with it the descriptor.
    if ((mode & std::ios::ate) != 0 &&
        buffer->pubseekoff(0, std::ios::end, mode) == std::streampos(std::streamoff(-1)))
        return nullptr;
    return buffer;
}

// The cast is unchecked, so the buffer must come from F_openFileBuffer. Closing writes out pending
// output first, so a failed write also gives false.
bool F_closeFileBuffer(std::streambuf& buffer)
{
    return static_cast<T_buffer&>(buffer).close() != nullptr;
}

} // namespace Detail

std::FILE* F_openFile(const std::filesystem::path& path, const char* mode)
{
    std::string withClose(mode != nullptr ? mode : "");
    // A mode of "rb" becomes "rbe"; a null mode becomes "e" alone, which fopen refuses.
    if (withClose.find('e') == std::string::npos)
        withClose += 'e';
    return std::fopen(path.c_str(), withClose.c_str());
}

} // namespace Platform
