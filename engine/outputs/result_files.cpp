/*
 * Plans which files a run writes, removes earlier results the run did not replace, and fills the
 * header and first UTC packet of a result. It also turns the backward pass's file into time order,
 * by walking the packets from the file's end through the sizes in their trails. The plan comes
 * first: its paths say where the passes, the reversal and the smoothing write, and its name list
 * drives the clean-up once the results are committed. Nothing is kept between calls; failures go
 * back as return values, except channel write failures, which are sent to the notifier.
 */
#include "engine/outputs/result_files.h"

#include "engine/shell/pelkor_ins_messages.h"
#include "platform/output_paths.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_records.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace Application_PelkorIns
{

namespace
{

// The first three are algorithm codes, the last a direction code. F_createOutputs passes the
// filter's own algorithm and direction straight to F_planResultFiles, so these values must match
// the filter's.
constexpr std::int32_t c_basic = 0;
constexpr std::int32_t c_optimized = 1;
constexpr std::int32_t c_gyrocompass = 2;
constexpr std::int32_t c_backward = 1;

// Puts the suffix before the last extension only: "run/a.b.qdf" with "-fw" becomes
// "run/a.b-fw.qdf". A name without extension gets it at the end.
std::string F_withSuffix(const std::string& path, const char* suffix)
{
    const std::filesystem::path p(path);
    std::filesystem::path result = p.parent_path() / p.stem();
    result += suffix;
    result += p.extension();
    return result.string();
}

// Copies definitions and channels of source into destination.
bool F_copyLayout(const Storage_Qdf::CQdfFile& source, Storage_Qdf::CQdfFile& destination)
{
    for (const Storage_Qdf::CQdfPacketDef* def : source.F_getPacketDefs())
    {
        Storage_Qdf::CQdfPacketDef* copy = destination.F_addPacketDef(def->F_getId(), def->F_getVersion());
        if (!copy)
            return false;
        for (std::uint16_t i = 0; i < def->F_getFieldCount(); ++i)
        {
            const Storage_Qdf::CQdfFieldDef* field = def->F_getFieldDef(i);
            const Storage_Qdf::_S_qdfFieldDefRecord& record = field->F_getRecord();
            if (!copy->F_addField(field->F_getName(),
                                  Storage_Qdf::F_getTextField(record.description, sizeof(record.description)),
                                  record.count, record.type, record.nature))
                return false;
        }
    }
    // A channel refers to its packet definition by id, so the definitions above are added first.
    for (const Storage_Qdf::CQdfChannel* channel : source.F_getChannels())
        if (!destination.F_addChannel(channel->F_getId(), channel->F_getName(), channel->F_getDescription(),
                                      channel->F_getPacketDefId()))
            return false;
    return true;
}

// Reads the packet at position (head, payload, trail) and appends it to destination.
bool F_copyPacketAt(Storage_Qdf::CQdfFile& source, std::uint64_t position, std::uint64_t limit,
                    std::vector<std::uint8_t>& payload, Storage_Qdf::CQdfFile& destination,
                    std::uint32_t& size)
{
    Storage_Qdf::_S_qdfPacketHead head;
    Storage_Qdf::_S_qdfPacketTrail trail;
    // Position must not exceed limit, as the difference is unsigned. The head's size is checked
    // against the room left before it sizes the buffer or the read.
    if (!source.F_setPosition(position) || !source.F_readPacketHead(head) || !head.F_isPlausible() ||
        head.size > limit - position)
        return false;
    // The buffer is shared by all calls of one copy and only grows, so it can be longer than the
    // current payload.
    if (payload.size() < head.F_getPayloadSize())
        payload.resize(head.F_getPayloadSize());
    if (!source.F_read(payload.data(), head.F_getPayloadSize()) || !source.F_readPacketTrail(trail) ||
        !trail.F_isPlausible() || trail.channelId != head.channelId || trail.size != head.size)
        return false;
    size = head.size;
    return destination.F_writePacket(head.channelId, payload.data(), head.F_getPayloadSize());
}

// The first packet keeps its place and the others follow from last to first: A B C D becomes A D C
// B. A file without packets fails; one with a single packet succeeds without entering the loop.
bool F_reverse(Storage_Qdf::CQdfFile& source, const std::string& destinationPath, std::uint32_t flushSeconds,
               const std::function<bool()>& stopRequested, const std::function<void(std::int32_t)>& progress,
               int& writeError)
{
    Storage_Qdf::_S_qdfHeader header;
    if (!source.F_readHeader(&header))
        return false;
    Storage_Qdf::CQdfFile destination(flushSeconds);
    if (!destination.F_open(destinationPath, 1))
        return false;
    bool copied = F_copyLayout(source, destination) && destination.F_writeHeader(header);

    std::vector<std::uint8_t> payload;
    const std::uint64_t end = source.F_getEndPosition();
    const std::uint64_t first = source.F_getDataStartPosition();
    std::uint32_t size = 0;
    copied =
        copied && first != 0 && first < end && F_copyPacketAt(source, first, end, payload, destination, size);
    // End of the packet already copied. The backward walk stops here, otherwise the first packet
    // would be written twice.
    const std::uint64_t floor = first + size;

    auto lastReport = std::chrono::steady_clock::now();
    std::uint64_t position = end;
    while (copied && position > floor)
    {
        Storage_Qdf::_S_qdfPacketTrail trail;
        // The distance to the floor is tested before the seek, and the trail's size before the
        // subtraction below, so that the walk cannot step into the first packet or wrap the
        // unsigned position.
        copied = position - floor >= Storage_Qdf::kQdfMinPacketSize &&
                 source.F_setPosition(position - Storage_Qdf::_S_qdfPacketTrail::kSize) &&
                 source.F_readPacketTrail(trail) && trail.F_isPlausible() && trail.size <= position - floor;
        if (!copied)
            break;
        const std::uint64_t start = position - trail.size;
        // The head's size must equal the trail's, so the packet fills exactly the stretch from
        // start to the old position.
        copied = F_copyPacketAt(source, start, position, payload, destination, size) && size == trail.size;
        position = start;

        const auto now = std::chrono::steady_clock::now();
        if (progress && now - lastReport >= std::chrono::milliseconds(500))
        {
            lastReport = now;
            // With end 1200, floor 1040 and position 1120 this gives 80 * 100 / 160 = 50 percent.
            // The divisor is not zero, since the loop is entered only when end lies above floor.
            progress(static_cast<std::int32_t>((end - position) * 100 / (end - floor)));
        }
        // A stop ends the copy like a failure; the caller tells them apart by asking for the stop
        // signal itself.
        if (copied && stopRequested && stopRequested())
            copied = false;
    }
    // Closed even after a failed copy, and before the error is read, so that a write refused only
    // at the close is reported too.
    const bool closed = destination.F_close();
    writeError = destination.F_getWriteError();
    return closed && copied;
}

} // namespace

// For "out.qdf", a basic run or a gyrocompass run writes just that name, the basic backward one by
// way of a temporary. An optimized run gives it to the smoothed file and, if intermediate
// trajectories are wanted, adds "out-fw.qdf" and "out-bw.qdf".
_S_resultFilePlan F_planResultFiles(const std::string& outputPath, std::int32_t algorithm,
                                    std::int32_t direction, bool intermediateTrajectory)
{
    _S_resultFilePlan plan;
    const std::string forwardName = F_withSuffix(outputPath, "-fw");
    const std::string backwardName = F_withSuffix(outputPath, "-bw");
    // All three names are listed whatever the algorithm, so that a basic run also clears the "-fw"
    // and "-bw" files of an earlier optimized one.
    plan.m_staleNames = {outputPath, forwardName, backwardName};
    if ((algorithm == c_basic && direction != c_backward) || algorithm == c_gyrocompass)
        plan.m_forwardPath = outputPath;
    if (algorithm == c_basic && direction == c_backward)
    {
        plan.m_backwardTemporary = true;
        plan.m_backwardDestination = outputPath;
    }
    if (algorithm == c_optimized)
    {
        if (intermediateTrajectory)
        {
            plan.m_forwardPath = forwardName;
            plan.m_backwardTemporary = true;
            plan.m_backwardDestination = backwardName;
        }
        plan.m_smoothingPath = outputPath;
    }
    return plan;
}

// Names are compared as plain text, so written must spell them as the plan does. Returns the names
// that could not be removed, for the caller's warnings.
std::vector<std::string> F_deleteStaleResults(const _S_resultFilePlan& plan,
                                              const std::vector<std::string>& written)
{
    std::vector<std::string> kept;
    for (const std::string& name : plan.m_staleNames)
    {
        if (std::find(written.begin(), written.end(), name) != written.end())
            continue;
        std::error_code error;
        // The link itself is examined, not its target, so a dangling link counts as an existing
        // result and is removed.
        if (!std::filesystem::exists(std::filesystem::symlink_status(name, error)))
            continue;
        // Directories are tested first because remove would delete an empty one.
        if (std::filesystem::is_directory(name, error) || !std::filesystem::remove(name, error) || error)
            kept.push_back(name);
    }
    return kept;
}

void P_fillResultHeader(Storage_Qdf::_S_qdfHeader& header, const std::string& description,
                        const std::string& version, const std::string& path,
                        const Tools_DateTime::CDateTime& created)
{
    header.P_setCreator(description, version, std::filesystem::path(path).filename().string());
    Tools_DateTime::_S_calendarFields fields;
    if (created.F_isValid() && created.F_getCalendarFields(fields))
        header.P_setCreationDate(fields.year, fields.month, fields.day, fields.hour, fields.minute,
                                 fields.second);
    else
        header.P_setInvalidCreationDate();
}

// The fields are known or unknown together: without a usable origin the year is 65535, the other
// whole-number fields 255 and the second -1.
bool F_writeFirstUtcPacket(Storage_Qdf::CQdfChannel& channel, const Tools_DateTime::CDateTime& origin)
{
    Storage_Qdf_Common::CQdfUtcPacketV3 packet(channel.F_getPacketDef());
    Tools_DateTime::_S_calendarFields fields;
    // 65535 marks an unknown year, so 65534 is the last one that can be written.
    const bool known = origin.F_isValid() && origin.F_getCalendarFields(fields) && fields.year <= 65534;
    const auto byte = [known](std::int32_t value) { return static_cast<std::uint8_t>(known ? value : 255); };
    // The ticks become a fraction: second 12 with half of TICKS_PER_SECOND gives 12.5.
    const float second =
        known ? static_cast<float>(fields.second + fields.subSecondTicks /
                                                       double(Tools_DateTime::CDateTime::TICKS_PER_SECOND))
              : -1.0f;
    const bool filled = packet.F_set<"utcYear">(static_cast<std::uint16_t>(known ? fields.year : 65535)) &&
                        packet.F_set<"utcMonth">(byte(fields.month)) &&
                        packet.F_set<"utcDay">(byte(fields.day)) &&
                        packet.F_set<"utcHour">(byte(fields.hour)) &&
                        packet.F_set<"utcMinute">(byte(fields.minute)) && packet.F_set<"utcSecond">(second);
    return filled && channel.F_writePacket(packet);
}

// Consumes its source: the file is removed whether the copy succeeded, failed or was stopped. Both
// callbacks run on the calling thread, which may be a worker beside the smoothing pass. A false
// result with a zero write error means that no write was refused, for instance because the source
// did not open.
bool F_reverseBackwardFile(const std::string& source, const std::string& destination,
                           std::uint32_t flushSeconds, const std::function<bool()>& stopRequested,
                           const std::function<void(std::int32_t)>& progress, int* writeError)
{
    bool reversed = false;
    int error = 0;
    {
        Storage_Qdf::CQdfFile file(flushSeconds);
        if (file.F_open(source, 0))
            reversed = F_reverse(file, destination, flushSeconds, stopRequested, progress, error);
        file.F_close();
    }
    if (writeError)
        *writeError = error;
    std::error_code removal;
    // A failed removal is ignored and leaves the result of the copy unchanged.
    std::filesystem::remove(source, removal);
    return reversed;
}

// The system's reason is told here because F_closeResultFiles stays silent about a file that had a
// write error before its close. The message names the final path, not the temporary one being
// written.
void P_reportChannelWriteFailure(Communication_Interface::IRizevarcessorNotification& notifier,
                                 const Storage_Qdf::CQdfChannel& channel)
{
    notifier.P_onMessage(E_error, F_formatMessage(MessageId::channelWriteFailed, {channel.F_getName()}));
    const Storage_Qdf::CQdfFile& file = channel.F_getFile();
    if (file.F_getWriteError() != 0)
        notifier.P_onMessage(E_error,
                             F_formatMessage(MessageId::resultWriteFailed,
                                             {Platform::CTemporaryFile::F_finalPathOf(file.F_getPath()),
                                              Platform::F_systemErrorText(file.F_getWriteError())}));
}

} // namespace Application_PelkorIns
