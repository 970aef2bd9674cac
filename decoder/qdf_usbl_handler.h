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
#include <vector>

namespace Application_PelkorDecode
{

// Appends to parent a "version" element of that component, its text the four bytes of the version,
// most significant first, as "a.b.c.d".
void P_appendUsblVersionElement(std::uint32_t version, const Platform::CXmlElement& parent,
                                const std::string& component);

// The handler of the USBL family (telegram ids 100 to 149): one QDF data file with the ship's
// navigation at the interrogation and detection instants, the raw detections, the computed beacon
// positions and one UTC packet that ties the file's dates (ticks from the first instant) to UTC.
// Packets pass through re-ordering buffers of the settings' sizes. The last configuration telegrams
// are kept; each change of them, and the end, adds a usblConfiguration snapshot to the
// configuration log saved beside the data file.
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
                    CQdfReport& report, Platform::COutputFileSet* outputFiles = nullptr);
    ~CQdfUsblHandler() override;

    // The navigation, detection and beacon-position channels exist.
    bool F_hasChannels() const
    {
        return m_channels[c_navigation] != nullptr && m_channels[c_detection] != nullptr &&
               m_channels[c_beaconPosition] != nullptr;
    }
    const std::string& F_getDataFileName() const { return m_dataFileName; }

    // Empties the buffers oldest first, writes the last configuration snapshot, saves and renders
    // the configuration log and adds the report entry of the data file.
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
    // A stored configuration telegram, header and checksum included; empty while not received.
    using TRecord = std::vector<std::uint8_t>;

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

    // The record replaces the stored one; a different stored one closes the snapshot first.
    void P_storeRecord(TRecord& slot, const std::uint8_t* frame, std::size_t size);
    // The record goes to the table of count entries at index (both checked before).
    void P_storeInTable(std::vector<TRecord>& table, std::size_t index, std::size_t count, TRecord record,
                        bool isBeacon);
    static bool F_sameBeaconCharacteristics(const TRecord& left, const TRecord& right);
    void P_startConfigurationPeriod(bool always);

    // The configuration log.
    void P_writeConfiguration();
    void P_writeUsbl(const Platform::CXmlElement& usbl);
    void P_writeBeacons(const Platform::CXmlElement& usbl);
    void P_writeSoundVelocityProfile(const Platform::CXmlElement& configuration);
    // The unique identifier of a beacon of that code name and beaconId, kept for the whole decoding.
    std::uint16_t F_uniqueId(const std::string& codeName, std::uint16_t beaconId);
    void P_saveConfiguration();

    std::unique_ptr<Storage_Qdf::CQdfFile> m_file;
    Storage_Qdf::CQdfChannel* m_channels[4] = {};
    std::string m_dataFileName;
    Tools_DateTime::CDateTime m_referenceDate;
    Tools_DateTime::CDateTime m_firstDate;
    Tools_DateTime::CDateTime m_lastDate;
    _S_buffer m_navigationBuffer;
    _S_buffer m_detectionBuffer;
    _S_buffer m_beaconPositionBuffer;

    std::unique_ptr<Platform::CXmlDocument> m_document;
    // Detection date of the latest Detection telegram that produced packets.
    Tools_DateTime::CDateTime m_currentDate;
    Tools_DateTime::CDateTime m_configurationDate;
    TRecord m_systemIdentification;
    TRecord m_systemCharacteristics;
    std::vector<TRecord> m_beacons;
    TRecord m_antenna;
    TRecord m_installation;
    std::vector<TRecord> m_svp;
    TRecord m_analogic;
    std::map<std::uint16_t, std::uint16_t> m_beaconIds;
    std::map<std::string, std::uint16_t> m_beaconNames;
    std::uint16_t m_nextUniqueId = 0;
};

} // namespace Application_PelkorDecode
