/*
 * Builds a recording through one object: the constructor declares the channels and writes the
 * header, then F_write and F_writeRun add records. Setup failures gather in one flag that F_isOpen
 * reports. The destructor closes the file, so a test lets the writer go out of scope before it
 * reads the recording.
 */
#pragma once

// Writes small QDF files of IMU channels for the application's tests.
#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_ins_packets.h"
#include "qdf/qdf_layout_packet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace App_Test
{
constexpr int64_t c_ticksPerSecond = 10'000'000;

class CImuFileWriter
{
  public:
    struct SChannel
    {
        std::string name;
        uint16_t definition = 0;
    };

    // Declares the channels (IMU layout of version 3, under their definition ids) and writes the
    // header.
    explicit CImuFileWriter(const std::string& path, const std::vector<SChannel>& channels = {{"IMU", 0}})
    {
        m_open = m_file.F_open(path, 1);
        uint16_t id = 1;
        for (const SChannel& channel : channels)
        {
            // Channels may share a definition, which is added once: for IMU2 and IMU both under 5,
            // the second finds it present.
            if (m_file.F_getPacketDef(channel.definition) == nullptr)
                m_open = m_open && Storage_Qdf::F_addLayoutPacketDef(
                                       m_file, channel.definition, 3,
                                       Storage_Qdf_Ins::CQdfImuPacketV3::F_getFieldLayouts());
            // Ids follow the list order from 1, so the default channel of F_write is the first one
            // listed.
            m_open = m_open && m_file.F_addChannel(id++, channel.name, channel.name, channel.definition);
        }
        Storage_Qdf::_S_qdfHeader header;
        header.P_setCreator("gui app test", "1.0", "imu");
        header.P_setInvalidCreationDate();
        m_open = m_open && m_file.F_writeHeader(header);
    }
    ~CImuFileWriter() { m_file.F_close(); }

    bool F_isOpen() const { return m_open; }
    bool F_write(int64_t ticks, uint16_t counter, uint8_t systemType = 0, uint8_t dataType = 0,
                 uint16_t channel = 1)
    {
        Storage_Qdf_Ins::CQdfImuPacketV3 packet(m_file.F_getChannel(channel)->F_getPacketDef());
        return packet.F_setDate(Tools_DateTime::CDateTimeSpan(ticks)) &&
               packet.F_set<"frameCounter">(counter) && packet.F_set<"systemType">(systemType) &&
               packet.F_set<"dataType">(dataType) &&
               m_file.F_writePacket(channel, packet.F_getData(), packet.F_getSize());
    }
    // count records from firstTicks at rate hertz, the counter one step per record.
    bool F_writeRun(int64_t firstTicks, double rate, uint32_t count, uint8_t systemType = 0,
                    uint8_t dataType = 0)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            // Each time is rounded from the start of the run, so rounding errors do not add up: at
            // 107 Hz the first steps are 93458 and 186916 ticks.
            const auto ticks = firstTicks + static_cast<int64_t>(i * (c_ticksPerSecond / rate) + 0.5);
            // The counter wraps from 5999 to 0.
            if (!F_write(ticks, static_cast<uint16_t>(i % 6000), systemType, dataType))
                return false;
        }
        return true;
    }

  private:
    Storage_Qdf::CQdfFile m_file;
    bool m_open = false;
};
} // namespace App_Test
