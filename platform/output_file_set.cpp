/*
 * Keeps one CTemporaryFile for each reserved output and finds it by comparing final paths as plain
 * text, so two spellings of one path count as two outputs. Callers reserve a path, write to the
 * temporary they get back, and end with F_commit, which syncs and renames in two passes. Until
 * then an output can be dropped or given another final path.
 */
#include "platform/output_file_set.h"

#include <algorithm>

namespace Platform
{

std::string COutputFileSet::F_reserve(const std::string& finalPath, std::string& error,
                                      CTemporaryFile::E_kind kind)
{
    // A repeated call returns the temporary already made, and its kind argument is then ignored.
    const std::string existing = F_getTemporaryPath(finalPath);
    if (!existing.empty())
        return existing;
    auto file = std::make_unique<CTemporaryFile>();
    if (!file->F_createFor(finalPath, error, kind))
        return {};
    // Added only once creation has succeeded, so a failed reservation leaves the set unchanged.
    m_files.push_back(std::move(file));
    return m_files.back()->F_getTemporaryPath();
}

std::string COutputFileSet::F_getTemporaryPath(const std::string& finalPath) const
{
    for (const auto& file : m_files)
        if (file->F_getFinalPath() == finalPath)
            return file->F_getTemporaryPath();
    return {};
}

void COutputFileSet::P_drop(const std::string& finalPath)
{
    m_files.erase(std::remove_if(m_files.begin(), m_files.end(),
                                 [&finalPath](const std::unique_ptr<CTemporaryFile>& file)
                                 { return file->F_getFinalPath() == finalPath; }),
                  m_files.end());
}

// Only the recorded final path changes here; later lookups must use the new one.
bool COutputFileSet::F_rename(const std::string& finalPath, const std::string& newFinalPath)
{
    for (const auto& file : m_files)
        if (file->F_getFinalPath() == finalPath)
        {
            file->P_setFinalPath(newFinalPath);
            return true;
        }
    return false;
}

std::vector<std::string> COutputFileSet::F_getFinalPaths() const
{
    std::vector<std::string> paths;
    for (const auto& file : m_files)
        paths.push_back(file->F_getFinalPath());
    return paths;
}

bool COutputFileSet::F_commit(std::string& failedPath, std::string& error)
{
    // Every file is on the disk before the first final name changes, so the renames follow one
    // another closely and a failed sync leaves the earlier set whole.
    bool committed = true;
    for (const auto& file : m_files)
        if (!file->F_sync(error))
        {
            failedPath = file->F_getFinalPath();
            committed = false;
            break;
        }
    // Skipped entirely after a failed sync. A failed rename stops the loop, but the files before
    // it already have their final names and keep them.
    for (std::size_t n = 0; committed && n < m_files.size(); ++n)
        if (!m_files[n]->F_rename(error))
        {
            failedPath = m_files[n]->F_getFinalPath();
            committed = false;
        }
    // Clearing on failure as well gives up the temporaries that did not get their final name, so a
    // retry has to reserve and write again.
    m_files.clear();
    return committed;
}

} // namespace Platform
