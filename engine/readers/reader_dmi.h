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
    // A mode the filter knows, a sampling period from a microsecond to an hour, a deviation of at
    // least 0, and a measurement that is a speed some vehicle goes, at the metres a unit of it stands
    // for: a record of a zero period, or of a pulse count no odometer gives in its period (a count
    // of 2^31 in a second, a count over 1e-30 s), is left out, not the end of the odometer's data.
    bool F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    const _S_dmiData& F_getData() const { return m_data; }
    // The metres a pulse (or a unit of the distance) stands for: 1 + the job's scale factor.
    void P_setMetresPerUnit(double metres) { m_metresPerUnit = metres; }

  private:
    _S_dmiData m_data;
    double m_metresPerUnit = 1.0;
};

} // namespace Application_Readers_Ins
