#include "foundation/version_info.h"

#include <climits>
#include <unistd.h>

namespace Application
{

// Defined by the source that suite_version_info generates for a program; null in programs without one.
extern const _S_versionBlock g_programVersionBlock __attribute__((weak));

const _S_versionBlock* CVersionInfo::F_getProgramBlock()
{
    return &g_programVersionBlock;
}

void CVersionInfo::P_load()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(path))
    {
        return;
    }
    F_loadFrom(F_getProgramBlock(), std::string(path, static_cast<size_t>(length)));
}

bool CVersionInfo::F_loadFrom(const _S_versionBlock* block, const std::string& programPath)
{
    if (block == nullptr || block->fileDescription == nullptr || block->fileVersion == nullptr ||
        block->productVersion == nullptr || block->legalCopyright == nullptr || block->productName == nullptr)
    {
        return false;
    }
    m_fileDescription = block->fileDescription;
    m_fileVersion = block->fileVersion;
    m_productVersion = block->productVersion;
    m_legalCopyright = block->legalCopyright;
    m_productName = block->productName;
    m_buildNumber = block->buildNumber ? block->buildNumber : "";
    m_buildReleaseDate = block->buildReleaseDate ? block->buildReleaseDate : "";
    m_timeStamp = Tools_DateTime::CDateTime(Tools_DateTime::CDateTime::E_localNow);

    const size_t slash = programPath.find_last_of('/');
    m_moduleName = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    const size_t dot = m_moduleName.find_last_of('.');
    if (dot != std::string::npos)
    {
        m_moduleName.erase(dot);
    }
    return true;
}

} // namespace Application
