#pragma once

#include "engine/readers/reader.h"

namespace Application_Readers_Ins
{

// Speeds entered by hand (definition 21, version 1, or its layout).
class CReaderGenericSpeedSensor : public Application_Readers::CKindReader<CReaderGenericSpeedSensor>
{
  public:
    struct _S_speedData
    {
        float speed = 0.0F; // m/s
        float speedSd = 0.0F;
    };

    static std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> F_create(const Storage_Qdf::CQdfPacketDef& def);
    bool F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    // A speed within a vehicle's and a deviation of at least 0.
    bool F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    const _S_speedData& F_getData() const { return m_data; }

  private:
    _S_speedData m_data;
};

} // namespace Application_Readers_Ins
