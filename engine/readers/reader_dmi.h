#pragma once

#include "engine/readers/reader.h"

#include <cstdint>

namespace Application_Readers_Ins
{

// Odometer (DMI) measurements (definition 8, versions 2 to 4, or their layouts).
class CReaderDmi : public Application_Readers::CKindReader<CReaderDmi>
{
  public:
    struct _S_dmiData
    {
        std::int32_t operatingMode = 0;
        double measurement = 0.0;
        double measurementSd = 0.0;
    };

    static std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> F_create(const Storage_Qdf::CQdfPacketDef& def);
    // A version 4 packet with a zero sampling period gives no measurement: false, the record kept.
    bool F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    // A mode the filter knows, a sampling period above 0, a measurement and a deviation of at least
    // 0 that are numbers: a record of a zero period is left out, not the end of the odometer's data.
    bool F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    const _S_dmiData& F_getData() const { return m_data; }

  private:
    _S_dmiData m_data;
};

} // namespace Application_Readers_Ins
