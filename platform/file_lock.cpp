#include "platform/file_lock.h"

#include "platform/output_paths.h"

#include <cerrno>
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

} // namespace

CFileLock::~CFileLock()
{
    P_release();
}

CFileLock::E_result CFileLock::F_acquire(const std::string& path, std::string& error)
{
    P_release();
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
