#include "platform/temporary_file.h"

#include "platform/output_paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>

#include <fcntl.h>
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

// Copies the one file, name, of a folder into a device or a pipe, which is opened as it is (neither
// created nor truncated). Refused when the folder holds other files: they have nowhere to go.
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
    const int from = ::open((folder + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
    {
        error = F_systemErrorText(errno);
        return false;
    }
    const int to = ::open(device.c_str(), O_WRONLY | O_CLOEXEC);
    bool copied = to >= 0;
    char buffer[1 << 16];
    while (copied)
    {
        const ssize_t count = ::read(from, buffer, sizeof buffer);
        if (count == 0)
            break;
        if (count < 0)
        {
            copied = errno == EINTR;
            continue;
        }
        for (ssize_t done = 0; copied && done < count;)
        {
            const ssize_t written = ::write(to, buffer + done, static_cast<std::size_t>(count - done));
            if (written > 0)
                done += written;
            else
                copied = written < 0 && errno == EINTR;
        }
    }
    if (!copied)
        error = F_systemErrorText(errno);
    if (to >= 0 && ::close(to) != 0 && copied)
    {
        error = F_systemErrorText(errno);
        copied = false;
    }
    ::close(from);
    return copied;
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
    if (exists && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
    {
        const std::string name = fs::path(finalPath).filename().string();
        if (kind == E_kind::folder)
        {
            // Written in a private folder, then copied into the device as it stands.
            const std::string folder = F_getTemporaryFolder();
            if (folder.empty())
            {
                error = F_systemErrorText(ENOENT);
                return false;
            }
            if (!F_create(folder, "." + F_folderBase(name), kind, false, error))
                return false;
            m_streamed = true;
            m_innerPath = m_path + "/" + name;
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
    if (!F_create(parent, "." + (kind == E_kind::folder ? F_folderBase(name) : name), kind, true, error))
        return false;
    m_finalPath = finalPath;
    m_target = full.string();
    m_innerPath = kind == E_kind::folder ? m_path + "/" + full.filename().string() : m_path;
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
    if (!F_create(folder, prefix, kind, false, error))
        return false;
    m_innerPath = m_path;
    return true;
}

bool CTemporaryFile::F_create(const std::string& folder, const std::string& base, E_kind kind, bool shared,
                              std::string& error)
{
    const std::string stem = folder + "/" + base + c_marker + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < c_attempts; ++attempt)
    {
        const std::string path = stem + F_uniqueText();
        int lock = -1;
        if (kind == E_kind::file)
            lock = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, shared ? 0666 : 0600);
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
        m_kind = kind;
        m_lock = lock;
        m_path = path;
        return true;
    }
    error = F_systemErrorText(EEXIST);
    return false;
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
        if (!F_copyInto(m_path, fs::path(m_innerPath).filename().string(), m_finalPath, error))
            return false;
        P_remove();
        return true;
    }
    std::string target = fs::path(m_target).parent_path().string();
    if (target.empty())
        target = ".";
    if (m_kind == E_kind::file)
    {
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
        m_path.clear();
        m_innerPath.clear();
    }
    P_unlock();
}

std::string CTemporaryFile::F_finalPathOf(const std::string& path)
{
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

std::string F_getTemporaryFolder()
{
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error);
    return error ? std::string() : folder.string();
}

} // namespace Platform
