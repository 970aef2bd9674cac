/*
 * Keeps a list of base stations that the report owns, and beside it two maps, keyed by station
 * address, with each one's data file path and download status. Only F_addBaseStation creates map
 * entries; the setters change an entry that exists, and the getters answer an unknown station with
 * an empty path or status 0.
 */
#include "business/project/qkv_report.h"

#include <memory>

namespace Business_Processing_Gnss
{

namespace
{

bool F_equalsNoCase(const std::string& text, const std::string& word)
{
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        // Only A to Z in text is folded, so word must be given in lower case: text "OK" equals
        // word "ok", while word "OK" would match nothing.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

} // namespace

Business_Gnss::CBaseStation* CQkvReport::F_addBaseStation()
{
    m_baseStations.push_back(std::make_unique<Business_Gnss::CBaseStation>());
    Business_Gnss::CBaseStation* station = m_baseStations.back().get();
    m_dataFiles[station] = std::string();
    m_statuses[station] = s_statusNotReported;
    return station;
}

std::string CQkvReport::F_getDataFile(const Business_Gnss::CBaseStation* station) const
{
    const auto found = m_dataFiles.find(station);
    return found == m_dataFiles.end() ? std::string() : found->second;
}

void CQkvReport::P_setDataFile(const Business_Gnss::CBaseStation* station, const std::string& path)
{
    // Without this test, operator[] would create an entry for a station the report does not hold.
    if (m_dataFiles.count(station) != 0)
        m_dataFiles[station] = path;
}

int32_t CQkvReport::F_getStatus(const Business_Gnss::CBaseStation* station) const
{
    const auto found = m_statuses.find(station);
    return found == m_statuses.end() ? s_statusNotReported : found->second;
}

void CQkvReport::P_setStatus(const Business_Gnss::CBaseStation* station, int32_t status)
{
    if (m_statuses.count(station) != 0)
        m_statuses[station] = status;
}

int32_t CQkvReport::F_statusFromText(const std::string& text)
{
    if (F_equalsNoCase(text, "ok") || F_equalsNoCase(text, "success") || F_equalsNoCase(text, "successful"))
        return s_statusSuccess;
    return s_statusFailure;
}

} // namespace Business_Processing_Gnss
