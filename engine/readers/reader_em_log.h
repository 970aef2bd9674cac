#pragma once

#include "engine/readers/reader.h"

#include <cstdint>

namespace Application_Readers_Ins
{

// Electromagnetic log speeds (definition 2, versions 1 and 2, or their common layout).
class CReaderEmLog : public Application_Readers::CKindReader<CReaderEmLog>
{
  public:
    struct _S_emLogData
    {
        std::int32_t operatingMode = 0;
        float speed = 0.0F;
        float speedSd = 0.0F;
    };

    static std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> F_create(const Storage_Qdf::CQdfPacketDef& def);
    bool F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    // A mode the filter knows, a speed within a vehicle's, a deviation of at least 0.
    bool F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    _S_judgedRecord F_getJudgedRecord() const override
    {
        return {0, {{m_data.speed, m_data.speedSd}}, "m/s"};
    }
    const _S_emLogData& F_getData() const { return m_data; }

  private:
    _S_emLogData m_data;
};

} // namespace Application_Readers_Ins
