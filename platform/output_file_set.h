#pragma once

#include "platform/temporary_file.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform
{

// The outputs of one run, each written under a temporary name beside its final path
// (CTemporaryFile) and given its final name with the others at the end of the run, so that a run
// killed or failed halfway leaves every earlier output as it was, and no partial file under a final
// name. What was not committed is removed with the set.
class COutputFileSet
{
  public:
    COutputFileSet() = default;
    ~COutputFileSet() = default;
    COutputFileSet(const COutputFileSet&) = delete;
    COutputFileSet& operator=(const COutputFileSet&) = delete;

    // The path to write that stands for finalPath: its temporary, made on the first call for that
    // path. Empty with the system's text of the failure in error.
    std::string F_reserve(const std::string& finalPath, std::string& error,
                          CTemporaryFile::E_kind kind = CTemporaryFile::E_kind::file);
    // The temporary that stands for finalPath; empty when none was reserved.
    std::string F_getTemporaryPath(const std::string& finalPath) const;
    // Gives one output up: its temporary goes and its final path keeps what it held.
    void P_drop(const std::string& finalPath);
    // Gives the temporary of an output another final path in the same folder; false when none was
    // reserved for it.
    bool F_rename(const std::string& finalPath, const std::string& newFinalPath);
    bool F_isEmpty() const { return m_files.empty(); }
    // The final paths reserved, in order.
    std::vector<std::string> F_getFinalPaths() const;

    // Commits every temporary's data to the disk, then gives each its final name, in the order
    // reserved. False on the first failure, with failedPath the final path concerned and error the
    // reason; a sync failure changes no final path. The set is empty afterwards either way.
    bool F_commit(std::string& failedPath, std::string& error);
    // Removes every temporary not committed.
    void P_discard() { m_files.clear(); }

  private:
    std::vector<std::unique_ptr<CTemporaryFile>> m_files;
};

} // namespace Platform
