/*
 * Reads IMU records from a QDF file to find their rate, equipment type and time span, and finds
 * the channel that holds them. Record access goes through CImuChannel: F_open must succeed, then
 * F_first or F_last sets the position and F_read takes a record from there. F_detect feeds the
 * counters and times to a frequency detector until the rate is known, then maps it to a nominal
 * one. Each call opens the file anew, and nothing is kept between calls.
 */
#include "gui/app/imu_settings_detection.h"

#include "foundation/imu_frequency_detector.h"
#include "gui/app/qor_messages.h"
#include "platform/format_message.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet_channel.h"
#include "qdf/qdf_ins_packets.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace Application_CormalIns
{
namespace
{
// The largest counter step between two records that still counts as consecutive.
constexpr uint16_t c_maxCounterStep = 10;

// Gate for the fixed byte offsets in F_read: a channel of another layout must not reach it.
bool F_isImuLayout(const Storage_Qdf::CQdfPacketDef& definition)
{
    return Storage_Qdf_Ins::CQdfImuPacketV3::F_checkDefinition(&definition) ||
           Storage_Qdf_Ins::CQdfImuPacketV2::F_checkDefinition(&definition);
}

struct SRecord
{
    int64_t ticks = 0;
    uint16_t counter = 0;
    uint8_t systemType = 0;
    uint8_t dataType = 0;
};

// Both IMU layouts start with the date (8 bytes), the frame counter (2), the equipment type and
// the data type (1 each).
class CImuChannel
{
  public:
    // F_first, F_last and F_read use m_reader without a test, so they may be called only after
    // this returned true.
    bool F_open(const std::string& path, const std::string& name)
    {
        if (!m_file.F_open(path, 0) || !m_file.F_readHeader())
            return false;
        Storage_Qdf::CQdfChannel* channel = m_file.F_getChannelByName(name);
        if (channel == nullptr || !F_isImuLayout(channel->F_getPacketDef()))
            return false;
        m_reader = std::make_unique<Storage_Qdf::CQdfFixedSizePacketChannel>(*channel);
        m_packet = m_reader->F_createPacket();
        // F_read touches bytes 0 to 11, that is 8 + 2 + 1 + 1 = 12, so a shorter packet is refused
        // here once instead of at each read.
        return m_packet != nullptr && m_packet->F_getSize() >= 12;
    }
    bool F_first() { return m_reader->F_getChannel().F_readFirstPacket(); }
    bool F_last() { return m_reader->F_getChannel().F_readLastPacket(); }
    bool F_read(SRecord& record)
    {
        if (!m_reader->F_readNextPacket(*m_packet))
            return false;
        const uint8_t* data = m_packet->F_getData();
        // The file's byte order is little-endian, as is every platform this program runs on.
        std::memcpy(&record.ticks, data, sizeof record.ticks);
        // Copied rather than cast, as the raw bytes promise no alignment for a 16-bit value.
        std::memcpy(&record.counter, data + 8, sizeof record.counter);
        record.systemType = data[10];
        record.dataType = data[11];
        return true;
    }

  private:
    // Declared first and so destroyed last, after the reader that was built on one of its
    // channels.
    Storage_Qdf::CQdfFile m_file;
    std::unique_ptr<Storage_Qdf::CQdfFixedSizePacketChannel> m_reader;
    std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> m_packet;
};
} // namespace

// The equipment type and generation are set from the first record even when detection then fails;
// the rate is written only on success.
bool CImuSettingsDetection::F_detect(const std::string& path, const std::string& channel,
                                     uint32_t minPacketCount, uint32_t maxPacketCount, SImuSettings& settings,
                                     std::string& message)
{
    message.clear();
    CImuChannel imu;
    if (!imu.F_open(path, channel))
        return false;
    Business_Inertial::CImuFrequencyDetector detector(c_maxCounterStep);
    uint32_t read = 0;
    uint32_t consecutive = 0;
    bool known = false;
    SRecord record;
    if (imu.F_first())
    {
        while (imu.F_read(record))
        {
            if (++read == 1)
            {
                settings.equipmentType = record.systemType;
                settings.generation = record.dataType;
            }
            const int64_t modulo = Business_Inertial::CImuFrequencyDetector::c_timeModulo;
            // From 100 ns ticks to units of 0.1 ms: 25,000,000 ticks (2.5 s) become 25,000 units.
            const int64_t units = record.ticks / 1000;
            // The second modulo keeps the result in 0 to modulo - 1 for negative times too: -3
            // units become modulo - 3, where a plain remainder of -3 would wrap to a huge unsigned
            // value.
            const auto dayUnits = static_cast<uint32_t>(((units % modulo) + modulo) % modulo);
            if (detector.F_addSample(record.counter, dayUnits))
            {
                ++consecutive;
                known = detector.F_isRateAvailable();
            }
            else
            {
                // A refused sample ends the run: the detector and the count start again with the
                // next record, and a rate found earlier no longer counts.
                detector.P_reset();
                consecutive = 0;
                known = false;
            }
            // With a maximum of 100, reading ends at record 101 at the latest. A rate known by
            // then, or at the channel's end, is accepted even if fewer than minPacketCount samples
            // came in a row.
            if ((known && consecutive >= minPacketCount) || read > maxPacketCount)
                break;
        }
    }
    // An empty channel ends here too, since known is still false.
    if (!known)
    {
        message = Application_CormalIns_Text::c_imuFrequencyNotDetected;
        return false;
    }
    // Rounds to the nearest whole hertz before the lookup: 199.6 gives floor(200.1) = 200.
    const double rounded = std::floor(detector.F_getRate() + 0.5);
    double nominal = 0.0;
    if (!Business_Inertial::CImuFrequencyDetector::F_toNominalFrequency(rounded, nominal))
    {
        message = Platform::F_formatMessage(Application_CormalIns_Text::c_badImuFrequency,
                                            {static_cast<int64_t>(rounded)});
        return false;
    }
    settings.rate = static_cast<uint32_t>(nominal);
    return true;
}

bool CImuSettingsDetection::F_getPeriod(const std::string& path, const std::string& channel, int64_t& first,
                                        int64_t& last)
{
    CImuChannel imu;
    SRecord start;
    SRecord end;
    // The order matters: the first record is read before F_last moves the position. The outputs
    // are assigned only once both reads have worked.
    if (!imu.F_open(path, channel) || !imu.F_first() || !imu.F_read(start) || !imu.F_last() ||
        !imu.F_read(end))
        return false;
    first = start.ticks;
    last = end.ticks;
    return true;
}

bool CImuSettingsDetection::F_readEquipmentType(const std::string& path, const std::string& channel,
                                                int32_t& type)
{
    CImuChannel imu;
    SRecord record;
    if (!imu.F_open(path, channel) || !imu.F_first() || !imu.F_read(record))
        return false;
    // Widened from one byte, so the value lies in 0 to 255.
    type = record.systemType;
    return true;
}

std::vector<std::string> CImuSettingsDetection::F_getChannelNames(const std::string& path)
{
    std::vector<std::string> names;
    Storage_Qdf::CQdfFile file;
    if (!file.F_open(path, 0) || !file.F_readHeader())
        return names;
    // No layout test here, so channels without IMU data are listed as well.
    for (const Storage_Qdf::CQdfChannel* channel : file.F_getChannels())
        names.push_back(channel->F_getName());
    return names;
}

bool CImuSettingsDetection::F_findImuChannel(const std::string& path, std::string& channel)
{
    Storage_Qdf::CQdfFile file;
    if (!file.F_open(path, 0) || !file.F_readHeader())
        return false;
    const Storage_Qdf::CQdfChannel* withIdZero = nullptr;
    const Storage_Qdf::CQdfChannel* named = nullptr;
    const Storage_Qdf::CQdfChannel* any = nullptr;
    for (const Storage_Qdf::CQdfChannel* candidate : file.F_getChannels())
    {
        const Storage_Qdf::CQdfPacketDef& definition = candidate->F_getPacketDef();
        if (!F_isImuLayout(definition))
            continue;
        const bool isImu = candidate->F_getName() == "IMU";
        if (definition.F_getId() == 0)
        {
            if (isImu)
            {
                withIdZero = candidate;
                // Nothing can outrank the exact name together with id 0, so the search ends and
                // replaces an unnamed id 0 channel found before.
                break;
            }
            if (withIdZero == nullptr)
                withIdZero = candidate;
        }
        else
        {
            if (isImu)
            {
                named = candidate;
                break;
            }
            if (any == nullptr)
                any = candidate;
        }
    }
    // With IMU channels "A" (id 3) and "B" (id 0), any is A and withIdZero is B, so B is chosen
    // although A comes first.
    const Storage_Qdf::CQdfChannel* found = withIdZero != nullptr ? withIdZero
                                            : named != nullptr    ? named
                                                                  : any;
    // No channel has an IMU layout; the caller's string is left as it was.
    if (found == nullptr)
        return false;
    channel = found->F_getName();
    return true;
}
} // namespace Application_CormalIns
