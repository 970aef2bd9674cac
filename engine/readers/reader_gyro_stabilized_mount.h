#pragma once

#include "engine/readers/reader.h"

namespace Application_Readers_Ins
{

// Orientations of a gyro-stabilised platform (definition 16, version 1, or its layout).
class CReaderGyroStabilizedMount : public Application_Readers::CKindReader<CReaderGyroStabilizedMount>
{
  public:
    struct _S_mountData
    {
        float drift = 0.0F; // heading, degrees
        float roll = 0.0F;
        float pitch = 0.0F;
    };

    static std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> F_create(const Storage_Qdf::CQdfPacketDef& def);
    bool F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    // Three angles of at most a turn either way.
    bool F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    const _S_mountData& F_getData() const { return m_data; }

  private:
    _S_mountData m_data;
};

} // namespace Application_Readers_Ins
