#pragma once

#include "decoder/qdf_handler.h"
#include "foundation/date_time.h"
#include "qdf/qdf_file.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace Application_PelkorDecode
{

// The handler of the USBL family (telegram ids 100 to 149): one QDF data file with the ship's
// navigation at the interrogation and detection instants, the raw detections, the computed beacon
// positions and one UTC packet that ties the file's dates (ticks from the first instant) to UTC.
// Packets pass through re-ordering buffers of the settings' sizes. The configuration telegrams
// are accepted; their configuration log is not kept yet.
class CQdfUsblHandler : public CQdfHandler
{
  public:
    enum E_channel : std::uint16_t
    {
        c_navigation = 0,
        c_detection = 1,
        c_beaconPosition = 2,
        c_utc = 3,
    };

    CQdfUsblHandler(const TSettings& settings, const std::string& outputPath, TNotification& notifier,
                    CQdfReport& report);
    ~CQdfUsblHandler() override;

    // The navigation, detection and beacon-position channels exist.
    bool F_hasChannels() const
    {
        return m_channels[c_navigation] != nullptr && m_channels[c_detection] != nullptr &&
               m_channels[c_beaconPosition] != nullptr;
    }
    const std::string& F_getDataFileName() const { return m_dataFileName; }

    // Empties the buffers oldest first and adds the report entry of the data file.
    void P_close() override;

#define USBL_TELEGRAM(name)                                                                                  \
    bool F_on##name(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,                     \
                    std::uint32_t positionHigh) override;
    USBL_TELEGRAM(UsblSystemIdentificationV01)
    USBL_TELEGRAM(UsblSystemCharacteristicsV01)
    USBL_TELEGRAM(UsblBeaconCharacteristicsV02)
    USBL_TELEGRAM(UsblBeaconCharacteristicsV01)
    USBL_TELEGRAM(UsblAntennaCharacteristicsV01)
    USBL_TELEGRAM(UsblSystemInstallationV01)
    USBL_TELEGRAM(UsblSvpInterfaceV01)
    USBL_TELEGRAM(UsblDetectionV01)
    USBL_TELEGRAM(UsblBeaconPositionV01)
    USBL_TELEGRAM(UsblAnalogicConfigurationV01)
#undef USBL_TELEGRAM

  private:
    // A date-ordered buffer of one packet kind, newest first.
    struct _S_buffer
    {
        std::list<TPacket> packets;
        std::int64_t lastWritten = 0;
        bool lastWrittenValid = false;
        std::int64_t capacity = 0;
        std::uint32_t tooOldMessage = 0;
        bool dropsEqualDates = false;
        std::uint16_t channelId = 0;
    };

    bool F_createOutputFile();
    // The date of a (seconds, microseconds) pair; invalid for microseconds above 999999 or
    // seconds beyond the calendar.
    static Tools_DateTime::CDateTime F_dateOf(std::uint32_t seconds, std::uint32_t microseconds);
    // Sets the reference date from the telegram's first instant and writes the UTC packet; false,
    // after its message, when the telegram must be dropped.
    bool F_settleReference(const Tools_DateTime::CDateTime& first, std::uint64_t position);
    void P_widenDates(const Tools_DateTime::CDateTime& date);
    void P_buffer(_S_buffer& buffer, TPacket packet);
    void P_writeOldest(_S_buffer& buffer);

    std::unique_ptr<Storage_Qdf::CQdfFile> m_file;
    Storage_Qdf::CQdfChannel* m_channels[4] = {};
    std::string m_dataFileName;
    Tools_DateTime::CDateTime m_referenceDate;
    Tools_DateTime::CDateTime m_firstDate;
    Tools_DateTime::CDateTime m_lastDate;
    _S_buffer m_navigationBuffer;
    _S_buffer m_detectionBuffer;
    _S_buffer m_beaconPositionBuffer;
};

} // namespace Application_PelkorDecode
