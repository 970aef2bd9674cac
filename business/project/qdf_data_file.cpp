/*
 * Converts between a QDF file's own time scale and processing times, and stores the channel
 * offsets and periods that go with it. Both directions use the same three parts, added one way and
 * subtracted the other: the file-wide offset, the named channel's offset, and the shift between
 * the two UTC origins. The shift is worked out at each call from the time reference the object
 * points to, so that reference must outlive the object. Channel periods stay in file time until
 * the processing period is asked for.
 */
#include "business/project/qdf_data_file.h"

namespace Business_Processing
{

CQdfDataFile::CQdfDataFile(const std::string& path, const Tools_DateTime::CDateTimeSpan& timeOffset,
                           const CProcessingTimeReference& timeReference)
    : m_timeReference(&timeReference), m_path(path), m_timeOffset(timeOffset)
{
}

bool CQdfDataFile::F_getOriginShift(Tools_DateTime::CDateTimeSpan& shift) const
{
    const Tools_DateTime::CDateTime& referenceOrigin = m_timeReference->F_getOrigin();
    if (!m_utcOrigin.F_isValid() || !referenceOrigin.F_isValid())
        return false;
    // A file origin of 10:00:00 against a reference of 09:00:00 gives +3600 s. When either origin
    // is missing, shift is left alone and the callers convert without it.
    shift = m_utcOrigin.F_difference(referenceOrigin);
    return true;
}

bool CQdfDataFile::F_toProcessingTime(const CProcessingTime& fileTime, const std::string* channelName,
                                      CProcessingTime& processingTime) const
{
    // Returning here leaves processingTime as it was, while an overflow further down overwrites it
    // with an invalid time.
    if (!fileTime.F_isUsable())
        return false;
    // File time 100 s with a file offset of 2 s, a channel offset of -0.5 s and a shift of 3600 s
    // gives 3701.5 s.
    Tools_DateTime::CDateTimeSpan ticks = fileTime.F_getElapsedTime() + m_timeOffset;
    if (channelName != nullptr)
    {
        const auto found = m_channelOffsets.find(*channelName);
        if (found != m_channelOffsets.end())
            ticks += found->second;
    }
    Tools_DateTime::CDateTimeSpan shift;
    if (F_getOriginShift(shift))
        ticks += shift;
    // An overflow (or an unusable offset) gives an invalid time, reported as a failure.
    processingTime.P_assignToProcessingTime(ticks);
    return ticks.F_isValid();
}

bool CQdfDataFile::F_toFileTime(const CProcessingTime& processingTime, const std::string* channelName,
                                CProcessingTime& fileTime) const
{
    if (!processingTime.F_isUsable())
        return false;
    // Undoes the same parts: 3701.5 s less 2 s, less -0.5 s, less 3600 s is 100 s again.
    Tools_DateTime::CDateTimeSpan ticks = processingTime.F_getElapsedTime() - m_timeOffset;
    if (channelName != nullptr)
    {
        const auto found = m_channelOffsets.find(*channelName);
        if (found != m_channelOffsets.end())
            ticks -= found->second;
    }
    Tools_DateTime::CDateTimeSpan shift;
    if (F_getOriginShift(shift))
        ticks -= shift;
    fileTime.P_assignToProcessingTime(ticks);
    return ticks.F_isValid();
}

void CQdfDataFile::P_setChannelTimeOffset(const Tools_DateTime::CDateTimeSpan& offset,
                                          const std::string& channelName)
{
    // F_getChannelTimeOffset still answers zero for an erased channel, but P_getChannelNames no
    // longer lists it.
    if (offset == Tools_DateTime::CDateTimeSpan())
        m_channelOffsets.erase(channelName);
    else
        m_channelOffsets[channelName] = offset;
}

Tools_DateTime::CDateTimeSpan CQdfDataFile::F_getChannelTimeOffset(const std::string& channelName) const
{
    const auto found = m_channelOffsets.find(channelName);
    return found != m_channelOffsets.end() ? found->second : Tools_DateTime::CDateTimeSpan();
}

void CQdfDataFile::P_getChannelNames(std::vector<std::string>& names) const
{
    names.clear();
    for (const auto& entry : m_channelOffsets)
        names.push_back(entry.first);
}

CProcessingPeriod CQdfDataFile::F_getChannelPeriod(const std::string& channelName) const
{
    const auto found = m_channelPeriods.find(channelName);
    return found != m_channelPeriods.end() ? found->second : CProcessingPeriod(false);
}

void CQdfDataFile::P_setChannelPeriod(const std::string& channelName, const CProcessingPeriod& period)
{
    if (!period.F_getStart().F_isUsable() || !period.F_getEnd().F_isUsable())
    {
        m_channelPeriods.erase(channelName);
        return;
    }
    auto found = m_channelPeriods.find(channelName);
    if (found != m_channelPeriods.end())
        found->second = period;
    else
        m_channelPeriods.emplace(channelName, period);
}

CProcessingPeriod CQdfDataFile::F_getProcessingPeriod() const
{
    CProcessingPeriod result(false);
    for (const auto& entry : m_channelPeriods)
    {
        // Both bounds start invalid because a default time would pass for 0 s if the conversion
        // returned early. No channel name is given below, so channel offsets do not move these
        // bounds.
        CProcessingTime start = CProcessingTime::F_invalid();
        CProcessingTime end = CProcessingTime::F_invalid();
        F_toProcessingTime(entry.second.F_getStart(), nullptr, start);
        F_toProcessingTime(entry.second.F_getEnd(), nullptr, end);
        result.P_extend(CProcessingPeriod(start, end));
    }
    return result;
}

} // namespace Business_Processing
