#pragma once

#include "foundation/date_time.h"

#include <string>

namespace Application
{

// A program's version block. Each program gets one from CMake (suite_version_info in
// cmake/SuiteVersion.cmake), which defines g_programVersionBlock in a generated source of that program.
// A null text is a key the block lacks.
struct _S_versionBlock
{
    const char* fileDescription;
    const char* fileVersion;
    const char* productVersion;
    const char* legalCopyright;
    const char* productName;
    const char* buildNumber;      // optional
    const char* buildReleaseDate; // optional
};

// The version information of the running program.
class CVersionInfo
{
  public:
    CVersionInfo() = default;
    virtual ~CVersionInfo() = default;

    // Reads the running program's block. Reports nothing: without a block, or when one of the five
    // required texts is missing, every field keeps its value.
    void P_load();
    // The same from a given block and program path; true when the texts were stored.
    bool F_loadFrom(const _S_versionBlock* block, const std::string& programPath);
    // The running program's block, or null when the program has none.
    static const _S_versionBlock* F_getProgramBlock();

    std::string F_getFileDescription() const { return m_fileDescription; }
    std::string F_getFileVersion() const { return m_fileVersion; }
    std::string F_getProductVersion() const { return m_productVersion; }
    std::string F_getLegalCopyright() const { return m_legalCopyright; }
    std::string F_getProductName() const { return m_productName; }
    // The program file's name without folder, cut before its last dot.
    std::string F_getModuleName() const { return m_moduleName; }
    std::string F_getBuildNumber() const { return m_buildNumber; }
    std::string F_getBuildReleaseDate() const { return m_buildReleaseDate; }
    // The release date as a date, at midnight: "YYYY-MM-DD", or "Month YYYY" (an English month name)
    // for the last day of that month, so that nothing published within the release month counts as
    // later; invalid for any other text.
    static Tools_DateTime::CDateTime F_parseReleaseDate(const std::string& text);
    // Local date and time of the last successful load; tick 0 before.
    Tools_DateTime::CDateTime F_getTimeStamp() const { return m_timeStamp; }

  private:
    Tools_DateTime::CDateTime m_timeStamp{0};
    std::string m_fileDescription;
    std::string m_fileVersion;
    std::string m_productVersion;
    std::string m_legalCopyright;
    std::string m_productName;
    std::string m_moduleName;
    std::string m_buildNumber;
    std::string m_buildReleaseDate;
};

} // namespace Application
