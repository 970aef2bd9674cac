#pragma once

#include "engine/readers/reader.h"

#include <cstdint>

namespace Application_Readers_Ins
{

// Ranges to long-baseline beacons (definition 6, versions 1 and 2; definition 54, the Haldor
// family's ranges; or their layouts).
class CReaderRangeMeter : public Application_Readers::CKindReader<CReaderRangeMeter>
{
  public:
    struct _S_rangeData
    {
        float latency = 0.0F;
        std::int32_t operatingMode = 0;
        std::uint16_t beaconId = 0;
        double latitude = 0.0;  // degrees
        double longitude = 0.0; // degrees
        float depth = 0.0F;
        double range = 0.0;
        float rangeSd = 0.0F;
    };

    static std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> F_create(const Storage_Qdf::CQdfPacketDef& def);
    bool F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    // A mode the filter knows, a beacon on the globe, a range of at least 0 and its deviation, a
    // latency of at most an hour either way.
    bool F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    const _S_rangeData& F_getData() const { return m_data; }

  private:
    _S_rangeData m_data;
};

} // namespace Application_Readers_Ins
