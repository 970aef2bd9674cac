/*
 * Lets an output be written under a hidden temporary name next to its final path and moves it into
 * place by rename once it is complete. The order is F_create, writing to the temporary path, then
 * F_commit; whatever was not committed is removed by P_discard, which the destructors and a new
 * F_create call. An empty member path means that nothing is pending. The temporary name lies in
 * the target's own folder because rename does not work across file systems.
 */
#include "exporters/common/output_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Application_Exporters
{

namespace fs = std::filesystem;

namespace
{

// The folder of a path ("." for a bare file name) and its file name.
void P_split(const std::string& path, std::string& folder, std::string& name)
{
    const fs::path full(path);
    folder = full.parent_path().string();
    // Without this, a bare "out.txt" would give a pattern that starts with "/." and points to the
    // root folder.
    if (folder.empty())
        folder = ".";
    name = full.filename().string();
}

} // namespace

bool F_isSameExistingFile(const std::string& first, const std::string& second)
{
    struct stat a
    {
    };
    struct stat b
    {
    };
    // stat follows symbolic links, so a link and its target count as the same file. A path that
    // does not exist yet makes the answer false.
    if (::stat(first.c_str(), &a) != 0 || ::stat(second.c_str(), &b) != 0)
        return false;
    // Inode numbers are unique only within one device, so both must match.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string F_systemErrorText(int error)
{
    char buffer[256];
    // The GNU form answers the text, which may or may not be the buffer.
    return ::strerror_r(error, buffer, sizeof buffer);
}

CTemporaryOutputFile::~CTemporaryOutputFile()
{
    P_discard();
}

bool CTemporaryOutputFile::F_create(const std::string& finalPath, std::string& error)
{
    P_discard();
    std::string folder;
    std::string name;
    P_split(finalPath, folder, name);
    std::string pattern = folder + "/." + name + ".partial-XXXXXX";
    // mkostemp writes the chosen name over the X characters, so it needs a writable copy that ends
    // in a null.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0)
    {
        error = F_systemErrorText(errno);
        return false;
    }
    // mkostemp gives 0600; the output gets the modes of any file this process creates.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    // The paths are stored only once the file exists, so a failed creation leaves nothing to
    // commit or discard.
    m_finalPath = finalPath;
    m_temporaryPath = buffer.data();
    return true;
}

bool CTemporaryOutputFile::F_commit(std::string& error)
{
    if (m_temporaryPath.empty())
    {
        error = F_systemErrorText(ENOENT);
        return false;
    }
    // rename replaces an existing file at the final path. After a failure the temporary path stays
    // set, so that P_discard can still remove the file.
    if (std::rename(m_temporaryPath.c_str(), m_finalPath.c_str()) != 0)
    {
        error = F_systemErrorText(errno);
        return false;
    }
    // Clearing the path keeps P_discard from acting on a file that has moved, and makes a second
    // F_commit answer ENOENT.
    m_temporaryPath.clear();
    return true;
}

void CTemporaryOutputFile::P_discard()
{
    if (!m_temporaryPath.empty())
    {
        ::unlink(m_temporaryPath.c_str());
        m_temporaryPath.clear();
    }
}

CTemporaryOutputFolder::~CTemporaryOutputFolder()
{
    P_discard();
}

bool CTemporaryOutputFolder::F_create(const std::string& finalPath, std::string& error)
{
    P_discard();
    std::string folder;
    std::string name;
    P_split(finalPath, folder, name);
    std::string pattern = folder + "/." + name + ".partial-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
    {
        error = F_systemErrorText(errno);
        return false;
    }
    m_folder = buffer.data();
    // The file inside the folder already bears its final name: "out/a.dat" is written as "a.dat"
    // in "out/.a.dat.partial-XXXXXX". F_commit relies on this, since it moves each entry under its
    // own name, including other files written beside it.
    m_temporaryPath = m_folder + "/" + name;
    return true;
}

bool CTemporaryOutputFolder::F_commit(std::string& error)
{
    if (m_folder.empty())
    {
        error = F_systemErrorText(ENOENT);
        return false;
    }
    // The temporary folder was made inside the destination folder, so its parent is where the
    // entries belong.
    const fs::path target = fs::path(m_folder).parent_path();
    std::error_code code;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder, code))
    {
        const fs::path destination = target / entry.path().filename();
        if (std::rename(entry.path().c_str(), destination.c_str()) != 0)
        {
            error = destination.string() + ": " + F_systemErrorText(errno);
            return false;
        }
    }
    // If the folder cannot be opened, the iterator starts at its end and the loop does nothing, so
    // the error has to be looked for here.
    if (code)
    {
        error = code.message();
        return false;
    }
    fs::remove(m_folder, code);
    m_folder.clear();
    m_temporaryPath.clear();
    return true;
}

void CTemporaryOutputFolder::P_discard()
{
    if (!m_folder.empty())
    {
        std::error_code code;
        // The overload with an error code reports file system errors without throwing, which
        // matters because the destructor comes through here.
        fs::remove_all(m_folder, code);
        m_folder.clear();
        m_temporaryPath.clear();
    }
}

} // namespace Application_Exporters
