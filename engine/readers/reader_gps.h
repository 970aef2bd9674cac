#pragma once

#include "engine/readers/reader.h"

#include <cstdint>

namespace Application_Readers_Ins
{

// A GNSS position as the GPS adapter takes it.
struct _S_gpsData
{
    std::int32_t horizontalMode = 0;
    std::int32_t verticalMode = 0;
    std::uint8_t gnssMode = 0; // quality indicator
    double latitude = 0.0;     // degrees
    double longitude = 0.0;    // degrees
    float altitude = 0.0F;
    float latitudeSd = 0.0F;
    float longitudeSd = 0.0F;
    float altitudeSd = 0.0F;
    float northEastCovariance = 0.0F;
    float geoidalSeparation = 0.0F;
};

// GPS positions of a file (definition 3, versions 2 and 3, or their layouts).
class CReaderGps : public Application_Readers::CKindReader<CReaderGps>
{
  public:
    CReaderGps() = default;

    static std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> F_create(const Storage_Qdf::CQdfPacketDef& def);
    bool F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    // Modes the filter knows, a position on the globe below the satellites, deviations of at least 0
    // and a covariance that they bound.
    bool F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    _S_judgedRecord F_getJudgedRecord() const override
    {
        return F_judgedPosition(m_data.latitude, m_data.longitude, m_data.latitudeSd, m_data.longitudeSd);
    }
    static bool F_isSoundFix(const _S_gpsData& fix);
    virtual const _S_gpsData& F_getData() const { return m_data; }

  protected:
    CReaderGps(bool optional, bool engineFed) : CKindReader(optional, engineFed) {}

  private:
    _S_gpsData m_data;
};

} // namespace Application_Readers_Ins
