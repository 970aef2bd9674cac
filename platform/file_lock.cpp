#include "platform/file_lock.h"

#include "platform/output_paths.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{

namespace
{

constexpr int c_attempts = 100;

pid_t F_readHolder(int fd)
{
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0)
        return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && value > 0 ? static_cast<pid_t>(value) : 0;
}

// The path with a file name too long for its folder made short enough, the same for every run on
// it: the name's start, a hash of the whole name and its extension (".lock").
std::string F_withinNameLimit(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t nameMax = F_getNameMax(folder);
    const std::size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    constexpr std::size_t c_hashLength = 17; // '-' and 16 hexadecimal digits
    if (name.size() <= nameMax || nameMax <= extension.size() + c_hashLength)
        return path;
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char hashText[c_hashLength + 1];
    std::snprintf(hashText, sizeof hashText, "-%016llx", static_cast<unsigned long long>(hash));
    return (slash == std::string::npos ? std::string() : folder) +
           F_cutText(name, nameMax - extension.size() - c_hashLength) + hashText + extension;
}

} // namespace

CFileLock::~CFileLock()
{
    P_release();
}

CFileLock::E_result CFileLock::F_acquire(const std::string& givenPath, std::string& error)
{
    P_release();
    const std::string path = F_withinNameLimit(givenPath);
    m_holder = 0;
    for (int attempt = 0; attempt < c_attempts; ++attempt)
    {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
        {
            error = F_systemErrorText(errno);
            return E_result::failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            const int code = errno;
            m_holder = code == EWOULDBLOCK ? F_readHolder(fd) : 0;
            ::close(fd);
            if (code == EWOULDBLOCK)
                return E_result::busy;
            error = F_systemErrorText(code);
            return E_result::failed;
        }
        // The owner before may have removed the file between its opening here and the lock: the
        // lock is then on a file nobody else sees, and the name is opened again.
        struct stat locked = {};
        struct stat entry = {};
        if (::fstat(fd, &locked) != 0 || ::lstat(path.c_str(), &entry) != 0 ||
            locked.st_dev != entry.st_dev || locked.st_ino != entry.st_ino)
        {
            ::close(fd);
            continue;
        }
        // Without its process id the lock holds all the same; a refused process then names no owner.
        const std::string owner = std::to_string(::getpid()) + "\n";
        const bool named = ::ftruncate(fd, 0) == 0 &&
                           ::pwrite(fd, owner.data(), owner.size(), 0) == static_cast<ssize_t>(owner.size());
        static_cast<void>(named);
        m_fd = fd;
        m_path = path;
        return E_result::acquired;
    }
    error = F_systemErrorText(EAGAIN);
    return E_result::failed;
}

void CFileLock::P_release()
{
    if (m_fd < 0)
        return;
    ::unlink(m_path.c_str());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

} // namespace Platform
