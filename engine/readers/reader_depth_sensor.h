#pragma once

#include "engine/readers/reader.h"

#include <cstdint>

namespace Application_Readers_Ins
{

// Depths (definition 4, versions 1 to 3, or their layouts).
class CReaderDepthSensor : public Application_Readers::CKindReader<CReaderDepthSensor>
{
  public:
    struct _S_depthData
    {
        std::int32_t operatingMode = 0;
        float depth = 0.0F;
        float depthSd = 0.0F;
        float pressure = 0.0F;
        std::uint8_t status = 0; // which data the packet holds
    };

    static std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> F_create(const Storage_Qdf::CQdfPacketDef& def);
    bool F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    // A mode the filter knows, a depth within the oceans', a deviation of at least 0, a pressure.
    bool F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    _S_judgedRecord F_getJudgedRecord() const override { return {0, {{m_data.depth, m_data.depthSd}}, "m"}; }
    const _S_depthData& F_getData() const { return m_data; }

  private:
    _S_depthData m_data;
};

} // namespace Application_Readers_Ins
