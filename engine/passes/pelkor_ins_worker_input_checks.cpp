// What the run's inputs lost before it reads them: every channel read once through the QDF library's
// checked reading, whose damaged records the readers then leave out, and the aiding sensors whose
// channels hold nothing inside the processing period.
#include "engine/passes/pelkor_ins_worker_thread.h"

#include "engine/readers/reader_gps.h"
#include "engine/readers/reader_usbl.h"
#include "qdf/qdf_checked_channel_reader.h"
#include "vorna/vorna.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// The first sound records of a channel, by which its first one is judged: the first and the two that
// follow it with its key.
struct _S_firstRecords
{
    static constexpr std::size_t s_count = 3;
    std::vector<std::uint64_t> positions;
    std::vector<double> seconds; // file time
    std::vector<Application_Readers::CReader::_S_judgedRecord> records;

    void P_add(Application_Readers::CReader& reader, const Storage_Qdf::CQdfFixedSizePacket& packet,
               std::uint64_t position)
    {
        if (positions.size() == s_count || !reader.F_decodePacket(packet))
            return;
        Application_Readers::CReader::_S_judgedRecord record = reader.F_getJudgedRecord();
        Tools_DateTime::CDateTime date;
        if (record.values.empty() || !packet.F_getDate(date) ||
            (!records.empty() &&
             (record.key != records.front().key || record.values.size() != records.front().values.size())))
            return;
        positions.push_back(position);
        seconds.push_back(static_cast<double>(date.F_getTicks()) / 1.0e7);
        records.push_back(std::move(record));
    }

    // Whether the first record lies farther from the next one than the vehicle can go (fastest, m/s, for
    // a position; largest acceleration, m/s², for a speed) in between, beyond ten times their
    // deviations, while the next one agrees so with the one after it: the largest such gap and the first
    // record's deviation there.
    bool F_isFirstDamaged(double fastest, double largestAcceleration, double& gap, double& sd) const
    {
        constexpr double deviations = 10.0;
        constexpr std::size_t needed = 3;
        if (positions.size() < needed)
            return false;
        const double dt01 = seconds[1] - seconds[0];
        const double dt12 = seconds[2] - seconds[1];
        if (!(dt01 > 0.0 && dt12 > 0.0))
            return false;
        const double rate = std::string(records[0].unit) == "m/s" ? largestAcceleration : fastest;
        bool damaged = false;
        gap = 0.0;
        for (std::size_t c = 0; c < records[0].values.size(); ++c)
        {
            const auto& [x0, s0] = records[0].values[c];
            const auto& [x1, s1] = records[1].values[c];
            const auto& [x2, s2] = records[2].values[c];
            const double off = std::fabs(x0 - x1);
            const bool followersAgree = std::fabs(x2 - x1) <= rate * dt12 + deviations * std::hypot(s1, s2);
            if (followersAgree && off > rate * dt01 + deviations * std::hypot(s0, s1) && off > gap)
            {
                damaged = true;
                gap = off;
                sd = s0;
            }
        }
        return damaged;
    }
};

// The shortest spacing of the IMU dates so far (ticks), taken where two spacings in a row agree (a
// damaged date makes two that do not): the IMU period is not known yet, and records beyond the
// saturation rates over half of it (every record before a spacing is known) are kept for the judgement
// over that period.
struct _S_imuSpacing
{
    std::int64_t shortest = std::numeric_limits<std::int64_t>::max();
    std::int64_t previous = 0;
    std::int64_t previousSpacing = 0;
    bool havePrevious = false;

    // Half the shortest spacing (s) once the record dated so is counted; 0 while none is known.
    double F_halfShortest(std::int64_t ticks)
    {
        const std::int64_t spacing = havePrevious ? ticks - previous : 0;
        if (spacing > 0 && 10 * std::llabs(spacing - previousSpacing) <= spacing)
            shortest = std::min(shortest, spacing);
        previousSpacing = spacing;
        previous = ticks;
        havePrevious = true;
        return shortest == std::numeric_limits<std::int64_t>::max()
                   ? 0.0
                   : 0.5 * static_cast<double>(shortest) / 1.0e7;
    }
};

// The filter's saturation rates of an IMU (rad/s, m/s²); none known, no IMU record is judged by them.
void P_getSaturationRates(double& angularRate, double& specificForce)
{
    if (VORNA_GetImuSaturationLimits(&angularRate, &specificForce) != VORNA_STATUS_OK)
        angularRate = specificForce = std::numeric_limits<double>::infinity();
}

} // namespace

bool CPelkorInsWorkerThread::F_checkInputChannels(int32_t systemType)
{
    // What the job's vehicles may do between two records: the system's, the most an aircraft does when
    // the job leaves the system to the equipment.
    const double fastest = F_fastestVehicle(systemType);
    const double largestAcceleration = F_largestAcceleration(systemType);
    struct _S_checked
    {
        Application_Readers::CReader* reader;
        std::unique_ptr<Storage_Qdf::CQdfCheckedChannelReader> reading;
    };
    // By input file, in the order the run first reads them.
    std::vector<std::pair<std::string, std::vector<_S_checked>>> files;
    std::vector<std::uint8_t> payload;
    double angularRate = 0.0;
    double specificForce = 0.0;
    P_getSaturationRates(angularRate, specificForce);
    m_imuSpikes.clear();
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
        _S_firstRecords first;
        const bool imu = reader == m_imuReader.get();
        _S_imuSpacing spacing;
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
                    {
                        damaged.P_add(*packet, position);
                        if (imu)
                            m_imuSpikes.push_back({position, damaged.last,
                                                   std::numeric_limits<double>::infinity(),
                                                   std::numeric_limits<double>::infinity()});
                    }
                    else if (!imu)
                        first.P_add(*reader, *packet, position);
                    else
                    {
                        Tools_DateTime::CDateTime date;
                        const std::int64_t ticks =
                            packet->F_getDate(date) ? static_cast<std::int64_t>(date.F_getTicks()) : 0;
                        const double seconds = spacing.F_halfShortest(ticks);
                        const double angle = m_imuReader->F_getAngleNorm();
                        const double speed = m_imuReader->F_getSpeedNorm();
                        if (angle > angularRate * seconds || speed > specificForce * seconds)
                            m_imuSpikes.push_back({position, ticks, angle, speed});
                    }
                }
                if (++records % c_recordsBetweenPolls == 0 && F_isStopSignalled())
                    return false;
            }
        }
        std::vector<std::uint64_t> leftOut = reading->F_getLeftOutPositions();
        for (const _S_damagedValues* records : {&damaged, &beforeOrigin})
            leftOut.insert(leftOut.end(), records->positions.begin(), records->positions.end());
        // A first record decides much (the start position, the alignment's first measurements): one that
        // the records after it belie is left out as damaged.
        double gap = 0.0;
        double firstSd = 0.0;
        if (first.F_isFirstDamaged(fastest, largestAcceleration, gap, firstSd))
        {
            leftOut.push_back(first.positions.front());
            P_warnFirstRecordDamaged(*reader, first.seconds.front(), gap, firstSd,
                                     first.records.front().unit);
        }
        std::sort(leftOut.begin(), leftOut.end());
        reader->P_setLeftOutPackets(std::move(leftOut));
        reader->F_goToFirst();
        file.F_setPosition(filePosition);
        const std::string path = F_pathOf(*reader);
        // The IMU's damaged values are warned once its period has judged its records.
        if (!imu)
            P_warnLeftOut(MessageId::inputValuesDamaged, *reader, damaged.positions.size(), damaged.first,
                          damaged.last, "");
        P_warnLeftOut(MessageId::inputDatedBeforeOrigin, *reader, beforeOrigin.positions.size(),
                      beforeOrigin.first, beforeOrigin.last, "");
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

void CPelkorInsWorkerThread::P_warnLeftOut(std::uint32_t id, const std::string& path,
                                           const std::string& channel, std::int64_t shift, std::size_t count,
                                           std::int64_t first, std::int64_t last, const std::string& filled)
{
    if (count == 0)
        return;
    P_sendMessage(E_warning, id,
                  {path, channel, std::to_string(count) + (count == 1 ? " record" : " records"),
                   Storage_Qdf::F_fileSecondsText(first, shift), Storage_Qdf::F_fileSecondsText(last, shift),
                   filled});
    m_inputLost = true;
}

void CPelkorInsWorkerThread::P_warnLeftOut(std::uint32_t id, const Application_Readers::CReader& reader,
                                           std::size_t count, std::int64_t first, std::int64_t last,
                                           const std::string& filled)
{
    if (reader.F_getChannel() == nullptr)
        return;
    const Tools_DateTime::CDateTimeSpan& offset = reader.F_getTimeOffset();
    P_warnLeftOut(id, F_pathOf(reader), reader.F_getChannel()->F_getName(),
                  offset.F_isValid() ? offset.F_getTicks() : 0, count, first, last, filled);
}

void CPelkorInsWorkerThread::P_warnFirstRecordDamaged(const Application_Readers::CReader& reader,
                                                      double seconds, double gap, double sd, const char* unit)
{
    const Tools_DateTime::CDateTimeSpan& offset = reader.F_getTimeOffset();
    const auto number = [unit](double value)
    {
        char text[48];
        std::snprintf(text, sizeof text, value >= 100.0 ? "%.0f %s" : "%.3g %s", value, unit);
        return std::string(text);
    };
    P_sendMessage(E_warning, MessageId::firstRecordDamaged,
                  {F_pathOf(reader), reader.F_getChannel()->F_getName(),
                   Storage_Qdf::F_fileSecondsText(static_cast<std::int64_t>(seconds * 1.0e7 + 0.5),
                                                  offset.F_isValid() ? offset.F_getTicks() : 0),
                   number(gap), number(sd)});
    m_inputLost = true;
}

void CPelkorInsWorkerThread::P_leaveOutImuSpikes(uint32_t frequency)
{
    if (!m_imuReader || frequency == 0)
        return;
    double angularRate = 0.0;
    double specificForce = 0.0;
    P_getSaturationRates(angularRate, specificForce);
    const double period = 1.0 / static_cast<double>(frequency);
    std::vector<std::uint64_t> leftOut = m_imuReader->F_getLeftOutPackets();
    const std::size_t alreadyLeftOut = leftOut.size();
    _S_damagedValues damaged;
    for (const _S_imuSpike& spike : m_imuSpikes)
    {
        // Like the filter's guard: the norms of the increments against the rates over the period.
        if (spike.angle <= angularRate * period && spike.speed <= specificForce * period)
            continue;
        damaged.positions.push_back(spike.position);
        if (damaged.positions.size() == 1)
            damaged.first = spike.ticks;
        damaged.last = spike.ticks;
        if (std::isfinite(spike.angle) && std::isfinite(spike.speed))
            leftOut.push_back(spike.position);
    }
    m_imuSpikes.clear();
    if (leftOut.size() > alreadyLeftOut)
    {
        std::sort(leftOut.begin(), leftOut.end());
        m_imuReader->P_setLeftOutPackets(std::move(leftOut));
        m_imuReader->F_goToFirst();
    }
    P_warnLeftOut(MessageId::inputValuesDamaged, *m_imuReader, damaged.positions.size(), damaged.first,
                  damaged.last, ", each filled as a missing IMU frame");
}

bool CPelkorInsWorkerThread::F_checkInputsUncut()
{
    for (const auto& [text, reader] : m_usedSources)
    {
        if (reader->F_isBound() && !reader->F_isEngineFed() && reader->F_isFileCut())
        {
            P_sendMessage(E_error, MessageId::dataAccessFailed, {reader->F_describeReadFailure()});
            return false;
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
