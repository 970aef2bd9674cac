#include "platform/temporary_file.h"

#include "platform/output_paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <set>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{

namespace fs = std::filesystem;

namespace
{

constexpr const char* c_marker = ".partial-";
constexpr std::size_t c_uniqueLength = 6;
constexpr int c_attempts = 100;
// How often a copy into a pipe looks again for its reader and for a stop.
constexpr int c_pipePollMilliseconds = 50;

std::atomic<bool> s_pipeCopiesStopped{false};

// The final path of each temporary of this process (a long name's temporary holds only the start of
// it), for F_finalPathOf. Never destroyed: a temporary that outlives the statics still unregisters.
struct _S_finalPaths
{
    std::mutex m_mutex;
    std::map<std::string, std::string> m_paths;
};

_S_finalPaths& F_finalPaths()
{
    // Built in static storage rather than on the heap: a library unloaded with its registry empty
    // then leaves nothing behind.
    alignas(_S_finalPaths) static unsigned char s_storage[sizeof(_S_finalPaths)];
    static _S_finalPaths* const s_finalPaths = new (s_storage) _S_finalPaths;
    return *s_finalPaths;
}

void P_registerFinalPath(const std::string& temporary, const std::string& finalPath)
{
    _S_finalPaths& registry = F_finalPaths();
    const std::lock_guard<std::mutex> lock(registry.m_mutex);
    if (finalPath.empty())
        registry.m_paths.erase(temporary);
    else
        registry.m_paths[temporary] = finalPath;
}

bool F_registeredFinalPath(const std::string& temporary, std::string& finalPath)
{
    _S_finalPaths& registry = F_finalPaths();
    const std::lock_guard<std::mutex> lock(registry.m_mutex);
    const auto found = registry.m_paths.find(temporary);
    if (found == registry.m_paths.end())
        return false;
    finalPath = found->second;
    return true;
}

std::string F_uniqueText()
{
    static constexpr char c_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[c_uniqueLength] = {};
    std::size_t got = 0;
    while (got < sizeof bytes)
    {
        const ssize_t count = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (count > 0)
            got += static_cast<std::size_t>(count);
        else if (errno != EINTR)
            break;
    }
    std::string text;
    for (unsigned char byte : bytes)
        text += c_alphabet[byte % (sizeof c_alphabet - 1)];
    return text;
}

bool F_isSameEntry(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The owner, group and mode of an earlier regular file; set-user and set-group bits are not carried
// to the new content.
_S_earlierFile F_earlierFileOf(const std::string& path)
{
    _S_earlierFile earlier;
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return earlier;
    earlier.m_known = true;
    earlier.m_mode = status.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID);
    earlier.m_owner = status.st_uid;
    earlier.m_group = status.st_gid;
    return earlier;
}

// Gives a regular file, by its descriptor or else its path, the earlier file's owner and group where
// this process may (chown clears the mode's special bits, so the mode comes last). A group that
// cannot be kept gets none of the group's rights: they would go to another group. The owner's rights
// given in ownerRights are added (its writer opens it again while it is written).
void P_applyEarlier(int fd, const std::string& path, const _S_earlierFile& earlier, mode_t ownerRights = 0)
{
    struct stat now = {};
    if (!earlier.m_known || (fd >= 0 ? ::fstat(fd, &now) : ::lstat(path.c_str(), &now)) != 0 ||
        !S_ISREG(now.st_mode))
        return;
    const auto changeOwner = [&](uid_t owner, gid_t group)
    {
        return fd >= 0 ? ::fchown(fd, owner, group) == 0
                       : ::fchownat(AT_FDCWD, path.c_str(), owner, group, AT_SYMLINK_NOFOLLOW) == 0;
    };
    const auto owner = static_cast<uid_t>(earlier.m_owner);
    const auto group = static_cast<gid_t>(earlier.m_group);
    auto mode = static_cast<mode_t>(earlier.m_mode) | ownerRights;
    if ((now.st_uid != owner || now.st_gid != group) && !changeOwner(owner, group) && now.st_gid != group &&
        !changeOwner(static_cast<uid_t>(-1), group))
        mode &= ~static_cast<mode_t>(S_IRWXG);
    if (fd >= 0)
        ::fchmod(fd, mode);
    else
        ::fchmodat(AT_FDCWD, path.c_str(), mode, 0);
}

// Commits a folder's entries (a new name, a rename) to the disk.
void P_syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}

bool F_syncFile(const std::string& path, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
    {
        error = F_systemErrorText(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

// The process id in a temporary's name, 0 when the name is not one of a temporary.
pid_t F_ownerOf(const std::string& name)
{
    const std::size_t marker = name.rfind(c_marker);
    if (marker == std::string::npos)
        return 0;
    const std::size_t first = marker + std::char_traits<char>::length(c_marker);
    const std::size_t dash = name.find('-', first);
    if (dash == std::string::npos || dash == first || dash - first > 9 ||
        name.size() - dash - 1 != c_uniqueLength)
        return 0;
    pid_t pid = 0;
    for (std::size_t i = first; i < dash; ++i)
    {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    for (std::size_t i = dash + 1; i < name.size(); ++i)
    {
        const char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return 0;
    }
    return pid;
}

std::uint64_t F_sizeOfFolder(const std::string& folder)
{
    std::uint64_t size = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, fs::directory_options::none, error), end;
         !error && entry != end; entry.increment(error))
    {
        std::error_code sizeError;
        if (entry->is_regular_file(sizeError) && !entry->is_symlink(sizeError))
        {
            const std::uintmax_t bytes = entry->file_size(sizeError);
            if (!sizeError)
                size += bytes;
        }
    }
    return size;
}

// The start of the name of a temporary folder for a file: its name with '_' for each '.', since GDAL's
// archive paths ("/vsizip/...") end the archive at the first extension they know.
std::string F_folderBase(std::string name)
{
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

// Writes the bytes to a descriptor opened without blocking: a full pipe is waited for, a stop
// (P_setPipeCopiesStopped) ends the wait. False with errno set; sent counts what went.
bool F_writeWaiting(int fd, const char* bytes, std::size_t count, std::uint64_t& sent)
{
    for (std::size_t done = 0; done < count;)
    {
        const ssize_t written = ::write(fd, bytes + done, count - done);
        if (written > 0)
        {
            done += static_cast<std::size_t>(written);
            sent += static_cast<std::uint64_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
        {
            if (written == 0)
                errno = EIO;
            return false;
        }
        if (s_pipeCopiesStopped)
        {
            errno = ECANCELED;
            return false;
        }
        pollfd ready = {fd, POLLOUT, 0};
        ::poll(&ready, 1, c_pipePollMilliseconds);
    }
    return true;
}

// Copies a finished file into a device or a pipe, which is opened for writing only, as it is
// (neither created nor truncated). A pipe with no reader is waited for; a reader that goes away, or
// a stop, fails the copy, and the reason says what the reader received.
bool F_copyFileInto(const std::string& source, const std::string& device, std::string& error)
{
    const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat sourceStatus = {};
    if (from < 0 || ::fstat(from, &sourceStatus) != 0)
    {
        error = F_systemErrorText(errno);
        if (from >= 0)
            ::close(from);
        return false;
    }
    const std::string total = std::to_string(sourceStatus.st_size);
    int to = -1;
    // ENXIO: nobody has the pipe open for reading yet.
    while ((to = ::open(device.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
           (errno == ENXIO || errno == EINTR))
    {
        if (s_pipeCopiesStopped)
        {
            error = "stopped while no process read the pipe: none of its " + total + " bytes were written";
            ::close(from);
            return false;
        }
        ::poll(nullptr, 0, c_pipePollMilliseconds);
    }
    if (to < 0)
    {
        error = F_systemErrorText(errno);
        ::close(from);
        return false;
    }
    // A reader that went away is a failed write here, never the end of the process.
    sigset_t pipeSignal, previousMask, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);
    sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;

    std::uint64_t sent = 0;
    bool copied = true;
    int failure = 0;
    char buffer[1 << 16];
    while (copied)
    {
        const ssize_t count = ::read(from, buffer, sizeof buffer);
        if (count == 0)
            break;
        if (count < 0)
        {
            copied = errno == EINTR;
            failure = errno;
            continue;
        }
        copied = F_writeWaiting(to, buffer, static_cast<std::size_t>(count), sent);
        failure = errno;
    }
    if (::close(to) != 0 && copied && errno != EINTR)
    {
        copied = false;
        failure = errno;
    }
    ::close(from);

    sigpending(&pending);
    if (!pendingBefore && sigismember(&pending, SIGPIPE) == 1)
    {
        const timespec none = {0, 0};
        ::sigtimedwait(&pipeSignal, nullptr, &none);
    }
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);

    if (copied)
        return true;
    const std::string received = std::to_string(sent) + " of " + total + " bytes";
    if (failure == ECANCELED)
        error = "stopped while the pipe's reader had received " + received;
    else if (failure == EPIPE)
        error =
            "the pipe's reader went away after receiving " + received + " (" + F_systemErrorText(EPIPE) + ")";
    else
        error = F_systemErrorText(failure) + " (after " + received + ")";
    return false;
}

// Copies the one file, name, of a folder into a device or a pipe (F_copyFileInto). Refused when the
// folder holds other files: they have nowhere to go.
bool F_copyInto(const std::string& folder, const std::string& name, const std::string& device,
                std::string& error)
{
    std::error_code code;
    std::string others;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, code))
        if (entry.path().filename() != name)
            others += (others.empty() ? "" : ", ") + entry.path().filename().string();
    if (code)
    {
        error = code.message();
        return false;
    }
    std::error_code typeError;
    if (!fs::is_regular_file(fs::path(folder) / name, typeError))
    {
        error = "a device or a pipe takes one file, and the output is a folder of files";
        return false;
    }
    if (!others.empty())
    {
        error = "a device or a pipe takes one file, and the output has others beside it (" + others + ")";
        return false;
    }
    return F_copyFileInto(folder + "/" + name, device, error);
}

} // namespace

CTemporaryFile::~CTemporaryFile()
{
    P_remove();
}

bool CTemporaryFile::F_createFor(const std::string& finalPath, std::string& error, E_kind kind)
{
    P_remove();
    struct stat status = {};
    const bool exists = ::stat(finalPath.c_str(), &status) == 0;
    const int statError = errno;
    struct stat linkStatus = {};
    // Renaming over a link that leads nowhere would put a file in its place.
    if (!exists && ::lstat(finalPath.c_str(), &linkStatus) == 0 && S_ISLNK(linkStatus.st_mode))
    {
        error = "the link leads nowhere (" + F_systemErrorText(statError) + ")";
        return false;
    }
    const bool readBack = kind == E_kind::readBackFile;
    if (readBack)
        kind = E_kind::file;
    if (exists && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
    {
        const std::string name = fs::path(finalPath).filename().string();
        const bool pipe = S_ISFIFO(status.st_mode);
        if (readBack && !pipe)
        {
            error = "the run reads this file back before its end, and a device gives no data back";
            return false;
        }
        if (kind == E_kind::folder || pipe)
        {
            // Written in a private file or folder, then copied into the device or the pipe as it
            // stands: a pipe is opened only once the output is whole, for writing only.
            const std::string folder = F_getTemporaryFolder();
            if (folder.empty())
            {
                error = F_systemErrorText(ENOENT);
                return false;
            }
            if (!F_create(folder, "." + (kind == E_kind::folder ? F_folderBase(name) : name), kind, false,
                          error))
                return false;
            m_streamed = true;
            m_innerPath = kind == E_kind::folder ? m_path + "/" + name : m_path;
            P_registerFinalPath(m_path, finalPath);
        }
        else
        {
            m_kind = kind;
            m_direct = true;
            m_path = m_innerPath = finalPath;
        }
        m_finalPath = m_target = finalPath;
        return true;
    }
    std::error_code linkError;
    fs::path full(finalPath);
    if (fs::is_symlink(full, linkError))
    {
        const fs::path resolved = fs::weakly_canonical(full, linkError);
        if (!linkError)
            full = resolved;
    }
    std::string parent = full.parent_path().string();
    if (parent.empty())
        parent = ".";
    const std::string name = full.filename().string();
    // The replacement keeps the earlier file's owner, group and mode (a link's target's).
    m_earlier = F_earlierFileOf(full.string());
    if (!F_create(parent, "." + (kind == E_kind::folder ? F_folderBase(name) : name), kind, true, error))
        return false;
    m_finalPath = finalPath;
    m_target = full.string();
    m_innerPath = kind == E_kind::folder ? m_path + "/" + full.filename().string() : m_path;
    P_registerFinalPath(m_path, finalPath);
    return true;
}

bool CTemporaryFile::F_createIn(const std::string& folder, const std::string& prefix, std::string& error,
                                E_kind kind)
{
    P_remove();
    if (folder.empty())
    {
        error = F_systemErrorText(ENOENT);
        return false;
    }
    if (kind == E_kind::readBackFile)
        kind = E_kind::file;
    if (!F_create(folder, prefix, kind, false, error))
        return false;
    m_innerPath = m_path;
    return true;
}

bool CTemporaryFile::F_create(const std::string& folder, const std::string& base, E_kind kind, bool shared,
                              std::string& error)
{
    const std::string tail = c_marker + std::to_string(::getpid()) + "-";
    // A long final name is cut so that the temporary's name stays within the folder's limit; the
    // marker and the process id still make it one of this run's.
    const std::size_t nameMax = F_getNameMax(folder);
    const std::size_t room =
        tail.size() + c_uniqueLength < nameMax ? nameMax - tail.size() - c_uniqueLength : 1;
    const std::string stem = folder + "/" + F_cutText(base, room) + tail;
    // Private while written when an earlier file is replaced: it gets that file's mode at once. A new
    // output gets the mode of any new file of the user (0666 under the umask).
    const mode_t fileMode = shared && !m_earlier.m_known ? 0666 : 0600;
    for (int attempt = 0; attempt < c_attempts; ++attempt)
    {
        const std::string path = stem + F_uniqueText();
        int lock = -1;
        if (kind == E_kind::file)
            lock = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, fileMode);
        else if (::mkdir(path.c_str(), 0700) == 0)
            lock = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (lock < 0)
        {
            if (errno == EEXIST)
                continue;
            error = F_systemErrorText(errno);
            if (kind == E_kind::folder)
                ::rmdir(path.c_str());
            return false;
        }
        // A run that cleans up stale temporaries may have taken this one between its creation and
        // the lock: it then deletes it, and another name is tried.
        struct stat locked = {};
        struct stat named = {};
        if (::flock(lock, LOCK_EX | LOCK_NB) != 0 || ::fstat(lock, &locked) != 0 ||
            ::lstat(path.c_str(), &named) != 0 || !F_isSameEntry(locked, named))
        {
            ::close(lock);
            continue;
        }
        if (shared && kind == E_kind::file)
            P_applyEarlier(lock, path, m_earlier, S_IRUSR | S_IWUSR);
        m_kind = kind;
        m_lock = lock;
        m_path = path;
        return true;
    }
    error = F_systemErrorText(EEXIST);
    return false;
}

void CTemporaryFile::P_setFinalPath(const std::string& finalPath)
{
    m_finalPath = m_target = finalPath;
    m_earlier = F_earlierFileOf(finalPath);
    if (!m_path.empty() && !m_direct)
        P_registerFinalPath(m_path, finalPath);
}

bool CTemporaryFile::F_sync(std::string& error) const
{
    if (m_path.empty())
    {
        error = F_systemErrorText(ENOENT);
        return false;
    }
    if (m_direct || m_streamed)
        return true;
    if (m_kind == E_kind::file)
        return F_syncFile(m_path, error);
    std::error_code code;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_path, code))
    {
        std::error_code typeError;
        if (entry.is_regular_file(typeError) && !F_syncFile(entry.path().string(), error))
        {
            error = entry.path().filename().string() + ": " + error;
            return false;
        }
    }
    if (code)
    {
        error = code.message();
        return false;
    }
    return true;
}

bool CTemporaryFile::F_rename(std::string& error)
{
    if (m_path.empty() || m_finalPath.empty())
    {
        error = F_systemErrorText(ENOENT);
        return false;
    }
    if (m_direct)
    {
        m_path.clear();
        m_innerPath.clear();
        m_direct = false;
        return true;
    }
    if (m_streamed)
    {
        const bool copied =
            m_kind == E_kind::folder
                ? F_copyInto(m_path, fs::path(m_innerPath).filename().string(), m_finalPath, error)
                : F_copyFileInto(m_path, m_finalPath, error);
        if (!copied)
            return false;
        P_remove();
        return true;
    }
    std::string target = fs::path(m_target).parent_path().string();
    if (target.empty())
        target = ".";
    if (m_kind == E_kind::file)
    {
        // Once more by name, in case its writer made the file anew.
        P_applyEarlier(-1, m_path, m_earlier);
        if (std::rename(m_path.c_str(), m_target.c_str()) != 0)
        {
            error = F_systemErrorText(errno);
            return false;
        }
    }
    else
    {
        std::error_code code;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_path, code))
        {
            const fs::path destination = fs::path(target) / entry.path().filename();
            // Each file keeps the one it replaces; a new one of the set takes after the main file.
            const _S_earlierFile earlier = F_earlierFileOf(destination.string());
            P_applyEarlier(-1, entry.path().string(), earlier.m_known ? earlier : m_earlier);
            if (std::rename(entry.path().c_str(), destination.c_str()) != 0)
            {
                error = destination.string() + ": " + F_systemErrorText(errno);
                return false;
            }
        }
        if (code)
        {
            error = code.message();
            return false;
        }
        ::rmdir(m_path.c_str());
    }
    P_syncFolder(target);
    P_registerFinalPath(m_path, {});
    m_path.clear();
    m_innerPath.clear();
    P_unlock();
    return true;
}

bool CTemporaryFile::F_commit(std::string& error)
{
    return F_sync(error) && F_rename(error);
}

void CTemporaryFile::P_remove()
{
    m_streamed = false;
    m_earlier = {};
    if (m_direct)
    {
        m_path.clear();
        m_innerPath.clear();
        m_direct = false;
    }
    if (!m_path.empty())
    {
        // Gone before its lock goes: nobody sees it unlocked.
        std::error_code error;
        if (m_kind == E_kind::folder)
            fs::remove_all(m_path, error);
        else
            ::unlink(m_path.c_str());
        P_registerFinalPath(m_path, {});
        m_path.clear();
        m_innerPath.clear();
    }
    P_unlock();
}

std::string CTemporaryFile::F_finalPathOf(const std::string& path)
{
    std::string finalPath;
    if (F_registeredFinalPath(path, finalPath))
        return finalPath;
    const fs::path inner(path);
    if (inner.has_parent_path() && F_registeredFinalPath(inner.parent_path().string(), finalPath))
        return (fs::path(finalPath).parent_path() / inner.filename()).string();
    // ".<name>.partial-<pid>-<unique>" or, for a folder, that and "/<name>".
    fs::path candidate(path);
    const std::string name = candidate.filename().string();
    if (F_ownerOf(name) <= 0 && candidate.has_parent_path() &&
        F_ownerOf(candidate.parent_path().filename().string()) > 0)
        candidate = candidate.parent_path();
    const std::string temporary = candidate.filename().string();
    if (F_ownerOf(temporary) <= 0 || temporary.size() < 2 || temporary[0] != '.')
        return path;
    const std::string finalName = temporary.substr(1, temporary.rfind(c_marker) - 1);
    if (candidate.filename() != name)
        return (candidate.parent_path() / name).string();
    return (candidate.parent_path() / finalName).string();
}

void CTemporaryFile::P_unlock()
{
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

_S_staleTemporaries F_removeStaleTemporaries(const std::vector<std::string>& folders)
{
    _S_staleTemporaries removed;
    std::set<std::pair<dev_t, ino_t>> seen;
    for (const std::string& folder : folders)
    {
        struct stat folderStatus = {};
        if (folder.empty() || ::stat(folder.c_str(), &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode) ||
            !seen.insert({folderStatus.st_dev, folderStatus.st_ino}).second)
            continue;
        std::error_code code;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, code))
        {
            const std::string name = entry.path().filename().string();
            const pid_t owner = F_ownerOf(name);
            if (owner <= 0 || owner == ::getpid())
                continue;
            const std::string path = entry.path().string();
            struct stat named = {};
            if (::lstat(path.c_str(), &named) != 0 || named.st_uid != ::geteuid() ||
                !(S_ISREG(named.st_mode) || S_ISDIR(named.st_mode)))
                continue;
            const bool isFolder = S_ISDIR(named.st_mode);
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK |
                                                    (isFolder ? O_DIRECTORY : 0));
            if (fd < 0)
                continue;
            struct stat opened = {};
            // A lock that cannot be had is held by its running owner.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
                F_isSameEntry(opened, named))
            {
                const std::uint64_t bytes =
                    isFolder ? F_sizeOfFolder(path) : static_cast<std::uint64_t>(named.st_size);
                std::error_code removal;
                const bool gone =
                    isFolder ? fs::remove_all(path, removal) > 0 && !removal : ::unlink(path.c_str()) == 0;
                if (gone)
                {
                    ++removed.m_count;
                    removed.m_bytes += bytes;
                }
            }
            ::close(fd);
        }
    }
    return removed;
}

void P_setPipeCopiesStopped(bool stopped)
{
    s_pipeCopiesStopped = stopped;
}

std::string F_getTemporaryFolder()
{
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error);
    return error ? std::string() : folder.string();
}

} // namespace Platform
