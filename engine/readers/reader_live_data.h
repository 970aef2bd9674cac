#pragma once

#include "engine/readers/reader.h"

#include <cstdint>

namespace Application_Readers_Ins
{

// The INS's real-time navigation (definition 10, versions 2 to 4, or their layouts): its ZUPT and
// altitude modes, from the first two algorithm status words.
class CReaderLiveData : public Application_Readers::CKindReader<CReaderLiveData>
{
  public:
    struct _S_liveData
    {
        std::int32_t zuptMode = 0;
        std::int32_t altitudeMode = 0;
    };

    static std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> F_create(const Storage_Qdf::CQdfPacketDef& def);
    bool F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    const _S_liveData& F_getData() const { return m_data; }

  private:
    _S_liveData m_data;
};

} // namespace Application_Readers_Ins
