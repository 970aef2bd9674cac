#pragma once

#include "decoder/ins_clock_drift.h"
#include "decoder/ins_configuration_cycle.h"
#include "decoder/qdf_handler.h"
#include "decoder/telegram_clock.h"
#include "decoder/telegram_required_info_detector.h"
#include "foundation/date_time.h"
#include "platform/xml_document.h"
#include "qdf/qdf_file.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Application_PelkorDecode
{

// The packets' rejection code of a telegram's: 0 and 3 give 1, 1 gives 2, any other 0.
std::uint8_t F_mapRejection(std::uint32_t rejection);

// The handler of the INS family (telegram ids below 50): one QDF data file per output segment,
// with the 24 packet definitions and the 37 channels of the INS data file declared in a fixed
// order, so that every reader finds the same layout in every INS file.
class CQdfInsHandler : public CQdfHandler
{
  public:
    // Channel ids of the INS data file; id 30 is not used.
    enum E_channel : std::uint16_t
    {
        c_imu = 0,
        c_dvlBt1 = 1,
        c_dvlWt1 = 2,
        c_dvlBt2 = 3,
        c_dvlWt2 = 4,
        c_emLog1 = 5,
        c_emLog2 = 6,
        c_gps1 = 7,
        c_gps2 = 8,
        c_gps3 = 9,
        c_depth = 10,
        c_usbl1 = 11,
        c_usbl2 = 12,
        c_usbl3 = 13,
        c_lbl = 14,
        c_utc = 15,
        c_dmi = 16,
        c_synchro1 = 17,
        c_synchro2 = 18,
        c_synchro3 = 19,
        c_synchro4 = 20,
        c_insNav = 21,
        c_temperature = 22,
        c_platformOrientation = 23,
        c_systemTime = 24,
        c_kalmanState = 25,
        c_egm = 26,
        c_hexapod = 27,
        c_manualSpeed = 28,
        c_orvikVehicle = 29,
        c_magnetometer = 31,
        c_genericAttitude = 32,
        c_logBook = 33,
        c_status = 34,
        c_vtg1 = 35,
        c_vtg2 = 36,
        c_vtg3 = 37,
    };
    static constexpr std::size_t c_channelSlots = 38;

    // One row of the channel table, in the order of declaration.
    struct _S_channelRow
    {
        std::uint16_t id;
        const char* name;
        const char* description;
        std::uint16_t packetDefId;
    };
    static const std::array<_S_channelRow, 37> c_channelTable;

    // maxMissed: 65535 when not given; cudMode: 0 auto, 1 no, 2 yes. The data file of the first
    // segment is opened here; F_hasDataFile tells whether it could be.
    CQdfInsHandler(const TSettings& settings, const std::string& outputPath, TNotification& notifier,
                   CQdfReport& report, const Tools_DateTime::CDateTime& defaultDate, std::uint16_t maxMissed,
                   std::int32_t cudMode, bool syntheticClock, bool imu5msOffset,
                   Platform::COutputFileSet* outputFiles = nullptr);
    ~CQdfInsHandler() override;

    // Queues the frame for the detector; once the required information is complete, dispatches
    // the queued frames in their order to the writers. False when the queue is full before the
    // information is complete, or when a writer stops the decoding.
    bool F_parse(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                 std::uint32_t positionHigh) override;
    // The same for an IMU telegram whose values were withheld: it identifies the INS and dates its
    // other telegrams as any, and no IMU record is written of it.
    bool F_parseWithheld(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                         std::uint32_t positionHigh) override;
    // No segment ever had what dating needs (the INS was never identified): nothing was decoded.
    bool F_hasDecodedNoData() const override { return !m_identified; }
    // The end of the decoding: message 94 when the information was never complete, the last
    // segment finished, the segments' files given their final names and added to the report.
    void P_close() override;

    // One finished output segment.
    struct _S_outputSegment
    {
        std::string m_confXml;
        std::string m_confHtml;
        std::string m_data;
        Tools_DateTime::CDateTime m_first;
        Tools_DateTime::CDateTime m_last;
    };
    const std::vector<_S_outputSegment>& F_getSegments() const { return m_segments; }
    // Closes the current segment and opens the next one; the queued frames are detected anew.
    void P_startNewSegment();
    const CTelegramRequiredInfoDetector& F_getDetector() const { return *m_detector; }

    // The telegram writers.
#define INS_WRITER(name)                                                                                     \
    bool F_on##name(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,                     \
                    std::uint32_t positionHigh) override;
    INS_WRITER(InsFogAcc)
    INS_WRITER(InsImuV10)
    INS_WRITER(InsImuV00)
    INS_WRITER(InsImu2V20)
    INS_WRITER(InsImu2V11)
    INS_WRITER(InsImu2V10)
    INS_WRITER(InsKeyBlockV10)
    INS_WRITER(InsOrvikNavV22)
    INS_WRITER(InsOrvikNavV21)
    INS_WRITER(InsOrvikNavV20)
    INS_WRITER(InsOrvikNavV11)
    INS_WRITER(InsOrvikNavV10)
    INS_WRITER(InsUtcV13)
    INS_WRITER(InsUtcV12)
    INS_WRITER(InsUtcV11)
    INS_WRITER(InsUtcV10)
    INS_WRITER(InsLogBTV13)
    INS_WRITER(InsLogBTV12)
    INS_WRITER(InsLogBTV11)
    INS_WRITER(InsLogBTV10)
    INS_WRITER(InsLogWTV13)
    INS_WRITER(InsLogWTV12)
    INS_WRITER(InsLogWTV11)
    INS_WRITER(InsLogWTV10)
    INS_WRITER(InsGpsV15)
    INS_WRITER(InsGpsV14)
    INS_WRITER(InsGpsV13)
    INS_WRITER(InsGpsV12)
    INS_WRITER(InsGpsV11)
    INS_WRITER(InsGpsV10)
    INS_WRITER(InsGps2V15)
    INS_WRITER(InsGps2V14)
    INS_WRITER(InsGps2V13)
    INS_WRITER(InsGps2V12)
    INS_WRITER(InsGpsMV15)
    INS_WRITER(InsGpsMV14)
    INS_WRITER(InsGpsMV13)
    INS_WRITER(InsGpsMV12)
    INS_WRITER(InsDepthV13)
    INS_WRITER(InsDepthV12)
    INS_WRITER(InsDepthV11)
    INS_WRITER(InsDepthV10)
    INS_WRITER(InsUsblV14)
    INS_WRITER(InsUsblV13)
    INS_WRITER(InsUsblV12)
    INS_WRITER(InsUsblV11)
    INS_WRITER(InsUsblV10)
    INS_WRITER(InsLblV13)
    INS_WRITER(InsLblV12)
    INS_WRITER(InsLblV11)
    INS_WRITER(InsLblV10)
    INS_WRITER(InsEMLogV12)
    INS_WRITER(InsEMLogV11)
    INS_WRITER(InsEMLogV10)
    INS_WRITER(InsOrvikVehicleV10)
    INS_WRITER(InsKalmanStateV11)
    INS_WRITER(InsKalmanStateV10)
    INS_WRITER(InsTemperatureV11)
    INS_WRITER(InsTemperatureV10)
    INS_WRITER(InsSynchroV10)
    INS_WRITER(InsEventMarkerV11)
    INS_WRITER(InsEventMarkerV10)
    INS_WRITER(InsEventMarkerV00)
    INS_WRITER(InsPlatformOrientationV10)
    INS_WRITER(InsEarthGravitationalModelV10)
    INS_WRITER(InsStatusV10)
    INS_WRITER(InsDmiV10)
    INS_WRITER(InsHexapodV10)
    INS_WRITER(InsManualSpeedV10)
    INS_WRITER(InsLogBookV10)
    INS_WRITER(InsVtgV10)
    INS_WRITER(InsMagnetometerV10)
    INS_WRITER(InsAttitudeV10)
#undef INS_WRITER
    bool F_onInsOrvikConfigurationV10(const std::uint8_t* frame, std::size_t length, bool& handled,
                                      std::uint32_t positionLow, std::uint32_t positionHigh) override;
    // A telegram of the family that no writer took: messages 64 (or 65 for a frame too short to
    // name its id and version), and the decoding stops.
    bool F_onUnhandledTelegram(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                               std::uint32_t positionHigh) override;

    // Writes through the base; then marks the channel as having data (aiding, UTC, DMI, synchro,
    // platform orientation and VTG channels) and widens the segment's first and last packet dates.
    bool F_writePacket(Storage_Qdf::CQdfChannel& channel, const Storage_Qdf::CQdfPacket& packet) override;
    // True once a packet was written to the channel of the id, for the channels that keep the flag.
    bool F_hasData(std::uint16_t id) const
    {
        return id < c_channelSlots && m_hasData[id];
    }
    // The smallest and largest packet dates written in the segment; false before the first.
    bool F_getPacketDateRange(std::int64_t& first, std::int64_t& last) const
    {
        first = m_firstPacketDate;
        last = m_lastPacketDate;
        return m_packetDatesSet;
    }

    // The allowed count of consecutive missing IMU frames for the detected equipment type: the
    // command line's /maxMissed when given, for every segment; else the settings' limit of that
    // type (its default otherwise), brought into 0 to 65534.
    std::uint16_t F_resolveMaxMissed(std::int32_t equipmentType) const;

    // The beacon id of an LBL transponder code: the id already given to the code, else the code
    // itself when it is a free number up to 65535, else a free A, B or C code number (0, 100, 200
    // plus a number below 100), else the smallest free id from 1. False when no id is free.
    bool F_assignLblBeaconId(const std::string& code, std::uint16_t& beaconId);

    // Creates the data file of the current segment, fills its header and declares its definitions
    // and channels. On failure reports why (108, 109 or 110, then 81) and leaves no data file.
    bool F_openDataFile();

    // Whether the IMU telegram at the position had its values withheld (it is forgotten then).
    bool F_isWithheld(std::uint64_t position);

    bool F_hasDataFile() const
    {
        return m_dataFile != nullptr;
    }
    // The channel of the id in the current data file; null without a data file or for an unused id.
    Storage_Qdf::CQdfChannel* F_getChannel(std::uint16_t id) const
    {
        return id < c_channelSlots ? m_channels[id] : nullptr;
    }
    std::uint16_t F_getSegmentCount() const
    {
        return m_segmentCount;
    }
    const std::string& F_getDataFileName() const
    {
        return m_dataFileName;
    }

    // Creates the segment's clock from the first IMU telegram's time tag (ticks). With
    // shiftReference (the INS and its IMU telegram kind date their frames 5 ms late) and the 5 ms
    // offset requested, the reference is moved 5 ms back within the INS clock cycle (seconds).
    void P_createClock(std::int64_t reference, double cycleSeconds, double imuFrequency, bool shiftReference);
    CTelegramClock* F_getClock() const
    {
        return m_clock.get();
    }
    void P_setDriftCompensation(bool on)
    {
        m_driftCompensation = on;
    }

    // The date of a non-IMU telegram on the channel of the id; false (after message 97 when the
    // date lies more than 30 s from the last IMU frame) when the telegram must be dropped.
    bool F_dateTelegram(std::int64_t& date, std::uint16_t channelId, std::int64_t timeTag,
                        std::uint64_t offset);
    // The same without the coherence check.
    bool F_dateTimeTag(std::int64_t& date, std::int64_t timeTag) const;

    // Where the opening of a telegram dated by its count looks its channel up: first, passing over a
    // telegram without one; after dating it, so that a bad date is reported whether or not the channel
    // is written; or first, the telegram counted as handled only when the file has its channel.
    enum class E_opening
    {
        channelFirst,
        dateFirst,
        handledWithChannel
    };
    // What those telegrams share: the record decoded and dated, the packet of the class on the
    // channel dated, fill(record, packet) for the handler's fields, then the packet written.
    template <class T_record, class T_packet, class T_fill>
    bool F_onCounted(const std::uint8_t* frame, bool& handled, std::uint16_t channelId,
                     std::uint64_t position, E_opening opening, T_fill fill);

    // A UTC synchronisation dated on "UTC" (internal date, INS time tag in ticks, UTC fields as
    // received): completes a missing century or date, feeds the drift estimate, writes the UTC
    // and system-time packets and fixes the UTC origin at the first dated one. A corrupt time of
    // the day gives no drift: the packets are still written, the system time with drifts and status 0.
    void P_onUtcSynchronization(std::int64_t date, std::int64_t insTime, std::uint16_t year,
                                std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                                std::uint16_t minute, float second, double imuFrequency);
    // The calendar date of an internal date; invalid while the UTC origin is not known.
    Tools_DateTime::CDateTime F_getCalendarDate(std::int64_t date) const;

  private:
    // Closes and destroys the data file and clears every channel reference.
    void P_dropDataFile();
    // Writes the queued frames while the required information is complete.
    bool F_dispatchQueued();
    // A frame to its handler, unless a break waits: then the frames that are not IMU telegrams wait
    // with it.
    bool F_parseFrame(const std::uint8_t* frame, std::size_t length, std::uint64_t position);
    // The waiting break was one damaged date: it is left out and the frames after it are decoded.
    bool F_dropBreak();
    // The waiting break starts a new segment: it and the frames after it (frame, when given, last)
    // are decoded anew in that segment.
    void P_startSegmentAtBreak(const std::uint8_t* frame, std::size_t length, std::uint64_t position);
    // The clock and the drift decision of the segment, at its first dispatch.
    void P_prepareSegment();
    // The IMU packet of a dated frame, with the status packet of the kinds that carry one.
    struct _S_imuValues
    {
        std::int64_t timeTag = 0;
        std::uint16_t counter = 0;
        std::uint8_t dataType = 0;
        float sensors[6] = {};
        std::uint32_t sensorStatus = 0;
        bool withStatus = false;
        std::uint32_t algoStatus1 = 0;
        std::uint32_t algoStatus2 = 0;
    };
    bool F_writeImu(const std::uint8_t* frame, std::size_t size, const _S_imuValues& values,
                    std::uint64_t position);
    // The time tag of a 100-microsecond count, shifted by 5 ms when shift says so.
    std::int64_t F_countTimeTag(std::uint32_t count, bool shift) const;
    // Whether the 5 ms shift applies to the IMU kinds that allow it.
    bool F_isImuShiftEnabled() const;
    struct _S_navigation
    {
        std::int64_t timeTag = 0;
        std::uint32_t algoStatus[6] = {};
        std::int32_t heading = 0;
        std::int32_t roll = 0;
        std::int32_t pitch = 0;
        double latitude = 0.0;
        double longitude = 0.0;
        float altitude = 0.0f;
        float speeds[3] = {};
        float motion[3] = {};
    };
    bool F_writeNavigation(const _S_navigation& values, std::uint64_t position);
    // A UTC telegram: the split of the UTC seconds of the day and the synchronisation.
    bool F_writeUtc(std::int64_t timeTag, double utcSeconds, std::uint16_t year, std::uint16_t month,
                    std::uint16_t day, std::uint64_t position);
    // The time tag of float seconds, reduced by the latency first when correct says so (a day
    // added once when that makes it negative); false for seconds that are no time tag.
    bool F_secondsTimeTag(float seconds, float latency, bool correct, std::int64_t& timeTag) const;
    bool F_isGenerationIII() const;
    // The aiding telegrams as their packets take them; dated false: the time tag could not be had.
    struct _S_dvl
    {
        bool bottomTrack = true;
        int version = 0x10;
        std::uint8_t dvlId = 1;
        bool dated = true;
        std::int64_t timeTag = 0;
        float latency = 0.0f;
        std::uint8_t rejection = 0;
        float speeds[3] = {};
        float soundVelocities[2] = {};
        float altitude = 0.0f;
        float speedSds[3] = {};
    };
    bool F_writeDvl(const _S_dvl& values, std::uint64_t position);
    struct _S_gps
    {
        bool dated = true;
        std::int64_t timeTag = 0;
        float latency = 0.0f;
        std::uint8_t rejection = 0;
        std::uint8_t gpsMode = 0;
        double latitude = 0.0;
        double longitude = 0.0;
        float altitude = 0.0f;
        float sds[3] = {};
        float covariance = 0.0f;
        float geoidalSeparation = 9999.0f;
    };
    bool F_writeGps(const _S_gps& values, std::uint8_t frameId, std::uint64_t position);
    bool F_writeDepth(bool dated, std::int64_t timeTag, float latency, std::uint8_t rejection,
                      std::uint8_t status, float depth, float depthSd, float pressure,
                      std::uint64_t position);
    struct _S_usbl
    {
        bool byBeacon = false;
        std::uint8_t beaconId = 1;
        bool dated = true;
        std::int64_t timeTag = 0;
        float latency = 0.0f;
        std::uint8_t rejection = 0;
        std::int32_t latitude = 0;
        std::int32_t longitude = 0;
        float depth = 0.0f;
        float northSd = 5.0f;
        float eastSd = 5.0f;
        float depthSd = 5.0f;
        float covariance = 0.0f;
    };
    bool F_writeUsbl(const _S_usbl& values, std::uint64_t position);
    struct _S_lbl
    {
        bool dated = true;
        std::int64_t timeTag = 0;
        float latency = 0.0f;
        std::uint8_t rejection = 0;
        std::uint16_t beaconId = 0;
        std::int32_t latitude = 0;
        std::int32_t longitude = 0;
        float altitude = 0.0f;
        float range = 0.0f;
        float rangeSd = 0.0f;
    };
    bool F_writeLbl(const _S_lbl& values, std::uint64_t position);
    bool F_writeEmLog(bool dated, std::int64_t timeTag, std::uint16_t channelId, float latency,
                      std::uint8_t rejection, float speed, float speedSd, std::uint64_t position);
    bool F_writeSynchro(std::uint16_t channelId, std::int64_t timeTag, std::uint32_t counter,
                        std::uint64_t position);
    // The synchro channel of an event id; false, after message 52 the first time, for another id.
    bool F_eventChannel(std::uint8_t eventId, std::uint16_t& channelId);
    // The INS time of the day of a UTC time of the day, by the last UTC synchronisation; false
    // before any.
    bool F_insTimeOfUtc(double utcSeconds, double& insSeconds) const;
    // Message 97 on the channel for the frame at the position.
    void P_reportBadTimestamp(std::uint16_t channelId, std::uint64_t position);
    void P_writeStartOfRecording();
    void P_rewriteStartOfRecording();
    // Flushes the buffers, writes the segment's last configurations and saves and renders its
    // configuration log; messages 95 or 96 when there is none.
    void P_closeConfigurationLog();
    // Appends one insConfiguration element to the segment's log (message 77 on failure).
    void P_writeConfiguration(const _S_insConfiguration& record);
    void P_writeConfigurations(const std::vector<_S_insConfiguration>& records);
    // The sensor elements of a configuration: its gps, dvl, depth, lbl, usbl, emLog, dmi, synchro and
    // gyroStabilizedMount children.
    void P_writeSensorElements(const Platform::CXmlElement& configuration, const _S_insConfiguration& record);
    // A fresh log for the segment (message 76 on failure).
    bool F_createConfigurationDocument();
    // Settles the UTC origin (message 90), records the segment and rewrites its first UTC packet.
    void P_finishSegment();

    std::unique_ptr<CTelegramRequiredInfoDetector> m_detector;
    double m_cycleSeconds = 86400.0;
    std::uint16_t m_segmentMaxMissed = 65535;
    bool m_driftDecided = false;
    std::uint32_t m_algoStatus[3] = {};
    bool m_statusPacketWritten = false;
    std::uint64_t m_startOfRecordingPosition = 0;
    bool m_configurationSeen = false;
    CInsConfigurationCycle m_configurationCycle;
    // The segment's configuration log; none after a failure until the next segment.
    std::unique_ptr<Platform::CXmlDocument> m_configurationDocument;
    // The log of the segment just closed, empty when none was saved.
    std::string m_closedConfXml;
    std::string m_closedConfHtml;
    std::vector<_S_outputSegment> m_segments;
    // The last UTC synchronisation: INS time and UTC seconds of the day; -1 before any.
    double m_lastUtcInsSeconds = -1.0;
    double m_lastUtcSeconds = -1.0;
    std::set<std::uint8_t> m_reportedEventIds;

    std::unique_ptr<Storage_Qdf::CQdfFile> m_dataFile;
    std::unique_ptr<CTelegramClock> m_clock;
    bool m_identified = false;
    // Input positions of the IMU telegrams whose values were withheld, not yet dated.
    std::set<std::uint64_t> m_withheld;
    // An IMU frame that broke the time line waits for the next IMU frame, with the telegrams that
    // come between: when that one goes on from the line before the break, the break was one damaged
    // date, left out; else a new segment starts with the waiting frame.
    struct _S_heldFrame
    {
        std::vector<std::uint8_t> bytes;
        std::uint64_t position = 0;
    };
    bool m_breakPending = false;
    int m_breakStatus = 0;
    _S_heldFrame m_breakFrame;
    std::vector<_S_heldFrame> m_heldAfterBreak;
    bool m_driftCompensation = false;
    // Its window is the settings' drift depth; a window of 0 is taken as 1.
    CInsClockDrift m_drift;
    bool m_centuryWarned = false;
    std::int64_t m_referenceDate = 0;
    Tools_DateTime::CDateTime m_utcOrigin;
    std::array<Storage_Qdf::CQdfChannel*, c_channelSlots> m_channels{};
    std::string m_dataFileName;
    std::string m_confXmlName;
    std::string m_confHtmlName;
    Tools_DateTime::CDateTime m_defaultDate;
    std::uint16_t m_maxMissed;
    std::int32_t m_cudMode;
    bool m_syntheticClock;
    bool m_imu5msOffset;
    std::uint16_t m_segmentCount = 1;
    std::array<bool, c_channelSlots> m_hasData{};
    bool m_packetDatesSet = false;
    std::int64_t m_firstPacketDate = 0;
    std::int64_t m_lastPacketDate = 0;
    std::map<std::string, std::uint16_t> m_lblCodes;
    std::set<std::uint16_t> m_usedLblIds;
};

} // namespace Application_PelkorDecode
