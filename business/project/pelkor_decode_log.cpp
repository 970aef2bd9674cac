/*
 * Keeps the data file, configuration file and time range of decoding runs. INS entries accumulate
 * in the order they are added, while the Haldor and USBL entries are single slots. Reading by
 * index covers the INS entries alone.
 */
#include "business/project/pelkor_decode_log.h"

namespace Business_Processing
{

CPelkorDecodeLog::_S_entry& CPelkorDecodeLog::F_addInsEntry(const std::string& dataFile,
                                                            const std::string& configurationFile,
                                                            const Tools_DateTime::CDateTime& from,
                                                            const Tools_DateTime::CDateTime& to)
{
    // Nothing is compared with earlier entries, so a repeated file gets a second entry. The caller
    // can still change the stored entry through the returned reference.
    m_insEntries.push_back(_S_entry{dataFile, configurationFile, from, to});
    return m_insEntries.back();
}

void CPelkorDecodeLog::P_setHaldorEntry(const std::string& dataFile, const std::string& configurationFile,
                                        const Tools_DateTime::CDateTime& from,
                                        const Tools_DateTime::CDateTime& to)
{
    // Replaces the previous entry as a whole.
    m_haldorEntry = _S_entry{dataFile, configurationFile, from, to};
}

void CPelkorDecodeLog::P_setUsblEntry(const std::string& dataFile, const std::string& configurationFile,
                                      const Tools_DateTime::CDateTime& from,
                                      const Tools_DateTime::CDateTime& to)
{
    m_usblEntry = _S_entry{dataFile, configurationFile, from, to};
}

bool CPelkorDecodeLog::F_getEntry(std::size_t index, std::string& dataFile, std::string& configurationFile,
                                  Tools_DateTime::CDateTime& from, Tools_DateTime::CDateTime& to) const
{
    // With two INS entries, indexes 0 and 1 succeed; 2 returns false and leaves the four outputs
    // untouched.
    if (index >= m_insEntries.size())
        return false;
    const _S_entry& entry = m_insEntries[index];
    dataFile = entry.m_dataFile;
    configurationFile = entry.m_configurationFile;
    from = entry.m_from;
    to = entry.m_to;
    return true;
}

} // namespace Business_Processing
