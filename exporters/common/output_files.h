#pragma once

#include <string>

namespace Application_Exporters
{

// True when both paths name one existing file (the same device and inode, through any link): an
// output must never replace or delete the export's input.
bool F_isSameExistingFile(const std::string& first, const std::string& second);

// The system's text of an error number.
std::string F_systemErrorText(int error);

// A file written under a temporary name beside its final path, so that a failed or stopped export
// leaves no output that looks complete, and an existing file at the final path stays as it was
// until the new one is complete.
class CTemporaryOutputFile
{
  public:
    CTemporaryOutputFile() = default;
    // Removes the temporary file when it was not committed.
    ~CTemporaryOutputFile();
    CTemporaryOutputFile(const CTemporaryOutputFile&) = delete;
    CTemporaryOutputFile& operator=(const CTemporaryOutputFile&) = delete;

    // Creates an empty file of a unique name in the final path's folder; false with the system's
    // text of the failure in error.
    bool F_create(const std::string& finalPath, std::string& error);
    const std::string& F_getTemporaryPath() const { return m_temporaryPath; }
    const std::string& F_getFinalPath() const { return m_finalPath; }
    // Gives the temporary file its final name, replacing a file of that name; false with the
    // system's text of the failure in error.
    bool F_commit(std::string& error);
    // Removes the temporary file.
    void P_discard();

  private:
    std::string m_finalPath;
    std::string m_temporaryPath;
};

// A folder made beside a final path to receive a data set of one or several files (an OGR data
// source), then moved into place entry by entry.
class CTemporaryOutputFolder
{
  public:
    CTemporaryOutputFolder() = default;
    // Removes the folder and everything in it when it was not committed.
    ~CTemporaryOutputFolder();
    CTemporaryOutputFolder(const CTemporaryOutputFolder&) = delete;
    CTemporaryOutputFolder& operator=(const CTemporaryOutputFolder&) = delete;

    // Creates an empty folder of a unique name in the final path's folder; false with the system's
    // text of the failure in error.
    bool F_create(const std::string& finalPath, std::string& error);
    // The path inside the folder that stands for the final path (the same file name).
    const std::string& F_getTemporaryPath() const { return m_temporaryPath; }
    // Moves every entry of the folder into the final path's folder under its own name (replacing
    // files of those names) and removes the folder; false with the system's text of the first
    // failure in error.
    bool F_commit(std::string& error);
    void P_discard();

  private:
    std::string m_folder;
    std::string m_temporaryPath;
};

} // namespace Application_Exporters
