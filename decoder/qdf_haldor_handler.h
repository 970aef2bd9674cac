#pragma once

#include "decoder/qdf_handler.h"
#include "foundation/date_time.h"
#include "platform/xml_document.h"
#include "platform/xml_element.h"
#include "qdf/qdf_file.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Application_PelkorDecode
{

// The handler of the long-baseline acoustic family (telegram ids 50 to 99): one QDF data file of
// twelve channels dated from a reference date (the first UTC or dated telegram) with one UTC packet
// that ties date 0 to the calendar, and a configuration log that gets one snapshot of the stored
// configuration telegrams at each change and once at the end.
//
// Dated telegrams wait, as raw copies, until every beacon of the announced count is configured; they
// are replayed in arrival order then.
class CQdfHaldorHandler : public CQdfHandler
{
  public:
    enum E_channel : std::uint16_t
    {
        c_startRecurrence = 0,
        c_haldorPosition = 1,
        c_beaconPosition = 2,
        c_travelTime = 3,
        c_range = 4,
        c_distance = 5,
        c_externalPosition = 6,
        c_externalDepth = 7,
        c_externalSpeed = 8,
        c_tide = 9,
        c_soundVelocity = 10,
        c_utc = 11,
        c_channelCount = 12,
    };

    CQdfHaldorHandler(const TSettings& settings, const std::string& outputPath, TNotification& notifier,
                      CQdfReport& report, Platform::COutputFileSet* outputFiles = nullptr);
    ~CQdfHaldorHandler() override;

    // The channels the decoding cannot go without exist.
    bool F_hasChannels() const;
    const std::string& F_getDataFileName() const { return m_dataFileName; }
    std::size_t F_getPendingCount() const { return m_pending.size(); }
    bool F_isBeaconConfigurationComplete() const { return m_complete; }

    // Most telegrams kept waiting for the beacon configuration; beyond, the oldest is dropped.
    static constexpr std::size_t c_maxPending = 65536;

    // Writes the buffered packets, the last configuration snapshot, saves and renders the
    // configuration log and adds the report entry of the data file. Telegrams still waiting for
    // the beacon configuration are reported with their count.
    void P_close() override;

#define HALDOR_TELEGRAM(name)                                                                                \
    bool F_on##name(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,                     \
                    std::uint32_t positionHigh) override;
    HALDOR_TELEGRAM(HaldorUtcV01)
    HALDOR_TELEGRAM(HaldorStartOfRecurrenceV01)
    HALDOR_TELEGRAM(HaldorSlamPositionV01)
    HALDOR_TELEGRAM(HaldorTravelTimeV01)
    HALDOR_TELEGRAM(HaldorRangeV02)
    HALDOR_TELEGRAM(HaldorRangeV01)
    HALDOR_TELEGRAM(HaldorSvPressureV03)
    HALDOR_TELEGRAM(HaldorSvPressureV02)
    HALDOR_TELEGRAM(HaldorSvPressureV01)
    HALDOR_TELEGRAM(HaldorPositionV01)
    HALDOR_TELEGRAM(HaldorDepthV01)
    HALDOR_TELEGRAM(HaldorSpeedV01)
    HALDOR_TELEGRAM(HaldorSvpLayerV01)
    HALDOR_TELEGRAM(HaldorBeaconConfigurationV02)
    HALDOR_TELEGRAM(HaldorBeaconConfigurationV01)
    HALDOR_TELEGRAM(HaldorSystemConfigurationV02)
    HALDOR_TELEGRAM(HaldorSystemConfigurationV01)
    HALDOR_TELEGRAM(HaldorInitialPositionV02)
    HALDOR_TELEGRAM(HaldorInitialPositionV01)
    HALDOR_TELEGRAM(HaldorInitialSpeedV01)
    HALDOR_TELEGRAM(HaldorInitialAccelerationV01)
    HALDOR_TELEGRAM(HaldorBeaconNetworkGeometryV01)
    HALDOR_TELEGRAM(HaldorAcousticChannelConfV01)
    HALDOR_TELEGRAM(HaldorVersionV06)
    HALDOR_TELEGRAM(HaldorVersionV05)
    HALDOR_TELEGRAM(HaldorVersionV04)
    HALDOR_TELEGRAM(HaldorVersionV03)
    HALDOR_TELEGRAM(HaldorVersionV02)
    HALDOR_TELEGRAM(HaldorVersionV01)
    HALDOR_TELEGRAM(HaldorTrackingV01)
    HALDOR_TELEGRAM(HaldorTideCompensationConfigurationV01)
    HALDOR_TELEGRAM(HaldorTidePredictionConfigurationV01)
    HALDOR_TELEGRAM(HaldorTidePredictionV01)
    HALDOR_TELEGRAM(HaldorTideV01)
#undef HALDOR_TELEGRAM

  private:
    // A stored configuration telegram, header and checksum included; empty while not received.
    using TRecord = std::vector<std::uint8_t>;

    struct _S_pending
    {
        TRecord bytes;
        std::uint64_t position = 0;
    };

    bool F_createOutputFile();
    // The clock date of a (seconds, microseconds) pair; invalid for microseconds above 999999.
    static Tools_DateTime::CDateTime F_dateOf(std::uint32_t seconds, std::uint32_t microseconds);
    bool F_establishReferenceDate(std::uint32_t seconds, std::uint32_t microseconds, std::uint64_t position);
    bool F_writeUtcPacket();
    // The dating steps of a dated telegram of length bytes. True with the packet date and the clock
    // date when the telegram is to be converted now; false when it was dropped (with its message) or
    // kept pending (only when mayWait).
    bool F_dateTelegram(const std::uint8_t* frame, std::size_t length, std::uint32_t seconds,
                        std::uint32_t microseconds, std::uint64_t position, bool mayWait,
                        Tools_DateTime::CDateTimeSpan& span, Tools_DateTime::CDateTime& date);
    void P_markConfigurationStart(const Tools_DateTime::CDateTime& date);
    // What the dated telegrams share: the record decoded and dated (a telegram that is not to be
    // converted now is left there), then body(record, span), the handler's own packets, and the
    // start of the configuration marked at its date unless body answers false.
    template <class T_record, class T_body>
    bool F_onDated(const std::uint8_t* frame, bool& handled, std::uint64_t position, bool mayWait,
                   T_body body);
    // The packet of the class on the channel, its date the span and its other fields set by fill;
    // nothing without the channel.
    template <class T_packet, class T_fill>
    void P_writeOn(E_channel channel, const Tools_DateTime::CDateTimeSpan& span, T_fill fill);
    void P_extendDateRange(const Tools_DateTime::CDateTime& date);
    void P_releasePendingTelegrams();
    void P_flushBeaconPackets();
    void P_writeDirect(E_channel channel, const Storage_Qdf::CQdfPacket& packet);
    void P_writeBuffered(E_channel channel, TPacket packet);
    Storage_Qdf::CQdfChannel* F_channel(E_channel channel) const
    {
        return m_channels[channel];
    }

    // The record replaces the stored one; a different stored one closes the snapshot first.
    void P_storeRecord(TRecord& slot, TRecord record);
    // The record goes to the table of count entries at index (both checked before).
    void P_storeInTable(std::vector<TRecord>& table, std::size_t index, std::size_t count, TRecord record);
    void P_storeBeaconConfiguration(TRecord record, std::uint64_t position);

    // The configuration log.
    void P_writeConfiguration();
    void P_writeHaldor(const Platform::CXmlElement& haldor);
    void P_writeBeacons(const Platform::CXmlElement& haldor);
    void P_writeAcousticChannel(const TRecord& record, const Platform::CXmlElement& haldor);
    void P_writeSoundVelocityProfile(const Platform::CXmlElement& configuration);
    void P_writeTide(const Platform::CXmlElement& configuration);
    void P_saveConfiguration();

    std::unique_ptr<Storage_Qdf::CQdfFile> m_file;
    Storage_Qdf::CQdfChannel* m_channels[c_channelCount] = {};
    std::string m_dataFileName;
    std::unique_ptr<Platform::CXmlDocument> m_document;

    Tools_DateTime::CDateTime m_referenceDate;
    Tools_DateTime::CDateTime m_configurationStart;
    Tools_DateTime::CDateTime m_firstDate;
    Tools_DateTime::CDateTime m_lastDate;

    std::vector<TRecord> m_svpLayers;
    std::vector<TRecord> m_beacons;
    TRecord m_system;
    std::map<std::uint8_t, TRecord> m_initialPositions;
    TRecord m_initialSpeed;
    TRecord m_initialAcceleration;
    TRecord m_acousticChannels[2];
    TRecord m_version;
    TRecord m_tideCompensation;
    TRecord m_tidePredictionConfiguration;
    std::vector<TRecord> m_tidePredictions;

    std::vector<bool> m_configuredBeacons;
    bool m_complete = false;
    std::list<_S_pending> m_pending;
    // Waiting telegrams dropped, oldest first, beyond c_maxPending; reported at the end.
    std::uint64_t m_droppedPending = 0;
    std::map<std::pair<std::uint16_t, std::uint16_t>, std::uint16_t> m_distanceIds;
    bool m_warnedSvPressure1 = false;
    bool m_warnedSvPressure2 = false;
};

} // namespace Application_PelkorDecode
