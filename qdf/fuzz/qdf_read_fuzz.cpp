// Opens arbitrary bytes as a QDF file and reads it every way the library offers: header and
// tables, first packets, whole-file scans both ways, and each channel forwards, backwards, to its
// last packet and by index, in both builds. Nothing may crash, leak, hang or read past the data.

#include "qdf/qdf_channel.h"
#include "qdf/qdf_checked_channel_reader.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet_channel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using namespace Storage_Qdf;

namespace
{

constexpr int kMaxSteps = 2000;

void P_readChannel(CQdfChannel& channel, std::uint32_t seekIndex)
{
    std::vector<std::uint8_t> buffer(4096);
    std::uint32_t count = 0;
    for (int i = 0; i < kMaxSteps &&
                    channel.F_readNextPacket(buffer.data(), static_cast<std::uint32_t>(buffer.size()), count);
         ++i)
    {
    }
    for (int i = 0; i < kMaxSteps && channel.F_readPreviousPacket(
                                         buffer.data(), static_cast<std::uint32_t>(buffer.size()), count);
         ++i)
    {
    }
    channel.P_setPosition(channel.F_getFile().F_getEndPosition());
    for (int i = 0; i < kMaxSteps && channel.F_readPreviousPacket(
                                         buffer.data(), static_cast<std::uint32_t>(buffer.size()), count);
         ++i)
    {
    }
    _S_qdfPacketHead head;
    if (channel.F_readLastPacket(&head))
        channel.F_readNextPacket(buffer.data(), static_cast<std::uint32_t>(buffer.size()), count);
    channel.P_setPosition(0);
    channel.F_seekPacket(seekIndex);
    channel.F_seekPacket(head.index / 2);

    // Typed packets only for small layouts: the payload size comes from the file's definition.
    if (channel.F_getPacketDef().F_getTotalSize() <= 4096)
    {
        CQdfFixedSizePacketChannel reader(channel);
        if (auto packet = reader.F_createPacket())
        {
            channel.P_setPosition(0);
            for (int i = 0; i < kMaxSteps && reader.F_readNextPacket(*packet); ++i)
            {
                Tools_DateTime::CDateTime date;
                packet->F_getDate(date);
                double value = 0;
                packet->F_getFieldDouble(static_cast<std::uint16_t>(i), value);
            }
            // Batch reads of a few packets each, into a buffer of exactly that many.
            channel.P_setPosition(0);
            constexpr std::uint32_t kBatch = 5;
            std::vector<std::uint8_t> batch(std::size_t(kBatch) * packet->F_getSize());
            for (int i = 0; i < kMaxSteps / 10 && reader.F_readNextPackets(batch.data(), kBatch) == kBatch;
                 ++i)
            {
            }
        }
    }
}

void P_readFile(const std::string& path, E_qdfFileAccess access, std::uint32_t seekIndex)
{
    CQdfFile file(0, access);
    if (!file.F_open(path, 0))
        return;
    const bool header = file.F_readHeader();
    file.F_findFirstPacketOfChannels();

    _S_qdfPacketHead head;
    file.F_setPosition(file.F_getDataStartPosition());
    for (int i = 0; i < kMaxSteps && file.F_readNextPacket(head); ++i)
        file.F_setPosition(file.F_getPosition() + head.size);
    file.F_setPosition(file.F_getEndPosition());
    for (int i = 0; i < kMaxSteps && file.F_readPreviousPacket(head); ++i)
    {
    }
    if (!header)
        return;
    file.P_clearDamaged();
    int channels = 0;
    for (CQdfChannel* channel : file.F_getChannels())
    {
        if (++channels > 8)
            break;
        P_readChannel(*channel, seekIndex);
        // The checked reading of a fixed-size channel, with its look-ahead and its account of losses.
        const CQdfPacketDef& packetDef = channel->F_getPacketDef();
        if (packetDef.F_isFixedSize() && packetDef.F_getTotalSize() <= 4096)
        {
            CQdfCheckedChannelReader reader(*channel, packetDef.F_getTotalSize());
            std::vector<std::uint8_t> payload(packetDef.F_getTotalSize() + 1);
            if (reader.F_start())
                for (int i = 0; i < kMaxSteps &&
                                reader.F_readNext(payload.data()) == CQdfCheckedChannelReader::E_read::record;
                     ++i)
                {
                }
            for (const _S_qdfChannelLoss& loss : reader.F_getLosses())
                F_lostRecordsText(loss, -1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input lives in a memory file, opened by path like any QDF file.
    static const int handle = ::memfd_create("qdf-fuzz", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(handle);
    if (handle < 0 || ::ftruncate(handle, 0) != 0)
        return 0;
    if (size > 0 && ::pwrite(handle, data, size, 0) != static_cast<ssize_t>(size))
        return 0;
    const std::uint32_t seekIndex = size >= 4 ? data[size - 1] | (data[size - 2] << 8) : 1;
    P_readFile(path, E_qdfFileAccess::readWrite, seekIndex);
    P_readFile(path, E_qdfFileAccess::readOnly, seekIndex);
    return 0;
}
