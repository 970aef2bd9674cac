#pragma once

#include <string>
#include <sys/types.h>

namespace Platform
{

// An exclusive advisory lock (flock) on a lock file, held as long as the object holds it. The kernel
// lets the lock go when the process ends, however it ends: a killed owner leaves at most an unlocked
// file, which the next one takes over. The owner writes its process id into the file, so that one
// that is refused can name it; on release the file is removed (before its lock goes).
class CFileLock
{
  public:
    enum class E_result
    {
        acquired,
        busy,   // another process holds it
        failed, // the file cannot be created or locked
    };

    CFileLock() = default;
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // Takes the lock of the file at the path, created when missing; a file name longer than its folder
    // allows is cut, with a hash of the whole name, the same for every process. Busy: the holder's process id
    // (0 when it has not written it yet). Failed: the system's text of the failure in error.
    E_result F_acquire(const std::string& path, std::string& error);
    bool F_isHeld() const { return m_fd >= 0; }
    pid_t F_getHolder() const { return m_holder; }
    // Removes the file and lets the lock go; nothing when it is not held.
    void P_release();

  private:
    int m_fd = -1;
    std::string m_path;
    pid_t m_holder = 0;
};

} // namespace Platform
