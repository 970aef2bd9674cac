#pragma once

#include "foundation/date_time.h"
#include "foundation/date_time_span.h"
#include "foundation/thread.h"
#include "platform/event.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_records.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Application_Base
{

// Where the background threads hand their findings: the application queues each one under a lock
// and wakes its GUI thread. Called on the background threads; an implementation never waits for
// the GUI thread.
class IDataFileAnalysisPoster
{
  public:
    virtual ~IDataFileAnalysisPoster() = default;
    virtual void P_postChannelWithData(const std::string& path, const std::string& channel) = 0;
    virtual void P_postAntiChronologicalData(const std::string& path, const std::string& channel) = 0;
    virtual void P_postChannelTimeRange(const std::string& path, const std::string& channel,
                                        const Tools_DateTime::CDateTimeSpan& first,
                                        const Tools_DateTime::CDateTimeSpan& last) = 0;
    virtual void P_postUtcSynchronisation(const std::string& path, const std::string& channel,
                                          const Tools_DateTime::CDateTimeSpan& timeTag,
                                          const Tools_DateTime::CDateTime& utc) = 0;
    virtual void P_postAnalysisEnded(const std::string& path) = 0;
};

// Reads one data file packet by packet in the background and reports, per channel, that it holds
// data, the time range it covers, whether its times go backwards and the UTC date of its first UTC
// packet. A later start of the same object resumes after the last sound packet and reports only
// what is new.
class CDataFileAnalyzerThread : public Tools::CThread
{
  public:
    // The largest packet read: a size field above it, or above the bytes present, is damage (or a
    // packet still being written), never a reason to allocate.
    static constexpr std::uint32_t MAXIMUM_PACKET_SIZE = 64u * 1024u * 1024u;

    CDataFileAnalyzerThread(IDataFileAnalysisPoster& poster, std::string path,
                            std::uint32_t reportIntervalMs = 1000);
    ~CDataFileAnalyzerThread() override;

    // Starts a run unless one runs; a stop asked for before the start does not end the new run.
    bool F_start() override;
    // Signals the stop event and yields once; true when the thread does not run.
    bool F_stop() override;
    int Run() override;

    virtual std::unique_ptr<Storage_Qdf::CQdfFile> F_openFile(const std::string& path);
    // Returns true to go on with the next packet.
    virtual bool F_analyzePacket(Storage_Qdf::CQdfFile& file, const Storage_Qdf::_S_qdfPacketHead& head,
                                 const std::vector<std::uint8_t>& payload);

    const std::string& F_getPath() const { return m_path; }
    // Only while the thread does not run.
    std::uint64_t F_getResumePosition() const { return m_resumePosition; }

  private:
    void P_requestStop() override { m_stopEvent.P_set(); }
    void P_reportRanges();
    void P_reportUtc(const Storage_Qdf::CQdfPacketDef& def, const std::string& channelName,
                     const std::vector<std::uint8_t>& payload);
    static std::string F_channelName(const Storage_Qdf::CQdfFile& file, std::uint16_t channelId);
    // The packet's time when its channel's first field is a single date and the payload has the
    // definition's fixed size.
    static bool F_packetTime(const Storage_Qdf::CQdfFile& file, std::uint16_t channelId,
                             const std::vector<std::uint8_t>& payload, std::int64_t& ticks);

    IDataFileAnalysisPoster& m_poster;
    Platform::CEvent m_stopEvent{false, false};
    std::string m_path;
    std::set<std::uint16_t> m_channelsSeen;
    std::map<std::uint16_t, std::string> m_names;
    std::map<std::uint16_t, std::int64_t> m_firstTimes;
    std::map<std::uint16_t, std::int64_t> m_lastTimes;
    std::map<std::uint16_t, std::pair<std::int64_t, std::int64_t>> m_reportedRanges;
    std::set<std::uint16_t> m_antiChronological;
    std::uint64_t m_resumePosition = 0;
    std::chrono::milliseconds m_reportInterval;
    std::chrono::steady_clock::time_point m_lastReport;
};

} // namespace Application_Base
