// What the run's inputs lost before it reads them: every channel read once through the QDF library's
// checked reading, whose damaged records the readers then leave out, and the aiding sensors whose
// channels hold nothing inside the processing period.
#include "engine/passes/pelkor_ins_worker_thread.h"

#include "engine/readers/reader_gps.h"
#include "engine/readers/reader_usbl.h"
#include "qdf/qdf_checked_channel_reader.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace Application_PelkorIns
{

namespace
{

// Records of the IMU channel between two polls of the stop event.
constexpr std::uint32_t c_recordsBetweenPolls = 65536;

std::string F_seconds(const Tools_DateTime::CDateTimeSpan& span)
{
    return Storage_Qdf::F_fileSecondsText(span.F_getTicks());
}

std::string F_pathOf(const Application_Readers::CReader& reader)
{
    const Business_Processing::CQdfDataSource* source = reader.F_getDataSource();
    const Business_Processing::CQdfDataFile* file = source ? source->F_getDataFile() : nullptr;
    return file ? file->F_getPath() : std::string();
}

// The records of a channel left out for a damaged value: their positions and the span of their dates
// (file ticks).
struct _S_damagedValues
{
    std::vector<std::uint64_t> positions;
    std::int64_t first = 0;
    std::int64_t last = 0;

    // A date before the file's origin (negative file ticks) stands for no processing time.
    static bool F_isBeforeOrigin(const Storage_Qdf::CQdfFixedSizePacket& packet)
    {
        Tools_DateTime::CDateTime date;
        return packet.F_getDate(date) &&
               date.F_getTicks() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    }

    void P_add(const Storage_Qdf::CQdfFixedSizePacket& packet, std::uint64_t position)
    {
        Tools_DateTime::CDateTime date;
        const std::int64_t ticks = packet.F_getDate(date) ? static_cast<std::int64_t>(date.F_getTicks()) : 0;
        if (positions.empty())
            first = ticks;
        last = ticks;
        positions.push_back(position);
    }
};

} // namespace

bool CPelkorInsWorkerThread::F_checkInputChannels()
{
    struct _S_checked
    {
        Application_Readers::CReader* reader;
        std::unique_ptr<Storage_Qdf::CQdfCheckedChannelReader> reading;
    };
    // By input file, in the order the run first reads them.
    std::vector<std::pair<std::string, std::vector<_S_checked>>> files;
    std::vector<std::uint8_t> payload;
    for (const auto& [text, reader] : m_usedSources)
    {
        Storage_Qdf::CQdfChannel* channel = reader->F_isBound() ? reader->F_getChannel() : nullptr;
        if (channel == nullptr || reader->F_isEngineFed())
            continue;
        Storage_Qdf::CQdfFile& file = channel->F_getFile();
        const std::uint64_t filePosition = file.F_getPosition();
        const std::uint32_t size = channel->F_getPacketDef().F_getTotalSize();
        auto reading = std::make_unique<Storage_Qdf::CQdfCheckedChannelReader>(*channel, size);
        // A sound packet may still hold a damaged value: that record is left out too.
        const std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> packet = reader->F_createPacket(*channel);
        _S_damagedValues damaged;
        _S_damagedValues beforeOrigin;
        payload.resize(size);
        if (reading->F_start())
        {
            std::uint32_t records = 0;
            std::uint64_t position = 0;
            while (reading->F_readNext(payload.data(), nullptr, &position) ==
                   Storage_Qdf::CQdfCheckedChannelReader::E_read::record)
            {
                if (packet && packet->F_getSize() <= size)
                {
                    std::copy_n(payload.data(), packet->F_getSize(), packet->F_getData());
                    // Out of time order only from the records after it, the first records' dates
                    // may lie before the origin: they are left out, not the run.
                    if (_S_damagedValues::F_isBeforeOrigin(*packet))
                        beforeOrigin.P_add(*packet, position);
                    else if (!reader->F_holdsSoundValues(*packet))
                        damaged.P_add(*packet, position);
                }
                if (++records % c_recordsBetweenPolls == 0 && F_isStopSignalled())
                    return false;
            }
        }
        std::vector<std::uint64_t> leftOut = reading->F_getLeftOutPositions();
        for (const _S_damagedValues* records : {&damaged, &beforeOrigin})
            leftOut.insert(leftOut.end(), records->positions.begin(), records->positions.end());
        std::sort(leftOut.begin(), leftOut.end());
        reader->P_setLeftOutPackets(std::move(leftOut));
        reader->F_goToFirst();
        file.F_setPosition(filePosition);
        const std::string path = F_pathOf(*reader);
        const Tools_DateTime::CDateTimeSpan& offset = reader->F_getTimeOffset();
        const std::int64_t shift = offset.F_isValid() ? offset.F_getTicks() : 0;
        const auto warn = [&](std::uint32_t id, const _S_damagedValues& records, const std::string& filled)
        {
            if (records.positions.empty())
                return;
            P_sendMessage(E_warning, id,
                          {path, channel->F_getName(),
                           std::to_string(records.positions.size()) +
                               (records.positions.size() == 1 ? " record" : " records"),
                           Storage_Qdf::F_fileSecondsText(records.first, shift),
                           Storage_Qdf::F_fileSecondsText(records.last, shift), filled});
            m_inputLost = true;
        };
        warn(MessageId::inputValuesDamaged, damaged,
             reader == m_imuReader.get() ? ", each filled as a missing IMU frame" : "");
        warn(MessageId::inputDatedBeforeOrigin, beforeOrigin, "");
        auto found =
            std::find_if(files.begin(), files.end(), [&](const auto& entry) { return entry.first == path; });
        if (found == files.end())
        {
            files.emplace_back(path, std::vector<_S_checked>());
            found = files.end() - 1;
        }
        found->second.push_back({reader, std::move(reading)});
    }

    const std::string imuPath = m_imuReader ? F_pathOf(*m_imuReader) : std::string();
    const std::string imuChannel =
        m_imuReader && m_imuReader->F_getChannel() ? m_imuReader->F_getChannel()->F_getName() : std::string();
    for (const auto& [path, checked] : files)
    {
        std::vector<Storage_Qdf::_S_qdfCheckedReading> readings;
        for (const _S_checked& entry : checked)
        {
            const Tools_DateTime::CDateTimeSpan& offset = entry.reader->F_getTimeOffset();
            readings.push_back({entry.reading.get(), offset.F_isValid() ? offset.F_getTicks() : 0});
        }
        for (const Storage_Qdf::_S_qdfLossWarning& warning : Storage_Qdf::F_describeLosses(path, readings))
        {
            // The IMU channel cut short has its own warning, which says where the processing ends.
            if (warning.kind == Storage_Qdf::E_qdfLossWarning::cutShort && path == imuPath &&
                warning.inserts.size() > 1 && warning.inserts[1] == imuChannel)
            {
                m_imuCutShort = true;
                continue;
            }
            P_sendMessage(E_warning, MessageId::inputLosses + static_cast<std::uint32_t>(warning.kind),
                          TMessageInserts(warning.inserts.begin(), warning.inserts.end()));
            m_inputLost = true;
        }
    }
    return true;
}

bool CPelkorInsWorkerThread::F_haveOutputsLeftOutInstants() const
{
    for (const auto& output : m_passOutputs)
        if (output->F_hasLeftOutInstants())
            return true;
    for (const auto& output : m_smoothingOutputs)
        if (output->F_hasLeftOutInstants())
            return true;
    return false;
}

void CPelkorInsWorkerThread::P_warnSensorsWithoutData(const Business_Processing::CProcessingTime& start,
                                                      const Business_Processing::CProcessingTime& end)
{
    if (!start.F_isUsable() || !end.F_isUsable())
        return;
    for (CJynAidingSensor* sensor : F_getAidingSensors())
    {
        Application_Readers::CReader& reader = sensor->F_getReader();
        if (reader.F_isEngineFed() || !reader.F_isBound())
            continue;
        Business_Processing::CProcessingTime first, last;
        reader.F_goToFirst();
        const bool hasFirst = reader.F_readNext(first) && first.F_isUsable();
        reader.F_goToLast();
        const bool hasLast = reader.F_readPrevious(last) && last.F_isUsable();
        reader.F_goToFirst();
        const bool any = hasFirst && hasLast;
        if (any && !(last < start) && !(end < first))
            continue;
        const bool position = dynamic_cast<const Application_Readers_Ins::CReaderGps*>(&reader) != nullptr ||
                              dynamic_cast<const Application_Readers_Ins::CReaderUsbl*>(&reader) != nullptr;
        const std::string one = position ? "fix" : "measurement";
        const std::string many = position ? "fixes" : "measurements";
        std::string label;
        sensor->P_getLabel(label);
        const std::string holds = any ? "holds " + many + " from " + F_seconds(first.F_getElapsedTime()) +
                                            " s to " + F_seconds(last.F_getElapsedTime()) + " s only"
                                      : "holds no " + one;
        P_sendMessage(E_warning, MessageId::sensorWithoutData,
                      {sensor->F_getSensor().F_getTypeName() + " '" + label + "'", one,
                       F_seconds(start.F_getElapsedTime()), F_seconds(end.F_getElapsedTime()),
                       reader.F_getChannel()->F_getName(), F_pathOf(reader), holds});
    }
}

} // namespace Application_PelkorIns
