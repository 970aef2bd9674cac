#include "exporters/mapwright/checked_gdal_files.h"

#include "platform/output_paths.h"

#include <cpl_conv.h>
#include <cpl_string.h>
#include <cpl_vsi.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace Application_Mapwright
{

namespace
{

constexpr const char* c_prefix = "/vsichecked/";

// The folders watched and the first failure under each. GDAL's handler table is the process's own,
// so the handler's record of failures is too.
struct _S_watchedFolders
{
    struct _S_failure
    {
        bool failed = false;
        std::string path;
        std::string text;
    };

    std::mutex mutex;
    std::map<std::string, _S_failure> folders;
    // The names GDAL is given for the folders: a number each, so that no name of the user's (a folder
    // "x.zip", an output "ODS.ods") reaches GDAL's parsing of archive paths.
    std::map<std::string, std::string> aliases;
    unsigned long long lastAlias = 0;

    static _S_watchedFolders& F_get()
    {
        static _S_watchedFolders watched;
        return watched;
    }

    void P_record(const std::string& path, int error)
    {
        const std::string text =
            error != 0 ? Platform::F_systemErrorText(error) : std::string("the data were not written whole");
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& [folder, failure] : folders)
            if (!failure.failed && path.size() > folder.size() &&
                path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/')
                failure = {true, path, text};
    }

    // The real path of a name under the prefix: an absolute path as it is, "<alias>/<path in the
    // folder>" in its folder; an alias of no folder watched is given back as it is, which no file has.
    std::string F_realPath(const char* name)
    {
        const std::string text(name);
        if (text.empty() || text.front() == '/')
            return text;
        const std::size_t slash = text.find('/');
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = aliases.find(text.substr(0, slash));
        if (found == aliases.end())
            return text;
        return slash == std::string::npos ? found->second : found->second + text.substr(slash);
    }
};

struct _S_handle
{
    VSILFILE* file;
    std::string path;
    // The end of the furthest write answered as done: a file shorter at its close lost bytes.
    vsi_l_offset writtenEnd = 0;
};

_S_handle* F_handleOf(void* file)
{
    return static_cast<_S_handle*>(file);
}

std::string F_real(const char* name)
{
    return _S_watchedFolders::F_get().F_realPath(name);
}

// The callbacks receive the names without the prefix.
void* F_open(void*, const char* name, const char* access)
{
    const std::string path = F_real(name);
    VSILFILE* file = VSIFOpenExL(path.c_str(), access, FALSE);
    return file ? new _S_handle{file, path} : nullptr;
}

vsi_l_offset F_tell(void* file)
{
    return VSIFTellL(F_handleOf(file)->file);
}

int F_seek(void* file, vsi_l_offset offset, int whence)
{
    return VSIFSeekL(F_handleOf(file)->file, offset, whence);
}

size_t F_read(void* file, void* buffer, size_t size, size_t count)
{
    return VSIFReadL(buffer, size, count, F_handleOf(file)->file);
}

int F_eof(void* file)
{
    return VSIFEofL(F_handleOf(file)->file);
}

// Runs one operation of the handle's file and records a failure, which succeeded(result) tells.
template <class TOperation, class TSucceeded>
auto F_checked(_S_handle& handle, TOperation operation, TSucceeded succeeded)
{
    errno = 0;
    const auto result = operation(handle.file);
    if (!succeeded(result))
        _S_watchedFolders::F_get().P_record(handle.path, errno);
    return result;
}

bool F_isZero(int result)
{
    return result == 0;
}

size_t F_write(void* file, const void* buffer, size_t size, size_t count)
{
    _S_handle& handle = *F_handleOf(file);
    const vsi_l_offset start = VSIFTellL(handle.file);
    const size_t written = F_checked(
        handle, [&](VSILFILE* opened) { return VSIFWriteL(buffer, size, count, opened); },
        [count](size_t done) { return done == count; });
    handle.writtenEnd = std::max<vsi_l_offset>(handle.writtenEnd, start + written * size);
    return written;
}

int F_flush(void* file)
{
    return F_checked(*F_handleOf(file), &VSIFFlushL, &F_isZero);
}

int F_truncate(void* file, vsi_l_offset size)
{
    _S_handle& handle = *F_handleOf(file);
    const int truncated = F_checked(
        handle, [size](VSILFILE* opened) { return VSIFTruncateL(opened, size); }, &F_isZero);
    if (truncated == 0)
        handle.writtenEnd = std::min(handle.writtenEnd, size);
    return truncated;
}

int F_close(void* file)
{
    // Closing writes what the handle still buffers: a full disk may show only here.
    std::unique_ptr<_S_handle> handle(F_handleOf(file));
    const int closed = F_checked(*handle, &VSIFCloseL, &F_isZero);
    // A disk that answered writes as done without keeping them leaves the file short of them.
    VSIStatBufL status;
    if (closed == 0 && handle->writtenEnd > 0 && VSIStatL(handle->path.c_str(), &status) == 0 &&
        VSI_ISREG(status.st_mode) && static_cast<vsi_l_offset>(status.st_size) < handle->writtenEnd)
    {
        _S_watchedFolders::F_get().P_record(handle->path, EIO);
        return -1;
    }
    return closed;
}

int F_stat(void*, const char* name, VSIStatBufL* buffer, int flags)
{
    return VSIStatExL(F_real(name).c_str(), buffer, flags);
}

int F_unlink(void*, const char* name)
{
    return VSIUnlink(F_real(name).c_str());
}

int F_rename(void*, const char* from, const char* to)
{
    // The second name may come with the prefix, as GDAL was given it.
    const std::string target(to);
    const std::size_t start = target.rfind(c_prefix, 0) == 0 ? std::char_traits<char>::length(c_prefix) : 0;
    return VSIRename(F_real(from).c_str(), F_real(target.c_str() + start).c_str());
}

int F_mkdir(void*, const char* name, long mode)
{
    return VSIMkdir(F_real(name).c_str(), mode);
}

int F_rmdir(void*, const char* name)
{
    return VSIRmdir(F_real(name).c_str());
}

char** F_readDirectory(void*, const char* name, int maxFiles)
{
    return VSIReadDirEx(F_real(name).c_str(), maxFiles);
}

void P_install()
{
    static std::once_flag installed;
    std::call_once(installed,
                   []
                   {
                       VSIFilesystemPluginCallbacksStruct* callbacks =
                           VSIAllocFilesystemPluginCallbacksStruct();
                       callbacks->open = &F_open;
                       callbacks->tell = &F_tell;
                       callbacks->seek = &F_seek;
                       callbacks->read = &F_read;
                       callbacks->eof = &F_eof;
                       callbacks->write = &F_write;
                       callbacks->flush = &F_flush;
                       callbacks->truncate = &F_truncate;
                       callbacks->close = &F_close;
                       callbacks->stat = &F_stat;
                       callbacks->unlink = &F_unlink;
                       callbacks->rename = &F_rename;
                       callbacks->mkdir = &F_mkdir;
                       callbacks->rmdir = &F_rmdir;
                       callbacks->read_dir = &F_readDirectory;
                       VSIInstallPluginHandler(c_prefix, callbacks);
                       VSIFreeFilesystemPluginCallbacksStruct(callbacks);
                   });
}

} // namespace

CCheckedGdalFiles::CCheckedGdalFiles(std::string folder) : m_folder(std::move(folder))
{
    P_install();
    _S_watchedFolders& watched = _S_watchedFolders::F_get();
    std::lock_guard<std::mutex> lock(watched.mutex);
    watched.folders[m_folder] = {};
    m_alias = std::to_string(++watched.lastAlias);
    watched.aliases[m_alias] = m_folder;
}

CCheckedGdalFiles::~CCheckedGdalFiles()
{
    _S_watchedFolders& watched = _S_watchedFolders::F_get();
    std::lock_guard<std::mutex> lock(watched.mutex);
    watched.folders.erase(m_folder);
    watched.aliases.erase(m_alias);
}

std::string CCheckedGdalFiles::F_checkedPath(const std::string& path)
{
    // The prefix ends with '/' and the path begins with one: GDAL hands the path on as it is.
    return std::string(c_prefix).append(path);
}

std::string CCheckedGdalFiles::F_aliasPath(const std::string& name) const
{
    return std::string(c_prefix).append(m_alias).append("/").append(name);
}

bool CCheckedGdalFiles::F_getFailure(std::string& path, std::string& text) const
{
    std::lock_guard<std::mutex> lock(_S_watchedFolders::F_get().mutex);
    const auto found = _S_watchedFolders::F_get().folders.find(m_folder);
    if (found == _S_watchedFolders::F_get().folders.end() || !found->second.failed)
        return false;
    path = found->second.path;
    text = found->second.text;
    return true;
}

} // namespace Application_Mapwright
