#pragma once

#include "engine/readers/reader.h"

#include <cstdint>

namespace Application_Readers_Ins
{

// IMU records (definition 0, versions 2 and 3, or their layouts): frame counter, equipment
// (system) type, internal sensor frame (data type), angle and speed increments.
class CReaderImu : public Application_Readers::CReader
{
  public:
    struct _S_imuData
    {
        std::uint16_t frameCounter = 0;
        std::uint32_t systemType = 0;
        std::uint32_t dataType = 0;
        double fog[3] = {0.0, 0.0, 0.0}; // radians
        double acc[3] = {0.0, 0.0, 0.0}; // m/s
    };

    // The IMU channel is read forwards in batches (it is the engine's largest input by far).
    static constexpr std::uint32_t c_readAhead = 256;

    CReaderImu() { P_setReadAhead(c_readAhead); }

    bool F_isSupported(const Storage_Qdf::CQdfChannel& channel) const override;
    std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>
    F_createPacket(const Storage_Qdf::CQdfChannel& channel) const override;
    bool F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    // Every increment a number within what an IMU can measure in one sample at its slowest rate.
    bool F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& packet) override;

    const _S_imuData& F_getData() const { return m_data; }
    // The norms of the angle (rad) and speed (m/s) increments of the record decoded last.
    double F_getAngleNorm() const;
    double F_getSpeedNorm() const;
    // True unless the bound channel holds version 3 packets.
    bool F_isV2() const;

  private:
    _S_imuData m_data;
};

} // namespace Application_Readers_Ins
