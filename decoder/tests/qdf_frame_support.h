#pragma once

// Fixtures of the QDF generation frame: a small QDF output file with dated and undated channels,
// a file that stands for a full disk, packets made from a date and a value, and stand-in family
// handlers that record what reaches them.

#include "capturing_notifier.h"
#include "test_files.h"

#include "decoder/pelkor_decode_config_file.h"
#include "decoder/qdf_generator.h"
#include "decoder/qdf_handler.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace PelkorTest
{

using Application_PelkorDecode::CQdfHandler;
using Application_PelkorDecode::CQdfReport;

// A QDF file whose packet writes fail from a given one on, as on a disk that has filled up.
class CFullDiskQdfFile : public Storage_Qdf::CQdfFile
{
  public:
    // The first failing write (0: none fails).
    void P_failFromWrite(uint32_t write) { m_failFrom = write; }
    bool F_writePacket(std::uint16_t channelId, const void* payload, std::uint32_t size) override
    {
        ++m_writes;
        if (m_failFrom != 0 && m_writes >= m_failFrom)
            return false;
        return CQdfFile::F_writePacket(channelId, payload, size);
    }

  private:
    uint32_t m_failFrom = 0;
    uint32_t m_writes = 0;
};

// An output file with the channels "IMU" (1) and "GPS" (2) of packets (date, value) and
// "STATUS" (3) of packets (value, date), which carry no date for the checks.
class CQdfOutput
{
  public:
    static constexpr std::uint16_t c_imu = 1;
    static constexpr std::uint16_t c_gps = 2;
    static constexpr std::uint16_t c_status = 3;

    explicit CQdfOutput(const std::string& path) : m_path(path)
    {
        EXPECT_TRUE(m_file.F_open(path, 1));
        Storage_Qdf::CQdfPacketDef* dated = m_file.F_addPacketDef(10, 1);
        dated->F_addField("date", "packet date", 1, 8, 0);
        dated->F_addField("value", "a value", 1, 2, 0);
        Storage_Qdf::CQdfPacketDef* undated = m_file.F_addPacketDef(11, 1);
        undated->F_addField("value", "a value", 1, 2, 0);
        undated->F_addField("date", "packet date", 1, 8, 0);
        m_file.F_addChannel(c_imu, "IMU", "dated", 10);
        m_file.F_addChannel(c_gps, "GPS", "dated", 10);
        m_file.F_addChannel(c_status, "STATUS", "undated", 11);
        Storage_Qdf::_S_qdfHeader header;
        header.P_setCreator("frame test", "1.0", "out.qdf");
        EXPECT_TRUE(m_file.F_writeHeader(header));
    }

    CFullDiskQdfFile& F_file() { return m_file; }
    Storage_Qdf::CQdfChannel& F_channel(std::uint16_t id) { return *m_file.F_getChannel(id); }

    // A packet of the channel: on a dated channel (date, value), else (value, date).
    std::unique_ptr<Storage_Qdf::CQdfPacket> F_packet(std::uint16_t channel, int64_t date, uint32_t value)
    {
        const Storage_Qdf::CQdfPacketDef& definition = F_channel(channel).F_getPacketDef();
        auto packet = std::make_unique<Storage_Qdf::CQdfFixedSizePacket>(definition);
        const bool dated = channel != c_status;
        Storage_Qdf::P_putLe64(packet->F_getData() + (dated ? 0 : 4), static_cast<uint64_t>(date));
        Storage_Qdf::P_putLe32(packet->F_getData() + (dated ? 8 : 0), value);
        return packet;
    }

    // Closes the file and reads back the values of the channel in file order.
    std::vector<uint32_t> F_values(std::uint16_t channel)
    {
        if (m_file.F_isOpen())
        {
            EXPECT_TRUE(m_file.F_close());
        }
        Storage_Qdf::CQdfFile reader;
        std::vector<uint32_t> values;
        if (!reader.F_open(m_path, 0) || !reader.F_readHeader())
        {
            ADD_FAILURE() << "cannot read " << m_path;
            return values;
        }
        Storage_Qdf::CQdfChannel* read = reader.F_getChannel(channel);
        std::uint8_t payload[64];
        std::uint32_t count = 0;
        while (read != nullptr && read->F_readNextPacket(payload, sizeof payload, count))
            values.push_back(Storage_Qdf::F_getLe32(payload + (channel == c_status ? 0 : 8)));
        return values;
    }

  private:
    std::string m_path;
    CFullDiskQdfFile m_file;
};

// A packet too short to hold its date.
class CShortPacket : public Storage_Qdf::CQdfPacket
{
  public:
    std::uint8_t* F_getData() override { return m_bytes; }
    const std::uint8_t* F_getData() const override { return m_bytes; }
    std::uint32_t F_getSize() const override { return sizeof m_bytes; }

  private:
    std::uint8_t m_bytes[4] = {};
};

// A family handler that records each frame's id in the journal and, when it has an output, buffers
// one IMU packet per frame dated by the frame's position. Its close flushes and adds one report
// entry for its data file.
class CStandInHandler : public CQdfHandler
{
  public:
    CStandInHandler(TNotification& notifier, const std::string& outputPath, const TSettings& settings,
                    const std::string& kind, CQdfReport& report, std::vector<std::string>& journal,
                    CQdfOutput* output = nullptr)
        : CQdfHandler(notifier, outputPath, settings, kind, report), m_journal(journal), m_output(output)
    {
    }

    using CQdfHandler::P_closeDataFile;

    bool m_answer = true;

    bool F_parse(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                 std::uint32_t /*positionHigh*/) override
    {
        m_journal.push_back(F_getKind() + " " + std::to_string(frame[2]) + " " + std::to_string(length));
        if (m_output != nullptr)
        {
            TPacket packet = m_output->F_packet(CQdfOutput::c_imu, positionLow, positionLow);
            F_bufferPacket(m_output->F_channel(CQdfOutput::c_imu), packet);
        }
        return m_answer;
    }

    void P_close() override
    {
        m_journal.push_back(F_getKind() + " close");
        P_flushBufferedPackets();
        std::string data;
        std::string conf;
        std::string html;
        P_makeOutputFileNames(1, 0, data, conf, html);
        Tools_DateTime::CDateTime from;
        from.P_setDateTime(2019, 5, 14, 10, 0, 0);
        if (F_getKind() == "usbl")
            F_getReport().P_addUsbl(data, conf, from, from);
        else if (F_getKind() == "haldor")
            F_getReport().P_addHaldor(data, "", from, Tools_DateTime::CDateTime());
        else
            F_getReport().P_addIns(data, conf, from, from);
    }

  private:
    std::vector<std::string>& m_journal;
    CQdfOutput* m_output;
};

} // namespace PelkorTest
