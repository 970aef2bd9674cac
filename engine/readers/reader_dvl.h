/*
 * Declares the reader that keeps one decoded DVL record and offers it whole, or as speeds paired
 * with their deviations for judging. Both views show the packet decoded last, so a packet must be
 * decoded before either is asked for.
 */
#pragma once

#include "engine/readers/reader.h"

#include <cstdint>

namespace Application_Readers_Ins
{

// DVL speeds (definition 1, versions 1 and 2, or their common layout).
class CReaderDvl : public Application_Readers::CKindReader<CReaderDvl>
{
  public:
    struct _S_dvlData
    {
        std::int32_t operatingMode[3] = {0, 0, 0};
        float speed[3] = {0.0F, 0.0F, 0.0F};
        float sensorSoundVelocity = 0.0F;
        float externalSoundVelocity = 0.0F;
        float altitude = 0.0F;
        float speedSd[3] = {0.0F, 0.0F, 0.0F};
    };

    static std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> F_create(const Storage_Qdf::CQdfPacketDef& def);
    bool F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    // Modes the filter knows, speeds within a vehicle's, deviations of at least 0.
    bool F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    _S_judgedRecord F_getJudgedRecord() const override
    {
        _S_judgedRecord record{0, {}, "m/s"};
        // One pair per axis, in axis order; modes, sound velocities and altitude stay out of the
        // judged record.
        for (std::size_t axis = 0; axis < 3; ++axis)
            record.values.push_back({m_data.speed[axis], m_data.speedSd[axis]});
        return record;
    }
    // A reference to the member: the next decode changes what the caller sees through it.
    const _S_dvlData& F_getData() const { return m_data; }

  private:
    _S_dvlData m_data;
};

} // namespace Application_Readers_Ins
