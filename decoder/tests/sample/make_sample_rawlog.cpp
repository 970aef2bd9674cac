// Writes a QDF mission (IMU, UTC, GPS and INS_NAV channels, as the sample mission writes them) as
// the raw log the INS would have recorded:
//   make_sample_rawlog [--protect SETTINGS] [--imu KIND] MISSION.qdf OUTPUT.log
//
// Unprotected by default. With --protect, the IMU telegrams are enciphered as an INS with the
// decoder's own cipher (decoder/pelkor_cipher.h) does it, under the key of the decoder settings file
// SETTINGS (its value cipherKey of section ins), in runs of 3000 telegrams (15 s at 200 Hz), and the
// checksums are those of the enciphered telegrams. Internal key: the runs carry consecutive key
// fields, each run enciphered with the key word of the next run's field. External key (Imu2 0x20):
// each run names its key index, and the run's key block follows its first telegram.
//
// Every packet becomes one telegram, in the order of their dates: the IMU kind of --imu (Imu 0x10
// by default), Utc 0x13, OrvikNav 0x22 and Gps 0x15. The recording starts with the first IMU packet: packets
// before it are left out, and so is the UTC packet of its date, the start of recording, which the decoder
// writes itself. The INS's configuration cycle comes first and then once a minute: the equipment, generation
// II, synchronisation by time only, a maritime vehicle, every other parameter zero (no lever arms, no
// misalignment, the front-left-top mounting). The equipment is the IMU packets' system type, or VESKER (13)
// when they name none, since the decoder needs one. The INS clock runs on the UTC time of day, in
// 100-microsecond counts wrapping each day.
#include "decoder/imu_increments.h"
#include "decoder/pelkor_cipher.h"
#include "decoder/pelkor_decode_config_file.h"
#include "decoder/tests/pelkor_frame_builder.h"
#include "decoder/tests/sample/mission_packets.h"

#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_ins_packets.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace P = Communication_Protocol_Pelkor;
using PelkorTest::E_trailer;
using PelkorTest::T_bytes;

constexpr std::uint8_t c_defaultEquipment = 13;
constexpr std::uint8_t c_equipmentCount = 31;
constexpr std::int64_t c_ticksPerCount = 1000;                 // 100-ns ticks in one 100-us count
constexpr std::int64_t c_countsPerDay = 864000000;             // the INS clock's cycle
constexpr double c_radianPerDegree = 0.0174532925199433;       // as the decoder divides by it
constexpr double c_radianPerAngleStep = 1.4629180792671596e-9; // pi / 2^31
// The protected log's runs of IMU telegrams, and the key field of its first run.
constexpr std::size_t c_protectedRun = 3000;
constexpr std::uint16_t c_firstKeyField = 0x5A00;

// The IMU telegram the log is written with (--imu).
enum class E_imuKind
{
    imuV10,  // Imu 0x10, floats
    imu2V10, // Imu2 0x10, whole counts
    imu2V11, // Imu2 0x11, floats
    imu2V20, // Imu2 0x20, floats; protected with the external key
};

// Telegrams of one date in the order the INS sends them.
enum E_rank : std::uint8_t
{
    E_configuration,
    E_imu,
    E_keyBlock,
    E_navigation,
    E_gnss,
    E_utc,
};

struct _S_telegram
{
    std::int64_t date;
    E_rank rank;
    T_bytes frame;
};

class CRawLogWriter
{
  public:
    // cipher: the INS's cipher of a protected log, none for an unprotected one.
    CRawLogWriter(Storage_Qdf::CQdfFile& mission, const Application_PelkorDecode::CPelkorCipher* cipher,
                  E_imuKind kind)
        : m_mission(mission), m_cipher(cipher), m_kind(kind)
    {
    }

    // Answers an empty string or what failed.
    std::string F_write(const std::string& outputPath)
    {
        std::string failure = F_readClockOrigin();
        if (failure.empty())
            failure = F_readImu();
        if (failure.empty() && m_equipment == 0)
            failure = "the IMU channel has no packet";
        if (failure.empty())
            P_addConfigurationCycles();
        if (failure.empty())
            failure = F_readUtc();
        if (failure.empty())
            failure = F_readNavigation();
        if (failure.empty())
            failure = F_readGnss();
        if (!failure.empty())
            return failure;
        std::stable_sort(m_telegrams.begin(), m_telegrams.end(),
                         [](const _S_telegram& a, const _S_telegram& b)
                         { return a.date != b.date ? a.date < b.date : a.rank < b.rank; });
        return F_save(outputPath);
    }

    void P_printSummary(const std::string& outputPath) const
    {
        std::printf("raw log written to %s: %zu IMU, %zu UTC, %zu navigation and %zu GNSS telegrams, %zu "
                    "configuration cycles\n",
                    outputPath.c_str(), m_counts[E_imu], m_counts[E_utc], m_counts[E_navigation],
                    m_counts[E_gnss], m_counts[E_configuration]);
        std::printf("INS equipment code %u\n", static_cast<unsigned>(m_equipment));
        if (m_cipher != nullptr)
            std::printf("IMU telegrams protected (%s key) in %zu runs\n",
                        m_kind == E_imuKind::imu2V20 ? "external" : "internal",
                        (m_protectedCount + c_protectedRun - 1) / c_protectedRun);
        if (m_roundedDates != 0)
            std::printf("%zu dates were not whole 100-us counts and were rounded\n", m_roundedDates);
        if (m_beforeRecording != 0)
            std::printf(
                "%zu packets before the first IMU packet or at its date (the start of recording) were "
                "left out\n",
                m_beforeRecording);
    }

  private:
    // The INS clock runs on the UTC time of day: the first UTC packet gives the offset.
    std::string F_readClockOrigin()
    {
        bool found = false;
        std::string failure = PelkorSample::F_forEachPacket<Storage_Qdf_Common::CQdfUtcPacketV3>(
            m_mission, "UTC",
            [&](const Storage_Qdf_Common::CQdfUtcPacketV3& packet) -> std::string
            {
                if (found)
                    return {};
                found = true;
                std::int64_t date = 0;
                std::uint8_t hour = 0;
                std::uint8_t minute = 0;
                float second = 0.0f;
                F_getDate(packet, date);
                packet.F_get<"utcHour">(hour);
                packet.F_get<"utcMinute">(minute);
                packet.F_get<"utcSecond">(second);
                if (hour > 23 || minute > 59 || !(second >= 0.0f && second < 61.0f))
                    return "the first UTC packet holds no time of day";
                const std::int64_t timeOfDay = (hour * 3600 + minute * 60) * 10000000LL +
                                               std::llround(static_cast<double>(second) * 1e7);
                m_clockOffset = timeOfDay - date;
                return {};
            });
        if (failure.empty() && !found)
            failure = "the UTC channel has no packet";
        return failure;
    }

    std::string F_readImu()
    {
        return PelkorSample::F_forEachPacket<Storage_Qdf_Ins::CQdfImuPacketV3>(
            m_mission, "IMU",
            [&](const Storage_Qdf_Ins::CQdfImuPacketV3& packet)
            {
                const std::int64_t date = F_dateOf(packet);
                m_lastImuDate = std::max(m_lastImuDate, date);
                m_firstImuDate = std::min(m_firstImuDate, date);
                std::uint8_t systemType = 0;
                packet.F_get<"systemType">(systemType);
                if (m_equipment == 0)
                    m_equipment =
                        systemType >= 1 && systemType <= c_equipmentCount ? systemType : c_defaultEquipment;
                _S_imuSample sample;
                sample.timeTag = F_timeTag(date);
                packet.F_get<"frameCounter">(sample.counter);
                packet.F_get<"fog1">(sample.values[0]);
                packet.F_get<"fog2">(sample.values[1]);
                packet.F_get<"fog3">(sample.values[2]);
                packet.F_get<"acc1">(sample.values[3]);
                packet.F_get<"acc2">(sample.values[4]);
                packet.F_get<"acc3">(sample.values[5]);
                packet.F_get<"sensorStatus">(sample.sensorStatus);
                if (m_kind == E_imuKind::imu2V10)
                    P_countIncrements(sample);
                const std::size_t index = m_protectedCount++;
                const std::size_t run = index / c_protectedRun;
                const bool runStarts = index % c_protectedRun == 0;
                T_bytes frame = F_imuFrame(sample, run);
                if (m_cipher != nullptr && m_kind == E_imuKind::imu2V20)
                {
                    const std::array<std::uint32_t, 6> words = F_keyBlockWords(run);
                    m_cipher->P_encipher(frame.data(), frame.size(), words.data(), words.size());
                    PelkorTest::P_sealFrame(frame, E_trailer::unsignedSum);
                }
                else if (m_cipher != nullptr)
                {
                    const auto keyField = static_cast<std::uint16_t>(c_firstKeyField + run);
                    std::uint16_t nextKeyField = 0;
                    m_cipher->F_getNextKeyField(keyField, nextKeyField);
                    const std::uint32_t keyWord = m_cipher->F_deriveKeyWord(nextKeyField);
                    m_cipher->P_encipher(frame.data(), frame.size(), &keyWord, 1);
                    PelkorTest::P_sealFrame(frame, E_trailer::unsignedSum);
                }
                P_add(date, E_imu, std::move(frame));
                // The external-key INS sends the key block of a run in the clear once the run has
                // begun: the decoder holds the run's telegrams until it comes.
                if (m_cipher != nullptr && m_kind == E_imuKind::imu2V20 && runStarts)
                    P_add(date, E_keyBlock, F_keyBlockFrame(run));
                return std::string();
            });
    }

    struct _S_imuSample
    {
        std::uint32_t timeTag = 0;
        std::uint16_t counter = 0;
        float values[6] = {};
        std::int32_t counts[6] = {}; // of Imu2 0x10
        std::uint32_t sensorStatus = 0;
    };

    // The counts of Imu2 0x10 as the INS's counters give them: each the change of the whole count of
    // the sensor's total since the start, so that rounding leaves no drift over the mission.
    void P_countIncrements(_S_imuSample& sample)
    {
        for (std::size_t i = 0; i < 6; ++i)
        {
            m_totals[i] += static_cast<double>(sample.values[i]);
            const std::int64_t whole = std::llround(m_totals[i] / Application_PelkorDecode::F_unitOfCount(i));
            sample.counts[i] = static_cast<std::int32_t>(whole - m_wholeCounts[i]);
            m_wholeCounts[i] = whole;
        }
    }

    // The telegram of the log's IMU kind; run gives the key field (internal key) or the key index
    // (external key) of a protected log.
    T_bytes F_imuFrame(const _S_imuSample& sample, std::size_t run) const
    {
        const auto keyField = static_cast<std::uint16_t>(m_cipher != nullptr ? c_firstKeyField + run : 0);
        switch (m_kind)
        {
        case E_imuKind::imu2V10:
        {
            P::_S_insImu2V10 record;
            PelkorTest::P_setHeader(record, 0x11, 0x10);
            F_setCommon(record, sample, keyField);
            F_setSensors(record, sample.counts);
            return PelkorTest::F_buildFrame(record, E_trailer::unsignedSum);
        }
        case E_imuKind::imu2V11:
        {
            P::_S_insImu2V11 record;
            PelkorTest::P_setHeader(record, 0x11, 0x11);
            F_setCommon(record, sample, keyField);
            F_setSensors(record, sample.values);
            return PelkorTest::F_buildFrame(record, E_trailer::unsignedSum);
        }
        case E_imuKind::imu2V20:
        {
            P::_S_insImu2V20 record;
            PelkorTest::P_setHeader(record, 0x11, 0x20);
            record.date = sample.timeTag;
            record.counter = sample.counter;
            record.sensorStatus = sample.sensorStatus;
            record.keyIndex = static_cast<std::uint8_t>(m_cipher != nullptr ? run % 256 : 0);
            F_setSensors(record, sample.values);
            return PelkorTest::F_buildFrame(record, E_trailer::unsignedSum);
        }
        case E_imuKind::imuV10:
            break;
        }
        P::_S_insImuV10 record;
        PelkorTest::P_setHeader(record, 0x0C, 0x10);
        F_setCommon(record, sample, keyField);
        record.equipmentType = m_equipment;
        F_setSensors(record, sample.values);
        return PelkorTest::F_buildFrame(record, E_trailer::unsignedSum);
    }

    template <class T_record>
    static void F_setCommon(T_record& record, const _S_imuSample& sample, std::uint16_t keyField)
    {
        record.date = sample.timeTag;
        record.counter = sample.counter;
        record.key = keyField;
        record.sensorStatus = sample.sensorStatus;
    }

    // The six sensor values: the floats of the mission, or the counts of Imu2 0x10.
    template <class T_record, class T_value>
    static void F_setSensors(T_record& record, const T_value (&values)[6])
    {
        record.fog1 = values[0];
        record.fog2 = values[1];
        record.fog3 = values[2];
        record.acc1 = values[3];
        record.acc2 = values[4];
        record.acc3 = values[5];
    }

    // The six key words of a run of the external-key log, its key block carrying them.
    std::array<std::uint32_t, 6> F_keyBlockWords(std::size_t run) const
    {
        std::array<std::uint32_t, 6> words{};
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = m_cipher->F_deriveKeyWord(static_cast<std::uint16_t>(0x8000 + 8 * (run % 256) + i));
        return words;
    }

    T_bytes F_keyBlockFrame(std::size_t run) const
    {
        P::_S_insKeyBlockV10 record;
        PelkorTest::P_setHeader(record, 0x16, 0x10);
        record.keyIndex = static_cast<std::uint8_t>(run % 256);
        const std::array<std::uint32_t, 6> words = F_keyBlockWords(run);
        record.fog1Key = words[0];
        record.fog2Key = words[1];
        record.fog3Key = words[2];
        record.acc1Key = words[3];
        record.acc2Key = words[4];
        record.acc3Key = words[5];
        return PelkorTest::F_buildFrame(record, E_trailer::unsignedSum);
    }

    std::string F_readUtc()
    {
        return PelkorSample::F_forEachPacket<Storage_Qdf_Common::CQdfUtcPacketV3>(
            m_mission, "UTC",
            [&](const Storage_Qdf_Common::CQdfUtcPacketV3& packet) -> std::string
            {
                P::_S_insUtcV13 record;
                PelkorTest::P_setHeader(record, 0x05, 0x13);
                const std::int64_t date = F_dateOf(packet);
                record.date = F_timeTag(date);
                std::uint8_t hour = 0;
                std::uint8_t minute = 0;
                float second = 0.0f;
                packet.F_get<"utcYear">(record.utcYear);
                packet.F_get<"utcMonth">(record.utcMonth);
                packet.F_get<"utcDay">(record.utcDay);
                packet.F_get<"utcHour">(hour);
                packet.F_get<"utcMinute">(minute);
                packet.F_get<"utcSecond">(second);
                if (hour > 23 || minute > 59 || !(second >= 0.0f && second < 61.0f))
                    return "a UTC packet holds no time of day";
                record.utcTime = static_cast<std::uint32_t>((hour * 3600 + minute * 60) * 10000 +
                                                            std::llround(static_cast<double>(second) * 1e4));
                P_add(date, E_utc, PelkorTest::F_buildFrame(record, E_trailer::unsignedSum));
                return {};
            });
    }

    std::string F_readNavigation()
    {
        return PelkorSample::F_forEachPacket<Storage_Qdf_Ins::CQdfInsNavPacketV4>(
            m_mission, "INS_NAV",
            [&](const Storage_Qdf_Ins::CQdfInsNavPacketV4& packet)
            {
                P::_S_insOrvikNavV22 record;
                PelkorTest::P_setHeader(record, 0x12, 0x22);
                const std::int64_t date = F_dateOf(packet);
                record.date = F_timeTag(date);
                packet.F_get<"algoStatus1">(record.algoStatus1);
                packet.F_get<"algoStatus2">(record.algoStatus2);
                packet.F_get<"algoStatus3">(record.algoStatus3);
                packet.F_get<"algoStatus4">(record.algoStatus4);
                packet.F_get<"algoStatus5">(record.algoStatus5);
                packet.F_get<"algoStatus6">(record.algoStatus6);
                double latitude = 0.0;
                double longitude = 0.0;
                float heading = 0.0f;
                float roll = 0.0f;
                float pitch = 0.0f;
                packet.F_get<"latitude">(latitude);
                packet.F_get<"longitude">(longitude);
                packet.F_get<"heading">(heading);
                packet.F_get<"roll">(roll);
                packet.F_get<"pitch">(pitch);
                record.latitude = F_radians(latitude);
                record.longitude = F_radians(longitude);
                record.heading = static_cast<std::uint32_t>(F_exactAngleSteps(heading, true));
                record.roll = F_exactAngleSteps(roll, false);
                record.pitch = F_exactAngleSteps(pitch, false);
                packet.F_get<"altitude">(record.altitude);
                packet.F_get<"speedNorth">(record.speedNorth);
                packet.F_get<"speedEast">(record.speedEast);
                packet.F_get<"speedUp">(record.speedUp);
                packet.F_get<"heave">(record.heave);
                packet.F_get<"surge">(record.surge);
                packet.F_get<"sway">(record.sway);
                P_add(date, E_navigation, PelkorTest::F_buildFrame(record, E_trailer::unsignedSum));
                return std::string();
            });
    }

    std::string F_readGnss()
    {
        return PelkorSample::F_forEachPacket<Storage_Qdf_Ins::CQdfGpsPacketV3>(
            m_mission, "GPS_1",
            [&](const Storage_Qdf_Ins::CQdfGpsPacketV3& packet) -> std::string
            {
                P::_S_insGpsV15 record;
                PelkorTest::P_setHeader(record, 0x02, 0x15);
                const std::int64_t date = F_dateOf(packet);
                record.date = F_timeTag(date);
                std::uint8_t rejection = 0;
                double latitude = 0.0;
                double longitude = 0.0;
                packet.F_get<"rejection">(rejection);
                packet.F_get<"gpsMode">(record.gpsMode);
                packet.F_get<"latitude">(latitude);
                packet.F_get<"longitude">(longitude);
                record.latitude = F_radians(latitude);
                record.longitude = F_radians(longitude);
                packet.F_get<"altitude">(record.altitude);
                packet.F_get<"northingSd">(record.northSd);
                packet.F_get<"eastingSd">(record.eastSd);
                packet.F_get<"altitudeSd">(record.altitudeSd);
                packet.F_get<"northingEastingCv">(record.covXY);
                packet.F_get<"latency">(record.latency);
                packet.F_get<"geoidalSep">(record.geoidalSep);
                // The INS's rejection codes as the decoder maps them: 2 to 0, 0 to 5, 1 to 10.
                switch (rejection)
                {
                case 0:
                    record.rejection = 2;
                    break;
                case 5:
                    record.rejection = 0;
                    break;
                case 10:
                    record.rejection = 1;
                    break;
                default:
                    return "a GPS packet has the rejection " + std::to_string(rejection) +
                           ", which no INS code gives";
                }
                P_add(date, E_gnss, PelkorTest::F_buildFrame(record, E_trailer::unsignedSum));
                return {};
            });
    }

    template <class T_packet> static void F_getDate(const T_packet& packet, std::int64_t& date)
    {
        Tools_DateTime::CDateTimeSpan span;
        packet.F_getDate(span);
        date = span.F_getTicks();
    }

    template <class T_packet> static std::int64_t F_dateOf(const T_packet& packet)
    {
        std::int64_t date = 0;
        F_getDate(packet, date);
        return date;
    }

    // The INS clock's count of a date: the nearest 100-us count of the time of day.
    std::uint32_t F_timeTag(std::int64_t date)
    {
        const std::int64_t ticks = date + m_clockOffset;
        std::int64_t count = ticks >= 0 ? (ticks + c_ticksPerCount / 2) / c_ticksPerCount
                                        : -((-ticks + c_ticksPerCount / 2) / c_ticksPerCount);
        if (count * c_ticksPerCount != ticks)
            ++m_roundedDates;
        count %= c_countsPerDay;
        if (count < 0)
            count += c_countsPerDay;
        return static_cast<std::uint32_t>(count);
    }

    // Degrees as the radians that the decoder's division by the same factor turns back into these
    // very degrees: the product, moved by a few units of its last place where it does not.
    static double F_radians(double degrees)
    {
        double radians = degrees * c_radianPerDegree;
        for (int step = 0; step < 8 && radians / c_radianPerDegree != degrees; ++step)
            radians = std::nextafter(radians, radians / c_radianPerDegree < degrees ? INFINITY : -INFINITY);
        return radians;
    }

    // An angle in degrees as the INS's 32-bit angle (pi / 2^31 rad a step), wrapped to one turn.
    // The decoder's float of a 32-bit angle: degrees of the signed steps, the heading brought into
    // [0, 360) in float.
    static float F_decodedAngle(std::int32_t steps, bool heading)
    {
        float degrees =
            static_cast<float>(static_cast<double>(steps) * c_radianPerAngleStep / c_radianPerDegree);
        if (heading)
            while (degrees < 0.0f)
                degrees += 360.0f;
        return degrees;
    }

    // The 32-bit angle that the decoder turns back into these very degrees where one exists (the
    // steps are finer than a float's spacing beyond a thousandth of a degree), else the nearest.
    static std::int32_t F_exactAngleSteps(float degrees, bool heading)
    {
        const std::int32_t nearest = F_angleSteps(degrees);
        if (F_decodedAngle(nearest, heading) == degrees)
            return nearest;
        // A heading above 180 degrees is a negative angle that the decoder adds 360 to in float: look
        // among the floats next to degrees - 360 for one whose sum gives the heading back.
        float target = heading && degrees >= 180.0f ? degrees - 360.0f : degrees;
        for (int ulps = 0; ulps <= 8; ++ulps)
            for (const float direction : {INFINITY, -INFINITY})
            {
                float candidate = target;
                for (int i = 0; i < ulps; ++i)
                    candidate = std::nextafter(candidate, direction);
                const std::int32_t steps = F_angleSteps(candidate);
                if (F_decodedAngle(steps, heading) == degrees)
                    return steps;
            }
        return nearest;
    }

    static std::int32_t F_angleSteps(float degrees)
    {
        const double steps =
            std::round(static_cast<double>(degrees) * c_radianPerDegree / c_radianPerAngleStep);
        const auto wrapped = static_cast<std::int64_t>(std::fmod(steps, 4294967296.0));
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(wrapped & 0xFFFFFFFF));
    }

    // One cycle each minute from date 0 to the last increment.
    void P_addConfigurationCycles()
    {
        T_bytes cycle;
        for (std::uint8_t field = 0; field <= P::c_maxConfigurationField; ++field)
        {
            std::vector<std::uint8_t> value(P::F_getConfigurationValueSize(field) + 1, 0);
            value[0] = field;
            switch (field)
            {
            case 29: // generation II
                value[1] = 2;
                break;
            case 30: // equipment, then mechanics, gyro, accelerometer and saturation unknown
                value[1] = m_equipment;
                break;
            case 31:
                std::memcpy(&value[1], "SAMPLE", 6);
                break;
            case 32: // DSP, CINT and Algo versions 1.0
            case 33:
            case 34:
                value[1] = 1;
                break;
            case 40: // maritime
            case 42: // time only
                value[1] = 1;
                break;
            default:
                break;
            }
            PelkorTest::P_append(cycle, PelkorTest::F_buildFrame(0x14, 0x10, value, E_trailer::unsignedSum));
        }
        constexpr std::int64_t c_minute = 600000000;
        for (std::int64_t date = 0; date <= m_lastImuDate; date += c_minute)
            P_add(date, E_configuration, cycle);
    }

    void P_add(std::int64_t date, E_rank rank, T_bytes frame)
    {
        // The INS's recording, and the decoder's time line, start at the first IMU frame: a telegram
        // stamped before it has no place on that time line. The UTC packet of that very date is the
        // start of recording, which the decoder writes itself from the next synchronisation.
        if ((rank != E_configuration && rank != E_imu && date < m_firstImuDate) ||
            (rank == E_utc && date == m_firstImuDate))
        {
            ++m_beforeRecording;
            return;
        }
        m_telegrams.push_back({date, rank, std::move(frame)});
        ++m_counts[rank];
    }

    std::string F_save(const std::string& outputPath) const
    {
        std::FILE* out = std::fopen(outputPath.c_str(), "wbe");
        if (out == nullptr)
            return "cannot create " + outputPath + ": " + std::strerror(errno);
        bool written = true;
        const auto write = [&](const T_bytes& bytes)
        { written = written && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size(); };
        for (const _S_telegram& telegram : m_telegrams)
            write(telegram.frame);
        const bool closed = std::fclose(out) == 0;
        return written && closed ? std::string() : "cannot write " + outputPath;
    }

    Storage_Qdf::CQdfFile& m_mission;
    const Application_PelkorDecode::CPelkorCipher* m_cipher;
    E_imuKind m_kind;
    std::size_t m_protectedCount = 0;
    // The sensors' totals and their whole counts so far (Imu2 0x10).
    double m_totals[6] = {};
    std::int64_t m_wholeCounts[6] = {};
    std::int64_t m_clockOffset = 0;
    std::uint8_t m_equipment = 0;
    std::int64_t m_lastImuDate = 0;
    std::int64_t m_firstImuDate = INT64_MAX;
    std::size_t m_beforeRecording = 0;
    std::vector<_S_telegram> m_telegrams;
    std::size_t m_counts[6] = {};
    std::size_t m_roundedDates = 0;
};

} // namespace

int main(int argc, char** argv)
{
    static const char* const c_usage =
        "usage: make_sample_rawlog [--protect SETTINGS] [--imu KIND] MISSION.qdf OUTPUT.log\n"
        "  --protect SETTINGS  enciphers the IMU telegrams under the cipherKey of the decoder settings\n"
        "                      file SETTINGS (the internal key; the external key for imu2-20)\n"
        "  --imu KIND          the IMU telegram: imu10 (Imu 0x10, the default), imu2-10 (Imu2 0x10,\n"
        "                      whole counts of 0.001 arcsecond and 1e-7 m/s), imu2-11 (Imu2 0x11) or "
        "imu2-20\n"
        "                      (Imu2 0x20, with key blocks when protected)\n";
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && arguments[0] == "--help")
    {
        std::fputs(c_usage, stdout);
        return 0;
    }
    std::string settingsPath;
    E_imuKind kind = E_imuKind::imuV10;
    bool valid = true;
    while (valid && arguments.size() > 2 && arguments[0].rfind("--", 0) == 0)
    {
        const std::string option = arguments[0];
        const std::string value = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
        if (option == "--protect")
            settingsPath = value;
        else if (option == "--imu" && value == "imu10")
            kind = E_imuKind::imuV10;
        else if (option == "--imu" && value == "imu2-10")
            kind = E_imuKind::imu2V10;
        else if (option == "--imu" && value == "imu2-11")
            kind = E_imuKind::imu2V11;
        else if (option == "--imu" && value == "imu2-20")
            kind = E_imuKind::imu2V20;
        else
            valid = false;
    }
    if (!valid || arguments.size() != 2)
    {
        std::fputs(c_usage, stderr);
        return 2;
    }
    std::unique_ptr<Application_PelkorDecode::CPelkorCipher> cipher;
    if (!settingsPath.empty())
    {
        Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile settings;
        Application_PelkorDecode::CPelkorCipher::TKey key{};
        if (!settings.F_load(settingsPath) || !Application_PelkorDecode::CPelkorCipher::F_parseKey(
                                                  settings.m_general.m_ins.m_cipherKey.F_getText(), key))
        {
            std::fprintf(stderr,
                         "make_sample_rawlog: %s holds no cipher key (cipherKey of section ins, 32 "
                         "hexadecimal digits)\n",
                         settingsPath.c_str());
            return 2;
        }
        cipher = std::make_unique<Application_PelkorDecode::CPelkorCipher>(key);
        key.fill(0);
    }
    const std::string& missionPath = arguments[0];
    const std::string& outputPath = arguments[1];
    Storage_Qdf::CQdfFile mission(0, Storage_Qdf::E_qdfFileAccess::readOnly);
    if (!mission.F_open(missionPath, 0) || !mission.F_readHeader())
    {
        std::fprintf(stderr, "make_sample_rawlog: cannot read %s\n", missionPath.c_str());
        return 1;
    }
    CRawLogWriter writer(mission, cipher.get(), kind);
    const std::string failure = writer.F_write(outputPath);
    if (!failure.empty())
    {
        std::fprintf(stderr, "make_sample_rawlog: %s: %s\n", missionPath.c_str(), failure.c_str());
        return 1;
    }
    writer.P_printSummary(outputPath);
    return 0;
}
