#include "gui/dialogs/earlier_outputs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace Application_Base_Export
{
namespace fs = std::filesystem;

namespace
{
// A regular file under this name itself, not through a link.
bool F_isPlainFile(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}
} // namespace

bool CEarlierOutputs::F_isUnchanged(const S_output& output)
{
    struct stat status = {};
    return ::stat(output.path.c_str(), &status) == 0 && status.st_dev == output.device &&
           status.st_ino == output.inode;
}

void CEarlierOutputs::P_hold(const std::vector<std::string>& outputs, E_mode mode)
{
    m_outputs.clear();
    m_folders.clear();
    m_mode = mode;
    for (const std::string& path : outputs)
    {
        S_output output;
        output.name = output.path = path;
        struct stat status = {};
        if (::stat(path.c_str(), &status) == 0)
        {
            // A folder or a device under an output's name is none of the run's files.
            if (!S_ISREG(status.st_mode))
                continue;
            std::error_code error;
            const fs::path resolved = fs::canonical(path, error);
            if (!error)
                output.path = resolved.string();
            output.existed = true;
            output.device = status.st_dev;
            output.inode = status.st_ino;
        }
        if (std::any_of(m_outputs.begin(), m_outputs.end(),
                        [&output](const S_output& other) { return other.path == output.path; }))
            continue;
        if (output.existed)
        {
            const fs::path file(output.path);
            std::unique_ptr<Platform::CTemporaryFile>& folder = m_folders[file.parent_path().string()];
            std::string error;
            if (!folder)
            {
                folder = std::make_unique<Platform::CTemporaryFile>();
                if (!folder->F_createFor(output.path, error, Platform::CTemporaryFile::E_kind::folder))
                    folder->P_remove();
            }
            if (folder->F_isCreated())
            {
                const std::string held = folder->F_getPath() + "/" + file.filename().string();
                std::error_code copyError;
                const bool done = mode == E_mode::setAside
                                      ? std::rename(output.path.c_str(), held.c_str()) == 0
                                      : ::link(output.path.c_str(), held.c_str()) == 0 ||
                                            fs::copy_file(output.path, held, copyError);
                if (done)
                    output.held = held;
                else
                    // A copy cut short (a full disk) is not put back for the file.
                    ::unlink(held.c_str());
            }
        }
        m_outputs.push_back(std::move(output));
    }
}

void CEarlierOutputs::P_release()
{
    for (const S_output& output : m_outputs)
        if (output.existed && F_isUnchanged(output))
        {
            std::error_code error;
            fs::remove(output.path, error);
        }
    m_folders.clear();
    m_outputs.clear();
}

std::vector<std::string> CEarlierOutputs::F_restore(std::vector<std::string>& failures)
{
    // Whether each output is its earlier file now; nothing for one that had none.
    std::vector<bool> kept(m_outputs.size(), false);
    for (std::size_t i = 0; i < m_outputs.size(); ++i)
    {
        S_output& output = m_outputs[i];
        if (!output.existed)
        {
            // What the run left under a name that had no file before is not a complete output.
            if (F_isPlainFile(output.path))
            {
                std::error_code error;
                fs::remove(output.path, error);
            }
        }
        else if (output.held.empty())
            kept[i] = F_isUnchanged(output);
        else if (m_mode == E_mode::inPlace && F_isUnchanged(output))
        {
            ::unlink(output.held.c_str());
            output.held.clear();
            kept[i] = true;
        }
    }
    // What remains held goes back under its own name, over what the run left there.
    for (auto& [folder, file] : m_folders)
    {
        std::error_code error;
        if (!file->F_isCreated() || fs::is_empty(file->F_getPath(), error))
            continue;
        std::string reason;
        if (!file->F_rename(reason))
            failures.push_back(reason);
    }
    std::vector<std::string> inPlace;
    for (std::size_t i = 0; i < m_outputs.size(); ++i)
    {
        const S_output& output = m_outputs[i];
        std::error_code error;
        if (kept[i] ||
            (!output.held.empty() && !fs::exists(output.held, error) && fs::exists(output.path, error)))
            inPlace.push_back(output.name);
    }
    m_folders.clear();
    m_outputs.clear();
    return inPlace;
}

} // namespace Application_Base_Export
