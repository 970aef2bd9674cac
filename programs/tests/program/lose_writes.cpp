// lose_writes: a library preloaded into a program (LD_PRELOAD) that loses its writes as a failing
// disk does: every write to a regular file whose path holds LOSE_WRITES_MATCH (default ".partial-",
// the outputs' temporaries) that would reach beyond LOSE_WRITES_PAST bytes is reported done in full,
// and nothing of it is written. The file position moves on as if it had been. With LOSE_WRITES_FLIP
// set to an offset, the byte written there goes to the disk with its bits inverted, the writes
// otherwise whole: a write that the disk spoils. Writes through the C library's streams (fopen,
// fdopen) are lost alike: such a stream is rebuilt over the descriptor (fopencookie), since the C
// library's own writes cannot be caught.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace
{

constexpr int c_maxDescriptors = 65536;

std::atomic<bool> s_lossy[c_maxDescriptors];

template <class T_function> T_function F_next(const char* name)
{
    return reinterpret_cast<T_function>(::dlsym(RTLD_NEXT, name));
}

// The offset a variable gives, -1 when it is not set.
off_t F_offsetOf(const char* name)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? static_cast<off_t>(std::strtoll(text, nullptr, 10)) : off_t(-1);
}

off_t F_limit()
{
    static const off_t s_limit = F_offsetOf("LOSE_WRITES_PAST");
    return s_limit;
}

off_t F_flipped()
{
    static const off_t s_flipped = F_offsetOf("LOSE_WRITES_FLIP");
    return s_flipped;
}

bool F_matches(const char* path)
{
    if (path == nullptr)
        return false;
    const char* match = std::getenv("LOSE_WRITES_MATCH");
    return std::strstr(path, match != nullptr && *match != '\0' ? match : ".partial-") != nullptr;
}

bool F_isLossy(int fd)
{
    return fd >= 0 && fd < c_maxDescriptors && s_lossy[fd].load();
}

// Marks a descriptor just opened for writing on a regular file of a matching path.
int F_marked(int fd, const char* path, int flags)
{
    struct stat status = {};
    if (fd >= 0 && fd < c_maxDescriptors && (flags & O_ACCMODE) != O_RDONLY && F_matches(path) &&
        ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        s_lossy[fd] = true;
    else if (fd >= 0 && fd < c_maxDescriptors)
        s_lossy[fd] = false;
    return fd;
}

// Where a write of count bytes lands: at, or the descriptor's position; -1 when it has none.
off_t F_positionOf(int fd, const off_t* at)
{
    if (at != nullptr)
        return *at;
    if ((::fcntl(fd, F_GETFL) & O_APPEND) != 0)
    {
        struct stat status = {};
        return ::fstat(fd, &status) == 0 ? status.st_size : off_t(-1);
    }
    return ::lseek(fd, 0, SEEK_CUR);
}

// Whether a write of count bytes at the descriptor's position is lost; where it is, the position
// moves past it.
bool F_loses(int fd, std::size_t count, const off_t* at)
{
    if (!F_isLossy(fd) || count == 0 || F_limit() < 0)
        return false;
    const off_t position = F_positionOf(fd, at);
    if (position < 0 || position + static_cast<off_t>(count) <= F_limit())
        return false;
    if (at == nullptr)
        ::lseek(fd, position + static_cast<off_t>(count), SEEK_SET);
    return true;
}

// The bytes of a write as the disk keeps them: a copy with the flipped byte inverted when the write
// covers it, else the bytes themselves.
const void* F_spoilt(int fd, const void* buffer, std::size_t count, const off_t* at, std::vector<char>& copy)
{
    if (!F_isLossy(fd) || F_flipped() < 0)
        return buffer;
    const off_t position = F_positionOf(fd, at);
    if (position < 0 || F_flipped() < position || F_flipped() >= position + static_cast<off_t>(count))
        return buffer;
    copy.assign(static_cast<const char*>(buffer), static_cast<const char*>(buffer) + count);
    copy[static_cast<std::size_t>(F_flipped() - position)] ^= static_cast<char>(0xFF);
    return copy.data();
}

// A vectored write's bytes in one block, so that they are lost or spoilt as one write's.
std::vector<char> F_block(const struct iovec* vector, int count)
{
    std::vector<char> block;
    for (int i = 0; i < count; ++i)
        block.insert(block.end(), static_cast<const char*>(vector[i].iov_base),
                     static_cast<const char*>(vector[i].iov_base) + vector[i].iov_len);
    return block;
}

// The streams rebuilt over lossy descriptors, with their descriptors (fileno answers them).
std::mutex s_streamsMutex;
std::map<FILE*, int> s_streams;

ssize_t F_cookieRead(void* cookie, char* buffer, std::size_t size)
{
    return ::read(static_cast<int>(reinterpret_cast<std::intptr_t>(cookie)), buffer, size);
}

ssize_t F_cookieWrite(void* cookie, const char* buffer, std::size_t size)
{
    return ::write(static_cast<int>(reinterpret_cast<std::intptr_t>(cookie)), buffer, size);
}

int F_cookieSeek(void* cookie, off64_t* position, int whence)
{
    const off_t moved = ::lseek(static_cast<int>(reinterpret_cast<std::intptr_t>(cookie)), *position, whence);
    if (moved < 0)
        return -1;
    *position = moved;
    return 0;
}

int F_cookieClose(void* cookie)
{
    return ::close(static_cast<int>(reinterpret_cast<std::intptr_t>(cookie)));
}

FILE* F_streamOver(int fd, const char* mode)
{
    const cookie_io_functions_t functions = {F_cookieRead, F_cookieWrite, F_cookieSeek, F_cookieClose};
    FILE* stream = ::fopencookie(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)), mode, functions);
    if (stream != nullptr)
    {
        const std::lock_guard<std::mutex> lock(s_streamsMutex);
        s_streams[stream] = fd;
    }
    return stream;
}

// The open flags of an fopen mode.
int F_flagsOf(const char* mode)
{
    int flags = 0;
    switch (mode[0])
    {
    case 'r':
        flags = O_RDONLY;
        break;
    case 'w':
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = O_WRONLY | O_CREAT | O_APPEND;
        break;
    default:
        return -1;
    }
    for (const char* c = mode + 1; *c != '\0'; ++c)
    {
        if (*c == '+')
            flags = (flags & ~O_ACCMODE) | O_RDWR;
        else if (*c == 'e')
            flags |= O_CLOEXEC;
        else if (*c == 'x')
            flags |= O_EXCL;
    }
    return flags;
}

FILE* F_open(const char* path, const char* mode, const char* next)
{
    const int flags = mode != nullptr ? F_flagsOf(mode) : -1;
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || !F_matches(path))
        return F_next<FILE* (*)(const char*, const char*)>(next)(path, mode);
    const int fd = F_marked(F_next<int (*)(const char*, int, ...)>("open")(path, flags, 0666), path, flags);
    if (fd < 0)
        return nullptr;
    FILE* stream = F_streamOver(fd, mode);
    if (stream == nullptr)
        ::close(fd);
    return stream;
}

int F_openWith(const char* name, const char* path, int flags, mode_t mode)
{
    return F_marked(F_next<int (*)(const char*, int, ...)>(name)(path, flags, mode), path, flags);
}

int F_openAtWith(const char* name, int dirfd, const char* path, int flags, mode_t mode)
{
    return F_marked(F_next<int (*)(int, const char*, int, ...)>(name)(dirfd, path, flags, mode), path, flags);
}

mode_t F_modeOf(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

} // namespace

extern "C"
{

    int open(const char* path, int flags, ...)
    {
        va_list arguments;
        va_start(arguments, flags);
        const mode_t mode = F_modeOf(flags, arguments);
        va_end(arguments);
        return F_openWith("open", path, flags, mode);
    }

    int open64(const char* path, int flags, ...)
    {
        va_list arguments;
        va_start(arguments, flags);
        const mode_t mode = F_modeOf(flags, arguments);
        va_end(arguments);
        return F_openWith("open64", path, flags, mode);
    }

    int __open_2(const char* path, int flags)
    {
        return F_openWith("open", path, flags, 0);
    }

    int __open64_2(const char* path, int flags)
    {
        return F_openWith("open64", path, flags, 0);
    }

    int openat(int dirfd, const char* path, int flags, ...)
    {
        va_list arguments;
        va_start(arguments, flags);
        const mode_t mode = F_modeOf(flags, arguments);
        va_end(arguments);
        return F_openAtWith("openat", dirfd, path, flags, mode);
    }

    int openat64(int dirfd, const char* path, int flags, ...)
    {
        va_list arguments;
        va_start(arguments, flags);
        const mode_t mode = F_modeOf(flags, arguments);
        va_end(arguments);
        return F_openAtWith("openat64", dirfd, path, flags, mode);
    }

    int creat(const char* path, mode_t mode)
    {
        return F_openWith("open", path, O_WRONLY | O_CREAT | O_TRUNC, mode);
    }

    int creat64(const char* path, mode_t mode)
    {
        return F_openWith("open64", path, O_WRONLY | O_CREAT | O_TRUNC, mode);
    }

    int close(int fd)
    {
        if (fd >= 0 && fd < c_maxDescriptors)
            s_lossy[fd] = false;
        return F_next<int (*)(int)>("close")(fd);
    }

    ssize_t write(int fd, const void* buffer, std::size_t count)
    {
        if (F_loses(fd, count, nullptr))
            return static_cast<ssize_t>(count);
        std::vector<char> copy;
        return F_next<ssize_t (*)(int, const void*, std::size_t)>("write")(
            fd, F_spoilt(fd, buffer, count, nullptr, copy), count);
    }

    ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t at)
    {
        if (F_loses(fd, count, &at))
            return static_cast<ssize_t>(count);
        std::vector<char> copy;
        return F_next<ssize_t (*)(int, const void*, std::size_t, off_t)>("pwrite")(
            fd, F_spoilt(fd, buffer, count, &at, copy), count, at);
    }

    ssize_t pwrite64(int fd, const void* buffer, std::size_t count, off64_t at)
    {
        const off_t position = static_cast<off_t>(at);
        if (F_loses(fd, count, &position))
            return static_cast<ssize_t>(count);
        std::vector<char> copy;
        return F_next<ssize_t (*)(int, const void*, std::size_t, off64_t)>("pwrite64")(
            fd, F_spoilt(fd, buffer, count, &position, copy), count, at);
    }

    ssize_t writev(int fd, const struct iovec* vector, int count)
    {
        const std::vector<char> block = F_block(vector, count);
        return write(fd, block.data(), block.size());
    }

    ssize_t pwritev(int fd, const struct iovec* vector, int count, off_t at)
    {
        const std::vector<char> block = F_block(vector, count);
        return pwrite(fd, block.data(), block.size(), at);
    }

    FILE* fopen(const char* path, const char* mode)
    {
        return F_open(path, mode, "fopen");
    }

    FILE* fopen64(const char* path, const char* mode)
    {
        return F_open(path, mode, "fopen64");
    }

    FILE* fdopen(int fd, const char* mode)
    {
        if (!F_isLossy(fd))
            return F_next<FILE* (*)(int, const char*)>("fdopen")(fd, mode);
        return F_streamOver(fd, mode);
    }

    int fileno(FILE* stream)
    {
        {
            const std::lock_guard<std::mutex> lock(s_streamsMutex);
            const auto found = s_streams.find(stream);
            if (found != s_streams.end())
                return found->second;
        }
        return F_next<int (*)(FILE*)>("fileno")(stream);
    }

    int fclose(FILE* stream)
    {
        {
            const std::lock_guard<std::mutex> lock(s_streamsMutex);
            s_streams.erase(stream);
        }
        return F_next<int (*)(FILE*)>("fclose")(stream);
    }

} // extern "C"
