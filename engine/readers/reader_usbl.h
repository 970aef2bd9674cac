#pragma once

#include "engine/readers/reader.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Application_Readers_Ins
{

// USBL transponder positions (definition 5, versions 1 and 2; definition 82, the USBL system's
// beacon positions; or their layouts). A channel of beacon positions, by its id or its layout,
// holds the positions of every beacon the system tracks: the reader then keeps only the packets
// of its transponder.
class CReaderUsbl : public Application_Readers::CKindReader<CReaderUsbl>
{
  public:
    static constexpr std::uint16_t c_noBeacon = 0xFFFF;

    struct _S_usblData
    {
        std::int32_t horizontalMode = 0;
        std::int32_t verticalMode = 0;
        double latitude = 0.0;  // degrees
        double longitude = 0.0; // degrees
        float depth = 0.0F;
        float latitudeSd = 0.0F;
        float longitudeSd = 0.0F;
        float depthSd = 0.0F;
        float northEastCovariance = 0.0F;
        std::uint16_t beaconId = c_noBeacon;
    };

    static std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> F_create(const Storage_Qdf::CQdfPacketDef& def);
    bool F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    // Modes the filter knows, a position on the globe within the oceans' depth, deviations of at
    // least 0 and a covariance that they bound.
    bool F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    // A beacon's positions are judged against that beacon's.
    _S_judgedRecord F_getJudgedRecord() const override
    {
        _S_judgedRecord record =
            F_judgedPosition(m_data.latitude, m_data.longitude, m_data.latitudeSd, m_data.longitudeSd);
        record.key = m_data.beaconId;
        return record;
    }
    bool F_readNext(Business_Processing::CProcessingTime& time) override;
    bool F_readPrevious(Business_Processing::CProcessingTime& time) override;
    // True on a channel of one transponder; on a channel of several, true once the transponder
    // is known and one of its packets can be read (which consumes that packet).
    bool F_isReadable() override;

    // The transponder to keep, from the sensor's code: decimal digits only. A code above 65535
    // names no transponder and is refused (false, setting unchanged); any other text leaves the
    // setting as it was and answers true.
    bool F_setTransponderCode(const std::string& code);
    void P_setTransponderCode(std::uint16_t code) { m_transponderCode = code; }
    const std::optional<std::uint16_t>& F_getTransponderCode() const { return m_transponderCode; }
    // The bound channel holds the positions of several beacons.
    bool F_isBeaconChannel() const;

    const _S_usblData& F_getData() const { return m_data; }

  private:
    bool F_readFiltered(bool forward, Business_Processing::CProcessingTime& time);

    _S_usblData m_data;
    std::optional<std::uint16_t> m_transponderCode;
};

} // namespace Application_Readers_Ins
