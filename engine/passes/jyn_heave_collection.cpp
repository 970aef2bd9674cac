/*
 * Replaces the heave values in packets already written with values interpolated from the heave
 * buffers. F_integrateHeave matches each target to the buffers of its slot and hands every channel
 * to F_collectHeave, which walks packets and buffer records side by side in a single forward
 * sweep. That sweep relies on both being in ascending time. A buffer can be played back only once,
 * so its slot is dropped as soon as a target has used it.
 */
#include "engine/passes/jyn_heave_collection.h"

#include "engine/shell/pelkor_ins_messages.h"
#include "qdf/qdf_vorna_packets.h"

#include <array>
#include <chrono>

namespace Application_PelkorIns
{

namespace
{

using Business_Processing::CProcessingTime;
using Storage_Qdf_Vorna::CQdfVornaHeavePacketV1;

constexpr std::uint32_t c_collectingHeave = 206;
constexpr std::uint32_t c_integratingRealTimeHeave = 232;
constexpr std::uint32_t c_heaveLeftAsWritten = 649;
constexpr std::int32_t c_basic = 0;
constexpr std::int32_t c_optimized = 1;
constexpr std::int32_t c_gyrocompass = 2;
constexpr auto c_progressInterval = std::chrono::milliseconds(500);

using TValues = std::array<float, 6>;

// Times are held as whole ticks, so the test for a record of exactly the packet's date needs no
// tolerance.
struct _S_entry
{
    std::int64_t ticks = 0;
    CJynHeaveBuffer::THeave values{};
};

// Stops at the first field that is refused, which can leave the packet in memory half changed; the
// caller then does not write it.
bool F_setValues(CQdfVornaHeavePacketV1& packet, const TValues& values)
{
    return packet.F_set<"heave">(values[0]) && packet.F_set<"surge">(values[1]) &&
           packet.F_set<"sway">(values[2]) && packet.F_set<"heaveSpeed">(values[3]) &&
           packet.F_set<"surgeSpeed">(values[4]) && packet.F_set<"swaySpeed">(values[5]);
}

// Keeps the first six of the seven doubles, narrowed to float in the order F_setValues expects;
// the seventh has no field in the packet.
TValues F_valuesOf(const CJynHeaveBuffer::THeave& heave)
{
    TValues values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(heave[i]);
    return values;
}

} // namespace

_S_heaveTarget F_heaveTargetOf(const CJynOutputFwBw& output)
{
    const Business_Processing_Ins::COutputParameters* parameters = output.F_getParameters();
    return {parameters ? parameters->F_getLabel() : std::string(), output.F_getHeaveSlot(),
            output.F_getHeaveChannel(), output.F_getRealTimeHeaveChannel()};
}

bool F_collectHeave(Storage_Qdf::CQdfChannel* channel, CJynHeaveBuffer& buffer, bool delayed,
                    const std::string& label, Communication_Interface::IRizevarcessorNotification& notifier)
{
    notifier.P_onProgress(0.0f);
    if (!channel)
        return true;
    notifier.P_onMessage(E_info,
                         F_formatMessage(delayed ? c_collectingHeave : c_integratingRealTimeHeave, {label}));

    Storage_Qdf::CQdfFile& file = channel->F_getFile();
    CQdfVornaHeavePacketV1 packet(channel->F_getPacketDef());
    // Reading and rewriting move the file's position, so the one found on entry is put back on
    // every way out after this.
    const std::uint64_t saved = file.F_getPosition();
    const std::uint64_t dataStart = file.F_getDataStartPosition();
    channel->P_setPosition(0);
    auto lastReport = std::chrono::steady_clock::now();

    _S_entry before;
    _S_entry after;
    bool haveBefore = false;
    bool haveAfter = false;
    bool exhausted = false;
    std::uint32_t leftAsWritten = 0;
    std::uint32_t countRead = 0;
    while (channel->F_readNextPacket(packet.F_getData(), packet.F_getSize(), countRead))
    {
        Tools_DateTime::CDateTimeSpan date;
        // A packet of another size, or without a valid date, stays as it is and uses up no buffer
        // record.
        bool rewrite = countRead == packet.F_getSize() && packet.F_getDate(date) && date.F_isValid();
        TValues values{};
        while (rewrite)
        {
            // A record is read only when the last one has been passed, so one pair of records can
            // serve several packets. Once the buffer has run out it is not asked again.
            if (!haveAfter && !exhausted)
            {
                CProcessingTime time;
                haveAfter = buffer.F_readNextRecord(time, after.values);
                after.ticks = time.F_getElapsedTime().F_getTicks();
                exhausted = !haveAfter;
            }
            if (exhausted)
            {
                // No delayed heave is known this late: the packet keeps what the pass wrote.
                ++leftAsWritten;
                rewrite = false;
                break;
            }
            const std::int64_t ticks = date.F_getTicks();
            // With records at 100 and 200 and a packet at 150, the first round moves 100 into
            // before, the second reads 200 and goes on to interpolate.
            if (after.ticks < ticks)
            {
                before = after;
                haveBefore = true;
                haveAfter = false;
                continue;
            }
            // Here after is at or past the packet. If before is not earlier than the packet, the
            // packet dates have gone back, and the packet is left alone because the sweep cannot
            // return.
            if (after.ticks == ticks)
                values = F_valuesOf(after.values);
            else if (!haveBefore)
                values = {};
            else if (before.ticks >= ticks)
                rewrite = false;
            else
            {
                // Both differences are positive here, so the fraction lies between 0 and 1: for
                // 100, 150 and 200 it is 0.5, and values 1 and 3 give 2. Subtracting as integers
                // first keeps the full tick precision.
                const double fraction = static_cast<double>(ticks - before.ticks) /
                                        static_cast<double>(after.ticks - before.ticks);
                for (std::size_t i = 0; i < values.size(); ++i)
                    values[i] = static_cast<float>(before.values[i] +
                                                   (after.values[i] - before.values[i]) * fraction);
            }
            break;
        }
        if (rewrite && (!F_setValues(packet, values) ||
                        !channel->F_rewritePacketPayload(packet.F_getData(), packet.F_getSize())))
        {
            // Back to the end all the same, so that later packets are not written over the data.
            file.F_setPosition(saved);
            return false;
        }

        const auto now = std::chrono::steady_clock::now();
        if (now - lastReport > c_progressInterval)
        {
            const std::uint64_t position = channel->F_getPosition();
            // The position on entry counts as the end of the data: from 1000 to 5000, position
            // 2000 gives 25 percent. The tests prevent a division by zero and an unsigned
            // difference that wraps.
            const float percent = saved > dataStart && position >= dataStart
                                      ? static_cast<float>(static_cast<double>(position - dataStart) * 100.0 /
                                                           static_cast<double>(saved - dataStart))
                                      : 0.0f;
            notifier.P_onProgress(percent);
            lastReport = now;
        }
    }
    if (leftAsWritten > 0)
        notifier.P_onMessage(E_info, F_formatMessage(c_heaveLeftAsWritten, {leftAsWritten, label}));
    return file.F_setPosition(saved);
}

bool F_integrateHeave(std::int32_t algorithm, const std::vector<_S_heaveTarget>& targets,
                      THeaveBufferMap& buffers, Communication_Interface::IRizevarcessorNotification& notifier)
{
    if (algorithm != c_basic && algorithm != c_optimized && algorithm != c_gyrocompass)
        return true;
    for (const _S_heaveTarget& target : targets)
    {
        const auto found = buffers.find(target.m_heaveSlot);
        if (found == buffers.end())
            continue;
        _S_heaveBuffers& slot = found->second;
        if (slot.m_delayed &&
            !F_collectHeave(target.m_heave, *slot.m_delayed, true, target.m_label, notifier))
            return false;
        if (algorithm == c_optimized && slot.m_realTime &&
            !F_collectHeave(target.m_realTimeHeave, *slot.m_realTime, false, target.m_label, notifier))
            return false;
        // Reached only when the channels succeeded; after a failure the entry stays in the map. A
        // later target with the same slot finds no entry and is passed over.
        buffers.erase(found);
    }
    return true;
}

} // namespace Application_PelkorIns
