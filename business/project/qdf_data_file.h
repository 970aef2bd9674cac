#pragma once

#include "business/time/processing_period.h"
#include "business/time/processing_time.h"
#include "business/time/processing_time_reference.h"
#include "foundation/business_object.h"
#include "foundation/date_time.h"
#include "foundation/date_time_span.h"

#include <map>
#include <string>
#include <vector>

namespace Business_Processing
{

// A QDF file of a job and how its own time scale maps onto processing times: a file-wide offset,
// per-channel offsets and an optional UTC origin. Nothing is cached: a change of the project's
// time reference changes every conversion at once.
class CQdfDataFile : public Business::CBusinessObject
{
  public:
    using TChannelOffsets = std::map<std::string, Tools_DateTime::CDateTimeSpan>;
    using TChannelPeriods = std::map<std::string, CProcessingPeriod>;

    CQdfDataFile(const std::string& path, const Tools_DateTime::CDateTimeSpan& timeOffset,
                 const CProcessingTimeReference& timeReference);
    CQdfDataFile(const CQdfDataFile&) = default;
    CQdfDataFile& operator=(const CQdfDataFile&) = default;

    const CProcessingTimeReference& F_getTimeReference() const { return *m_timeReference; }
    void P_setTimeReference(const CProcessingTimeReference& timeReference)
    {
        m_timeReference = &timeReference;
    }

    const std::string& F_getPath() const { return m_path; }
    void P_setPath(const std::string& path) { m_path = path; }

    const Tools_DateTime::CDateTimeSpan& F_getTimeOffset() const { return m_timeOffset; }
    void P_setTimeOffset(const Tools_DateTime::CDateTimeSpan& timeOffset) { m_timeOffset = timeOffset; }

    const Tools_DateTime::CDateTime& F_getUtcOrigin() const { return m_utcOrigin; }
    void P_setUtcOrigin(const Tools_DateTime::CDateTime& utcOrigin) { m_utcOrigin = utcOrigin; }
    bool F_isUtcOriginGiven() const { return m_utcOriginGiven; }
    void P_setUtcOriginGiven(bool given) { m_utcOriginGiven = given; }

    // File time -> processing time, with the channel's offset when a channel is named and has one.
    // False for an invalid or undefined input, and when the result does not fit a span.
    bool F_toProcessingTime(const CProcessingTime& fileTime, const std::string* channelName,
                            CProcessingTime& processingTime) const;
    // The inverse of F_toProcessingTime.
    bool F_toFileTime(const CProcessingTime& processingTime, const std::string* channelName,
                      CProcessingTime& fileTime) const;

    // A zero offset erases the channel's entry.
    void P_setChannelTimeOffset(const Tools_DateTime::CDateTimeSpan& offset, const std::string& channelName);
    // The channel's offset; the zero span when it has none.
    Tools_DateTime::CDateTimeSpan F_getChannelTimeOffset(const std::string& channelName) const;
    // The channels that have an offset, in name order.
    void P_getChannelNames(std::vector<std::string>& names) const;
    const TChannelOffsets& F_getChannelTimeOffsets() const { return m_channelOffsets; }

    // The stored period of a channel in file time, or a period constructed as not valid.
    CProcessingPeriod F_getChannelPeriod(const std::string& channelName) const;
    // A period with an invalid or undefined bound erases the channel's entry.
    void P_setChannelPeriod(const std::string& channelName, const CProcessingPeriod& period);
    const TChannelPeriods& F_getChannelPeriods() const { return m_channelPeriods; }

    // The processing times covered by all channel periods; not valid without channel periods.
    CProcessingPeriod F_getProcessingPeriod() const;

  private:
    // File UTC origin minus reference origin; none (false) unless both origins are valid.
    bool F_getOriginShift(Tools_DateTime::CDateTimeSpan& shift) const;

    const CProcessingTimeReference* m_timeReference;
    std::string m_path;
    Tools_DateTime::CDateTimeSpan m_timeOffset;
    Tools_DateTime::CDateTime m_utcOrigin;
    bool m_utcOriginGiven = false;
    TChannelOffsets m_channelOffsets;
    TChannelPeriods m_channelPeriods;
};

} // namespace Business_Processing
