/*
 * Turns Pelkor INS telegrams into packets of a QDF data file, cutting the recording into segments
 * when the IMU stream breaks. Frames pass through m_detector, which queues them until the
 * information needed for dating is known; P_prepareSegment then builds the clock before a frame
 * reaches the parser. UTC synchronizations tie the clock's tick dates to the calendar, which the
 * start packet and the report use. A break closes the current file, clears the per-segment state
 * and replays the queued frames into the next one. P_close must end the run: it settles the last
 * segment, renames the outputs and fills the report.
 */
#include "decoder/qdf_ins_handler.h"

#include "decoder/ins_clock_drift.h"
#include "decoder/pelkor_decode_messages.h"
#include "decoder/pelkor_frame.h"
#include "foundation/version_info.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_ins_packets.h"
#include "qdf/qdf_packet_def.h"
#include "qdf/qdf_records.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace Application_PelkorDecode
{

namespace
{

// These numbers select the texts of F_formatMessage. F_openDataFile also uses the first three as
// its failure state, with 0 meaning that nothing has failed.
constexpr uint32_t c_outputNotCreated = 108;
constexpr uint32_t c_headerNotInitialized = 109;
constexpr uint32_t c_headerNotWritten = 110;
constexpr uint32_t c_insDataUnavailable = 81;
constexpr uint32_t c_incoherentImu = 92;
constexpr uint32_t c_tooManyMissingImu = 93;
constexpr uint32_t c_badTimestamp = 97;
constexpr uint32_t c_centuryMissing = 87;
constexpr uint32_t c_suspiciousUtc = 88;
constexpr uint32_t c_dateAbsent = 89;
constexpr uint32_t c_noUtcInSegment = 90;
constexpr uint32_t c_informationNotFound = 94;
constexpr uint32_t c_segmentTooShort = 95;
constexpr uint32_t c_noConfiguration = 96;
constexpr uint32_t c_driftCompensated = 105;
constexpr uint32_t c_driftNotCompensated = 106;

// Two decimals whatever the locale, since std::to_chars ignores it: 7.5 gives "7.50". A value too
// long for the 64 characters, such as 1e70, makes to_chars fail and gives "nan".
std::string F_fixed2(double value)
{
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::fixed, 2);
    return result.ec == std::errc() ? std::string(digits, result.ptr) : std::string("nan");
}

// Pads one character only: 7 gives "07", 12 stays "12", and a longer number keeps its full length.
std::string F_twoDigits(int value)
{
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

using TDeclare = Storage_Qdf::CQdfPacketDef* (*)(Storage_Qdf::CQdfFile&);

// The definitions, in their order of declaration.
constexpr TDeclare c_definitions[] = {
    &Storage_Qdf_Ins::CQdfImuPacketV3::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfDvlPacketV2::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfEMLogPacketV2::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfGpsPacketV3::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfDepthPacketV3::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfUsblPacketV2::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfLblPacketV2::F_createPacketDef,
    &Storage_Qdf_Common::CQdfUtcPacketV3::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfDmiPacketV4::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfSynchroPacketV3::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfInsNavPacketV4::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfTemperaturePacketV1::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfPlatformOrientationPacketV1::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfSystemTimePacketV1::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfKalmanStatePacketV1::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfEarthGravitationalModelPacketV1::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfHexapodPacketV1::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfManualSpeedPacketV1::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfOrvikVehiclePacketV1::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfVtgPacketV1::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfMagnetometerPacketV1::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfGenericAttitudePacketV1::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfLogBookPacketV1::F_createPacketDef,
    &Storage_Qdf_Ins::CQdfStatusPacketV1::F_createPacketDef,
};

bool F_isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Removes spaces and tabs at both ends, but no other white space. For a text of blanks the first
// loop brings first up to last, the second does not run, and the result is empty.
std::string F_trimmed(const std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && F_isBlank(text[first]))
        ++first;
    while (last > first && F_isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Decimal digits with an optional leading "+", blanks around; no sign "-"; at most 65535.
bool F_readCodeNumber(const std::string& text, std::uint32_t& value)
{
    const std::string trimmed = F_trimmed(text);
    std::size_t index = !trimmed.empty() && trimmed[0] == '+' ? 1 : 0;
    if (index == trimmed.size())
        return false;
    value = 0;
    for (; index < trimmed.size(); ++index)
    {
        const char c = trimmed[index];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Testing after each digit also keeps the sum from overflowing: it can reach at most 65535
        // * 10 + 9 = 655359 before the loop gives up.
        if (value > 65535)
            return false;
    }
    return true;
}

} // namespace

// F_openDataFile creates one channel per row, and F_dateTelegram takes the channel names for its
// messages from here. The last number is the packet definition id given to F_addChannel. It is not
// an index into c_definitions: the temperature definition is at index 11 there, but its id is 15.
const std::array<CQdfInsHandler::_S_channelRow, 37> CQdfInsHandler::c_channelTable = {{
    {c_imu, "IMU", "IMU data", 0},
    {c_dvlBt1, "DVL_BT_1", "Dvl #1 bottom track mode", 1},
    {c_dvlWt1, "DVL_WT_1", "Dvl #1 water track mode", 1},
    {c_dvlBt2, "DVL_BT_2", "Dvl #2 bottom track mode", 1},
    {c_dvlWt2, "DVL_WT_2", "Dvl #2 water track mode", 1},
    {c_emLog1, "EM_LOG_1", "EM Log #1", 2},
    {c_emLog2, "EM_LOG_2", "EM Log #2", 2},
    {c_gps1, "GPS_1", "GPS #1", 3},
    {c_gps2, "GPS_2", "GPS #2", 3},
    {c_gps3, "GPS_3", "GPS #3", 3},
    {c_depth, "DEPTH", "Depth sensor", 4},
    {c_usbl1, "USBL_1", "USBL #1", 5},
    {c_usbl2, "USBL_2", "USBL #2", 5},
    {c_usbl3, "USBL_3", "USBL #3", 5},
    {c_lbl, "LBL", "LBL", 6},
    {c_utc, "UTC", "UTC synchronization", 7},
    {c_dmi, "DMI", "DMI", 8},
    {c_synchro1, "SYNCHRO_1", "External synchronization #1", 9},
    {c_synchro2, "SYNCHRO_2", "External synchronization #2", 9},
    {c_synchro3, "SYNCHRO_3", "External synchronization #3", 9},
    {c_synchro4, "SYNCHRO_4", "External synchronization #4", 9},
    {c_insNav, "INS_NAV", "INS navigation", 10},
    {c_temperature, "TEMPERATURE", "Temperature", 15},
    {c_platformOrientation, "PLATFORM_ORIENT", "Platform orientation", 16},
    {c_systemTime, "SYSTEM_TIME", "System time", 17},
    {c_kalmanState, "KALMAN_STATE", "Kalman state", 18},
    {c_egm, "EGM", "Earth Gravitational Model", 19},
    {c_hexapod, "HEXAPOD", "Hexapod", 20},
    {c_manualSpeed, "MANUAL_SPEED", "Manual speed input", 21},
    {c_orvikVehicle, "ORVIK_VEHICLE", "Orvik vehicle", 27},
    {c_vtg1, "VTG_1", "VTG #1", 26},
    {c_vtg2, "VTG_2", "VTG #2", 26},
    {c_vtg3, "VTG_3", "VTG #3", 26},
    {c_magnetometer, "MAGNETOMETER", "Magnetometer", 28},
    {c_genericAttitude, "GENERIC_ATTITUDE", "Generic attitude", 29},
    {c_logBook, "LOG_BOOK", "Log book", 30},
    {c_status, "STATUS", "Status", 31},
}};

// The detector and its queue are set up before the first output is opened. The result of
// F_openDataFile is not kept: a failure has already been reported by then, and it leaves the
// handler with no data file and null channels, which the writing methods test for.
CQdfInsHandler::CQdfInsHandler(const TSettings& settings, const std::string& outputPath,
                               TNotification& notifier, CQdfReport& report,
                               const Tools_DateTime::CDateTime& defaultDate, std::uint16_t maxMissed,
                               std::int32_t cudMode, bool syntheticClock, bool imu5msOffset,
                               Platform::COutputFileSet* outputFiles)
    : CQdfHandler(notifier, outputPath, settings, "ins", report, outputFiles),
      m_drift(settings.m_general.m_ins.m_depthMeanDrift.F_getUInt()), m_defaultDate(defaultDate),
      m_maxMissed(maxMissed), m_cudMode(cudMode), m_syntheticClock(syntheticClock),
      m_imu5msOffset(imu5msOffset)
{
    const auto& ins = settings.m_general.m_ins;
    m_detector = std::make_unique<CTelegramRequiredInfoDetector>([this](int level, const std::string& text)
                                                                 { P_report(level, text); });
    m_detector->F_createQueue(ins.m_maxSearchCount.F_getUInt(),
                              ins.m_imuFrequencyDetection.m_maxMissingCount.F_getUnsignedShort(),
                              ins.m_imuFrequencyDetection.m_minImuFrameCount.F_getUInt());
    m_cycleSeconds = ins.m_insClockCycle.F_getDouble();
    F_createConfigurationDocument();
    F_openDataFile();
}

// Releases the channels and the file only. Adding the segments to the report and completing the
// start packet are the work of P_close.
CQdfInsHandler::~CQdfInsHandler()
{
    P_dropDataFile();
}

// Channels are released while the file still exists, and only then is it closed. Resetting each
// pointer lets the method run again harmlessly, as it does when the destructor follows P_close.
void CQdfInsHandler::P_dropDataFile()
{
    for (Storage_Qdf::CQdfChannel*& channel : m_channels)
    {
        if (channel != nullptr)
            P_releaseChannel(*channel);
        channel = nullptr;
    }
    if (m_dataFile)
    {
        P_closeDataFile(*m_dataFile);
        m_dataFile.reset();
    }
}

bool CQdfInsHandler::F_openDataFile()
{
    // The number of segments is not known yet, so the current count serves both as the total and
    // as the index. P_close renames the files once the real total is known.
    P_makeOutputFileNames(m_segmentCount, m_segmentCount, m_dataFileName, m_confXmlName, m_confHtmlName);
    m_dataFile = std::make_unique<Storage_Qdf::CQdfFile>();
    uint32_t failure = 0;
    std::string error;
    if (!F_openToWrite(*m_dataFile, m_dataFileName, error))
        failure = c_outputNotCreated;
    if (failure == 0)
    {
        for (const TDeclare declare : c_definitions)
            if (declare(*m_dataFile) == nullptr)
                failure = c_headerNotInitialized;
        for (const _S_channelRow& row : c_channelTable)
        {
            // After the first failure the remaining channels are set to null, so no slot keeps a
            // pointer from an earlier file.
            m_channels[row.id] =
                failure == 0 ? m_dataFile->F_addChannel(row.id, row.name, row.description, row.packetDefId)
                             : nullptr;
            if (m_channels[row.id] == nullptr)
                failure = c_headerNotInitialized;
        }
    }
    if (failure == 0)
    {
        // The header is written last, once every definition and channel has been declared to the
        // file.
        Storage_Qdf::_S_qdfHeader header;
        P_fillHeader(header, m_dataFileName);
        if (!m_dataFile->F_writeHeader(header))
            failure = c_headerNotWritten;
    }
    if (failure == 0)
        return true;
    // A failure ends with the file dropped and all channels null, the state that the code testing
    // m_dataFile and the channel pointers expects.
    P_report(E_error, F_formatMessage(failure, {m_dataFileName, error}));
    P_report(E_warning, F_formatMessage(c_insDataUnavailable));
    P_dropDataFile();
    return false;
}

// The position is rebuilt from two halves: high 1 and low 2 give 4294967298. A frame that cannot
// go straight through is queued, and the queue is then emptied as far as the detector allows, so
// the frames keep their input order.
bool CQdfInsHandler::F_parse(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                             std::uint32_t positionHigh)
{
    // Once dating is possible and nothing waits, a frame goes straight to its handler.
    const std::uint64_t position = (static_cast<std::uint64_t>(positionHigh) << 32) | positionLow;
    if (m_detector->F_passesStraightThrough(frame, length))
    {
        // Needed before each direct frame as well: it does nothing while the segment has its clock
        // and drift decision, but the first frame after a reset needs both.
        P_prepareSegment();
        return F_parseFrame(frame, length, position);
    }
    if (!m_detector->F_pushFrame(frame, length, position))
        return false;
    return F_dispatchQueued();
}

bool CQdfInsHandler::F_parseWithheld(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                                     std::uint32_t positionHigh)
{
    // Noted before parsing, because F_parse may handle the frame at once. A queued or held frame
    // keeps its position, so it is still recognized when it is parsed later.
    m_withheld.insert((static_cast<std::uint64_t>(positionHigh) << 32) | positionLow);
    return F_parse(frame, length, positionLow, positionHigh);
}

// Answers once per frame, since a match is removed. With 100, 250 and 400 noted, asking for 250
// drops 100, matches and removes 250, and leaves 400.
bool CQdfInsHandler::F_isWithheld(std::uint64_t position)
{
    // Frames come in input order: the positions before this one will not come again.
    m_withheld.erase(m_withheld.begin(), m_withheld.lower_bound(position));
    if (m_withheld.empty() || *m_withheld.begin() != position)
        return false;
    m_withheld.erase(m_withheld.begin());
    return true;
}

bool CQdfInsHandler::F_dispatchQueued()
{
    std::uint8_t frame[Communication_Protocol_Pelkor::c_frameBufferSize];
    // Both conditions are tested again for each frame, because parsing one may start a new
    // segment, which resets the detector's information and the clock.
    while (m_detector->F_isComplete() && m_detector->F_getQueuedCount() != 0)
    {
        P_prepareSegment();
        std::size_t length = 0;
        std::uint64_t position = 0;
        if (!m_detector->F_popFrame(frame, length, position))
            break;
        if (!F_parseFrame(frame, length, position))
            return false;
    }
    return true;
}

namespace
{

// The telegram is identified by bytes 2 and 3, so anything shorter than four bytes is answered
// with false before they are read.
bool F_isImuTelegram(const std::uint8_t* frame, std::size_t length)
{
    return length >= 4 && Communication_Protocol_Pelkor::F_isImuTelegram(frame[2], frame[3]);
}

// A break waits at most for so many other telegrams: an IMU stream that stops there breaks the line.
constexpr std::size_t c_maxHeldAfterBreak = 256;

} // namespace

// While a break is pending, other telegrams are set aside, as they belong either to the current
// segment or to the next. An IMU telegram is still passed to the parser. With 256 frames already
// held, the next non-IMU one opens the new segment and is put back in the queue with them.
bool CQdfInsHandler::F_parseFrame(const std::uint8_t* frame, std::size_t length, std::uint64_t position)
{
    if (m_breakPending && !F_isImuTelegram(frame, length))
    {
        if (m_heldAfterBreak.size() < c_maxHeldAfterBreak)
        {
            // The bytes are copied because the caller's buffer is reused: F_dispatchQueued pops
            // every frame into the same array.
            m_heldAfterBreak.push_back({std::vector<std::uint8_t>(frame, frame + length), position});
            return true;
        }
        P_startSegmentAtBreak(frame, length, position);
        return true;
    }
    return CPelkorParser::F_parse(frame, length, static_cast<std::uint32_t>(position & 0xFFFFFFFFu),
                                  static_cast<std::uint32_t>(position >> 32));
}

// The break was only one damaged IMU frame: that frame is left out and the segment goes on. The
// held telegrams are then parsed in their order of arrival, stopping at the first that fails.
bool CQdfInsHandler::F_dropBreak()
{
    // Must be cleared before the held frames are parsed, otherwise F_parseFrame would hold them
    // again.
    m_breakPending = false;
    P_reportLeftOut(
        F_formatMessage(MessageId::imuDateDamaged, {static_cast<unsigned long long>(m_breakFrame.position)}));
    std::vector<_S_heldFrame> held;
    // Swapping into a local list empties the member first, so the list being walked cannot change
    // while its frames are parsed.
    held.swap(m_heldAfterBreak);
    // No break is pending again before the held frames are parsed: none of them is an IMU telegram.
    for (const _S_heldFrame& frame : held)
        if (!F_parseFrame(frame.bytes.data(), frame.bytes.size(), frame.position))
            return false;
    return true;
}

// Makes the frame at the break the first of a new segment. The frame argument is the one that
// forced the decision, or null when there is none to put back.
void CQdfInsHandler::P_startSegmentAtBreak(const std::uint8_t* frame, std::size_t length,
                                           std::uint64_t position)
{
    m_breakPending = false;
    const auto at = static_cast<unsigned long long>(m_breakFrame.position);
    if (m_breakStatus == CTelegramClock::c_tooManyMissing)
        P_report(E_warning, F_formatMessage(c_tooManyMissingImu, {static_cast<int>(m_segmentMaxMissed), at}));
    else
        P_report(E_warning, F_formatMessage(c_incoherentImu, {at}));
    // Each frame is put back at the head of the queue: the last first.
    if (frame != nullptr)
        m_detector->F_unreadFrame(frame, length, position);
    for (auto held = m_heldAfterBreak.rbegin(); held != m_heldAfterBreak.rend(); ++held)
        m_detector->F_unreadFrame(held->bytes.data(), held->bytes.size(), held->position);
    m_heldAfterBreak.clear();
    m_detector->F_unreadFrame(m_breakFrame.bytes.data(), m_breakFrame.bytes.size(), m_breakFrame.position);
    // Comes last, because it replays the queue and so needs the frames already back in it.
    P_startNewSegment();
}

// Does its work once per segment. A null m_clock and a false m_driftDecided mark a segment that
// has just begun, and P_startNewSegment restores both. The detector must have its information
// complete, since the clock's reference date and frequency come from it.
void CQdfInsHandler::P_prepareSegment()
{
    if (m_clock == nullptr)
    {
        m_segmentMaxMissed = F_resolveMaxMissed(m_detector->F_getEquipmentType());
        const int kind = m_detector->F_getImuKind();
        const int equipment = m_detector->F_getEquipmentType();
        const bool shiftReference =
            m_detector->F_getGeneration() != Communication_Protocol_Pelkor::insGenerationII &&
            equipment != 18 && equipment != 19 &&
            (kind == CTelegramRequiredInfoDetector::c_imuV00 ||
             kind == CTelegramRequiredInfoDetector::c_imuV10 ||
             kind == CTelegramRequiredInfoDetector::c_imu2V10);
        // P_createClock reads the limit from m_maxMissed, so the resolved value is lent to it for
        // the call. The given value must come back afterwards: if it is 65535, the next segment
        // has to resolve its limit again, perhaps for another equipment type.
        const std::uint16_t commandLine = m_maxMissed;
        m_maxMissed = m_segmentMaxMissed;
        P_createClock(m_detector->F_getFirstImuDate(), m_cycleSeconds, m_detector->F_getImuFrequency(),
                      shiftReference);
        m_maxMissed = commandLine;
        m_identified = true;
    }
    if (!m_driftDecided)
    {
        m_driftDecided = true;
        m_driftCompensation = F_decideDriftCompensation(m_cudMode, m_detector->F_getSynchronizationMethod(),
                                                        m_detector->F_getEquipmentType());
        if (m_cudMode != 1 && m_cudMode != 2)
            P_report(E_info,
                     F_formatMessage(m_driftCompensation ? c_driftCompensated : c_driftNotCompensated));
    }
}

void CQdfInsHandler::P_createClock(std::int64_t reference, double cycleSeconds, double imuFrequency,
                                   bool shiftReference)
{
    std::int64_t shifted = reference;
    // The shift needs both a suitable telegram kind and the m_imu5msOffset option. If it fails,
    // the unshifted reference is set again, whatever the call left in shifted.
    if (shiftReference && m_imu5msOffset && !F_shiftReference5ms(reference, cycleSeconds, shifted))
        shifted = reference;
    if (m_syntheticClock)
        m_clock = std::make_unique<CTelegramClockSynthetic>(m_maxMissed, cycleSeconds, imuFrequency, shifted);
    else
        m_clock = std::make_unique<CTelegramClockStandard>(m_maxMissed, cycleSeconds, imuFrequency, shifted);
}

// Converts without the coherence test and the message of F_dateTelegram. It returns false while
// the segment has no clock.
bool CQdfInsHandler::F_dateTimeTag(std::int64_t& date, std::int64_t timeTag) const
{
    if (m_clock == nullptr || !m_clock->F_convertTimeTag(timeTag, date))
        return false;
    if (m_driftCompensation)
        date = m_clock->F_getCorrectedDate(date);
    return true;
}

// Returns true only for a date that can be stored. date may have been written even when the result
// is false, so it must not be used then.
bool CQdfInsHandler::F_dateTelegram(std::int64_t& date, std::uint16_t channelId, std::int64_t timeTag,
                                    std::uint64_t offset)
{
    std::int64_t converted = 0;
    if (m_clock == nullptr || !m_clock->F_convertTimeTag(timeTag, converted))
        return false;
    // The coherence test below takes the date before correction, so the drift compensation does
    // not influence it, while the sign test takes the corrected date that would be stored.
    date = m_driftCompensation ? m_clock->F_getCorrectedDate(converted) : converted;
    // A telegram stamped before the first IMU frame would get a date before the file's start, which
    // a packet date (an unsigned tick count) cannot hold: it is skipped like an incoherent one.
    if (!m_clock->F_isCoherent(converted) || date < 0)
    {
        std::string name;
        for (const _S_channelRow& row : c_channelTable)
            if (row.id == channelId)
                name = row.name;
        P_reportLeftOut(F_formatMessage(c_badTimestamp, {name, offset}));
        return false;
    }
    return true;
}

// m_utcOrigin is the calendar time of the tick date m_referenceDate, at 10,000,000 ticks per
// second. With 12:00:00 at reference 50,000,000, the date 80,000,000 gives 12:00:03, and a date
// before the reference gives an earlier time. Without an origin the result is a default CDateTime.
Tools_DateTime::CDateTime CQdfInsHandler::F_getCalendarDate(std::int64_t date) const
{
    if (!m_utcOrigin.F_isValid())
        return Tools_DateTime::CDateTime();
    return m_utcOrigin + Tools_DateTime::CDateTimeSpan(date - m_referenceDate);
}

// Gives the message a full date, feeds the drift estimate, writes the UTC and system time packets,
// and fixes the segment's calendar origin if it has none. Later messages do not move that origin,
// so all calendar dates of a segment hang on its first synchronization.
void CQdfInsHandler::P_onUtcSynchronization(std::int64_t date, std::int64_t insTime, std::uint16_t year,
                                            std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                                            std::uint16_t minute, float second, double imuFrequency)
{
    // m_centuryWarned is not cleared by P_startNewSegment, so the warning comes once for all
    // segments.
    if (F_completeUtcCentury(year, month, day) && !m_centuryWarned)
    {
        m_centuryWarned = true;
        P_report(E_warning, F_formatMessage(c_centuryMissing));
    }
    // Seconds up to just under 61 are accepted, which leaves room for a leap second. 59.25 splits
    // into 59 and 2,500,000 ticks; a negative, too large or non-finite value counts as 0 for the
    // origin.
    const double wholeSecond =
        std::isfinite(second) && second >= 0.0f && second < 61.0f ? std::floor(second) : 0.0;
    const auto secondTicks = static_cast<std::int32_t>(
        std::isfinite(second) && second >= 0.0f && second < 61.0f ? (second - wholeSecond) * 1e7 : 0.0);
    if (year == 0 && month == 0 && day == 0)
    {
        if (!m_utcOrigin.F_isValid())
        {
            // The fallback is kept in m_defaultDate, so later segments without a date use the same
            // day.
            if (!m_defaultDate.F_isValid())
                m_defaultDate.P_setDateTime(2000, 1, 1, 0, 0, 0);
            year = static_cast<std::uint16_t>(m_defaultDate.F_getYear());
            month = static_cast<std::uint16_t>(m_defaultDate.F_getMonth());
            day = static_cast<std::uint16_t>(m_defaultDate.F_getDay());
            P_report(E_warning,
                     F_formatMessage(c_dateAbsent, {static_cast<int>(year), static_cast<int>(month),
                                                    static_cast<int>(day)}));
            // Setting the origin here also makes the test further down skip, and the next message
            // without a date takes the other branch.
            m_referenceDate = date;
            m_utcOrigin.P_setDateTime(year, month, day, hour, minute, static_cast<std::uint16_t>(wholeSecond),
                                      secondTicks);
        }
        else
        {
            // The day follows the time elapsed since the origin, so it changes at midnight: with
            // an origin at 23:59:50, a message 20 seconds later gets the next day.
            const Tools_DateTime::CDateTime calendar = F_getCalendarDate(date);
            year = static_cast<std::uint16_t>(calendar.F_getYear());
            month = static_cast<std::uint16_t>(calendar.F_getMonth());
            day = static_cast<std::uint16_t>(calendar.F_getDay());
        }
    }

    CInsClockDrift::_S_synchronization sync;
    const bool drifted = m_drift.F_add(insTime, hour, minute, second, imuFrequency, sync);
    // The date of this message was computed by the caller beforehand, so the new correction acts
    // only on the telegrams dated after it.
    if (m_clock != nullptr && drifted)
        m_clock->P_setCorrection(m_drift.F_getCorrectionTicks());
    // A doubtful UTC is reported only when the drift compensation is in use, since only then does
    // it alter the dates.
    if (drifted && (sync.status & CInsClockDrift::c_suspicious) != 0 && m_driftCompensation)
    {
        const std::string utc = std::to_string(year) + "/" + F_twoDigits(month) + "/" + F_twoDigits(day) +
                                " " + F_twoDigits(hour) + ":" + F_twoDigits(minute) + ":" + F_fixed2(second);
        P_report(E_warning,
                 F_formatMessage(c_suspiciousUtc, {F_fixed2(static_cast<double>(date) / 1e7), utc}));
    }

    if (Storage_Qdf::CQdfChannel* channel = F_getChannel(c_utc))
    {
        Storage_Qdf_Common::CQdfUtcPacketV3 packet(channel->F_getPacketDef());
        packet.F_setValue<0>(Tools_DateTime::CDateTimeSpan(date));
        packet.F_set<"latency">(0.0f);
        packet.F_set<"utcYear">(year);
        packet.F_set<"utcMonth">(static_cast<std::uint8_t>(month));
        packet.F_set<"utcDay">(static_cast<std::uint8_t>(day));
        packet.F_set<"utcHour">(static_cast<std::uint8_t>(hour));
        packet.F_set<"utcMinute">(static_cast<std::uint8_t>(minute));
        packet.F_set<"utcSecond">(second);
        F_writePacket(*channel, packet);
    }
    // First message of the segment with a date of its own: it becomes the calendar origin.
    if (!m_utcOrigin.F_isValid())
    {
        m_referenceDate = date;
        m_utcOrigin.P_setDateTime(year, month, day, hour, minute, static_cast<std::uint16_t>(wholeSecond),
                                  secondTicks);
    }
    if (Storage_Qdf::CQdfChannel* channel = F_getChannel(c_systemTime))
    {
        Storage_Qdf_Ins::CQdfSystemTimePacketV1 packet(channel->F_getPacketDef());
        packet.F_setValue<0>(Tools_DateTime::CDateTimeSpan(date));
        packet.F_setValue<1>(Tools_DateTime::CDateTimeSpan(insTime));
        packet.F_set<"rawDrift">(sync.rawDrift);
        packet.F_set<"smoothedDrift">(sync.smoothedDrift);
        packet.F_set<"status">(sync.status);
        F_writePacket(*channel, packet);
    }
}

// Adds bookkeeping to the base class's writing: which channels hold data, and the earliest and
// latest packet date. P_finishSegment turns these two dates into the segment's limits, so a packet
// written by another way would be missing from them. A failed write changes nothing.
bool CQdfInsHandler::F_writePacket(Storage_Qdf::CQdfChannel& channel, const Storage_Qdf::CQdfPacket& packet)
{
    if (!CQdfHandler::F_writePacket(channel, packet))
        return false;
    const std::uint16_t id = channel.F_getId();
    const bool flagged =
        (id >= c_dvlBt1 && id <= c_synchro4) || id == c_platformOrientation || (id >= c_vtg1 && id <= c_vtg3);
    if (flagged && id < c_channelSlots)
        m_hasData[id] = true;
    const Storage_Qdf::CQdfPacketDef& definition = channel.F_getPacketDef();
    // The date is read back from the packet's first eight bytes, which is valid only if its first
    // field is a date and the data is long enough.
    const Storage_Qdf::CQdfFieldDef* first = definition.F_getFieldDef(static_cast<std::uint16_t>(0));
    if (first != nullptr && first->F_getType() == Storage_Qdf::CQdfFieldDef::typeDate &&
        packet.F_getSize() >= 8 && packet.F_getData() != nullptr)
    {
        const auto date = static_cast<std::int64_t>(Storage_Qdf::F_getLe64(packet.F_getData()));
        if (!m_packetDatesSet || date < m_firstPacketDate)
            m_firstPacketDate = date;
        if (!m_packetDatesSet || date > m_lastPacketDate)
            m_lastPacketDate = date;
        m_packetDatesSet = true;
    }
    return true;
}

// 65535 stands for no given limit, and the settings for the equipment then decide. The clamp stops
// at 65534 so that a resolved limit is never taken for that mark: -1 becomes 0 and 70000 becomes
// 65534.
std::uint16_t CQdfInsHandler::F_resolveMaxMissed(std::int32_t equipmentType) const
{
    if (m_maxMissed != 65535)
        return m_maxMissed;
    const std::int32_t limit = F_getSettings().m_general.m_ins.m_missingImuFrame.F_getLimit(equipmentType);
    return static_cast<std::uint16_t>(std::clamp<std::int32_t>(limit, 0, 65534));
}

bool CQdfInsHandler::F_onUnhandledTelegram(const std::uint8_t* frame, std::size_t length,
                                           std::uint32_t /*positionLow*/, std::uint32_t /*positionHigh*/)
{
    if (length < 4)
        P_report(E_error, F_formatMessage(65));
    else
        P_report(E_error, F_formatMessage(64, {static_cast<int>(frame[2]), static_cast<unsigned>(frame[3])}));
    return false;
}

// Gives each beacon code a numeric id, unique within the segment, and the same id each time the
// code returns. A code's own number is tried first, then a letter form, then the lowest free id
// from 1. It fails only when no id is left.
bool CQdfInsHandler::F_assignLblBeaconId(const std::string& code, std::uint16_t& beaconId)
{
    const std::string trimmed = F_trimmed(code);
    if (const auto known = m_lblCodes.find(trimmed); known != m_lblCodes.end())
    {
        beaconId = known->second;
        return true;
    }
    std::uint32_t number = 0;
    std::uint32_t id = 0;
    bool found = false;
    // "12" gets 12 if that id is free. Codes are compared as text, so "07" after "7" is a new code
    // whose number is taken, and it falls through to the search for a free id.
    if (F_readCodeNumber(trimmed, number) && m_usedLblIds.count(static_cast<std::uint16_t>(number)) == 0)
    {
        id = number;
        found = true;
    }
    if (!found && !code.empty())
    {
        // Setting bit 0x20 makes an ASCII capital small. Each letter has its own hundred: "A07"
        // gives 7, "B07" gives 107 and "C5" gives 205. Numbers of 100 or more are refused, as they
        // would run into the next letter's range.
        const char letter = static_cast<char>(code[0] | 0x20);
        if (letter >= 'a' && letter <= 'c' && F_readCodeNumber(code.substr(1), number) && number < 100)
        {
            id = number + 100u * static_cast<std::uint32_t>(letter - 'a');
            found = m_usedLblIds.count(static_cast<std::uint16_t>(id)) == 0;
        }
    }
    for (std::uint32_t free = 1; !found && free <= 65535; ++free)
        if (m_usedLblIds.count(static_cast<std::uint16_t>(free)) == 0)
        {
            id = free;
            found = true;
        }
    if (!found)
        return false;
    beaconId = static_cast<std::uint16_t>(id);
    m_lblCodes[trimmed] = beaconId;
    m_usedLblIds.insert(beaconId);
    P_report(E_info, F_formatMessage(103, {static_cast<int>(beaconId), trimmed}));
    return true;
}

// Reserves a UTC packet at date 0, whose calendar time is not known yet, and notes its place for
// P_rewriteStartOfRecording. It does nothing if the channel already holds a packet or the place is
// already taken.
void CQdfInsHandler::P_writeStartOfRecording()
{
    Storage_Qdf::CQdfChannel* channel = F_getChannel(c_utc);
    Tools_DateTime::CDateTimeSpan last;
    if (channel == nullptr || m_dataFile == nullptr || m_startOfRecordingPosition != 0 ||
        F_getLastPacketDate(*channel, last))
        return;
    Storage_Qdf_Common::CQdfUtcPacketV3 packet(channel->F_getPacketDef());
    packet.F_setValue<0>(Tools_DateTime::CDateTimeSpan(0));
    // The position must be read before writing, as it then marks where this packet begins. 0 means
    // that there is no such packet, so a failed write sets it back.
    m_startOfRecordingPosition = m_dataFile->F_getPosition();
    if (!F_writePacket(*channel, packet))
        m_startOfRecordingPosition = 0;
}

// Fills in the reserved packet once the calendar origin is known. The origin is carried back to
// date 0: 12:00:05 at reference 50,000,000 gives a start of 12:00:00. The file must still be open.
void CQdfInsHandler::P_rewriteStartOfRecording()
{
    Storage_Qdf::CQdfChannel* channel = F_getChannel(c_utc);
    if (channel == nullptr || m_dataFile == nullptr || m_startOfRecordingPosition == 0 ||
        m_startOfRecordingPosition >= m_dataFile->F_getEndPosition())
        return;
    Storage_Qdf_Common::CQdfUtcPacketV3 packet(channel->F_getPacketDef());
    packet.F_setValue<0>(Tools_DateTime::CDateTimeSpan(0));
    const Tools_DateTime::CDateTime start = F_getCalendarDate(0);
    if (start.F_isValid())
    {
        packet.F_set<"utcYear">(static_cast<std::uint16_t>(start.F_getYear()));
        packet.F_set<"utcMonth">(static_cast<std::uint8_t>(start.F_getMonth()));
        packet.F_set<"utcDay">(static_cast<std::uint8_t>(start.F_getDay()));
        packet.F_set<"utcHour">(static_cast<std::uint8_t>(start.F_getHour()));
        packet.F_set<"utcMinute">(static_cast<std::uint8_t>(start.F_getMinute()));
        packet.F_set<"utcSecond">(static_cast<float>(start.F_getSecondOfMinute()));
    }
    else
    {
        // Without a calendar date the fields take values that no real date has.
        packet.F_set<"utcYear">(std::uint16_t{65535});
        packet.F_set<"utcMonth">(std::uint8_t{255});
        packet.F_set<"utcDay">(std::uint8_t{255});
        packet.F_set<"utcHour">(std::uint8_t{255});
        packet.F_set<"utcMinute">(std::uint8_t{255});
        packet.F_set<"utcSecond">(-1.0f);
    }
    // Pending data is flushed before the end is read and the position moved back. The payload is
    // replaced in place by a packet of the same type, and the position then returns to the end, so
    // that anything written later does not overwrite the file's contents.
    m_dataFile->P_flush();
    const std::uint64_t end = m_dataFile->F_getEndPosition();
    if (m_dataFile->F_setPosition(m_startOfRecordingPosition))
        m_dataFile->F_rewritePacketPayload(packet.F_getData(), packet.F_getSize());
    m_dataFile->F_setPosition(end);
}

// Records the segment's file names and time limits, then completes the start packet. Both callers
// close the configuration log before it and drop the data file after it, because it uses the
// closed log names and needs the file open.
void CQdfInsHandler::P_finishSegment()
{
    if (!m_utcOrigin.F_isValid())
    {
        if (!m_defaultDate.F_isValid())
            m_defaultDate.P_setDateTime(2000, 1, 1, 0, 0, 0);
        P_report(E_warning,
                 F_formatMessage(c_noUtcInSegment, {m_defaultDate.F_getYear(), m_defaultDate.F_getMonth(),
                                                    m_defaultDate.F_getDay()}));
        // With no UTC in the whole segment, its earliest packet is placed at midnight of the
        // default date. If that packet is dated 30,000,000, one dated 60,000,000 falls at
        // 00:00:03.
        m_referenceDate = m_packetDatesSet ? m_firstPacketDate : 0;
        m_utcOrigin.P_setDateTime(m_defaultDate.F_getYear(), m_defaultDate.F_getMonth(),
                                  m_defaultDate.F_getDay(), 0, 0, 0);
    }
    _S_outputSegment segment;
    // An empty name marks a segment whose file could not be opened. It still takes its place in
    // the list, which keeps the numbering right, but P_close leaves it out of the report.
    segment.m_data = m_dataFile != nullptr ? m_dataFileName : std::string();
    segment.m_confXml = m_closedConfXml;
    segment.m_confHtml = m_closedConfHtml;
    if (m_packetDatesSet)
    {
        segment.m_first = F_getCalendarDate(m_firstPacketDate);
        segment.m_last = F_getCalendarDate(m_lastPacketDate);
    }
    m_segments.push_back(segment);
    P_rewriteStartOfRecording();
}

// Closes the old segment completely before clearing anything, since its calendar dates and start
// packet depend on the members reset here. Any new member that holds per-segment state must be
// reset here too.
void CQdfInsHandler::P_startNewSegment()
{
    P_closeConfigurationLog();
    P_finishSegment();
    P_dropDataFile();
    m_detector->P_resetInformation();
    m_referenceDate = 0;
    m_utcOrigin = Tools_DateTime::CDateTime();
    m_drift.P_reset();
    m_packetDatesSet = false;
    m_firstPacketDate = 0;
    m_lastPacketDate = 0;
    m_driftCompensation = false;
    m_driftDecided = false;
    std::fill(std::begin(m_algoStatus), std::end(m_algoStatus), 0u);
    m_statusPacketWritten = false;
    m_startOfRecordingPosition = 0;
    m_configurationSeen = false;
    m_lastUtcInsSeconds = -1.0;
    m_lastUtcSeconds = -1.0;
    // Beacon ids start afresh, so the same code may get a different id in the next segment.
    m_lblCodes.clear();
    m_usedLblIds.clear();
    // A null clock makes P_prepareSegment build a new one from the information detected after the
    // break.
    m_clock.reset();
    F_createConfigurationDocument();
    // Raised before the file is opened, because F_openDataFile builds the names from it.
    ++m_segmentCount;
    F_openDataFile();
    m_hasData.fill(false);
    // Last of all, so that the queued frames meet the new file and cleared state.
    m_detector->F_replayQueue();
}

// Settles the last segment, then gives the files their final names and reports them. The report
// must come after the renaming, as it takes the names as they then stand.
void CQdfInsHandler::P_close()
{
    // No IMU frame came after the last break: one frame alone makes no segment.
    if (m_breakPending)
        F_dropBreak();
    const bool complete = m_detector->F_isComplete();
    // Frames still in the queue could never be dated; the message gives their number.
    if (!complete)
        P_report(E_error, F_formatMessage(c_informationNotFound,
                                          {static_cast<unsigned long>(m_detector->F_getQueuedCount())}));
    if (!complete && !m_segments.empty())
    {
        // The frames after the last break never told the INS again: they are lost, and their
        // segment gets no data file, which would hold nothing.
        P_countLeftOut();
        // The file is closed before its output is removed. Lowering the count then keeps the lost
        // segment out of the final names. If nothing came before it, the other branch runs instead
        // and the single segment is kept.
        P_dropDataFile();
        P_dropOutput(m_dataFileName);
        --m_segmentCount;
    }
    else
    {
        P_closeConfigurationLog();
        P_finishSegment();
        P_dropDataFile();
    }
    // Files were named with the total known when they were opened. With three segments, the first
    // was named as 1 of 1 and becomes 1 of 3, while the last already has its final name and is
    // passed over by the comparisons below.
    if (m_segmentCount > 1)
    {
        for (std::size_t index = 0; index < m_segments.size(); ++index)
        {
            _S_outputSegment& segment = m_segments[index];
            std::string data;
            std::string confXml;
            std::string confHtml;
            P_makeOutputFileNames(m_segmentCount, static_cast<std::uint16_t>(index + 1), data, confXml,
                                  confHtml);
            // If the renaming fails, the old name stays in the segment, so the report still points
            // to the file that exists.
            if (!segment.m_data.empty() && segment.m_data != data && F_renameOutput(segment.m_data, data))
                segment.m_data = data;
            if (!segment.m_confXml.empty() && segment.m_confXml != confXml)
            {
                // Unlike the data file, a configuration file that cannot be renamed has its name
                // emptied, and the segment is reported without it.
                segment.m_confXml = F_renameOutput(segment.m_confXml, confXml) ? confXml : std::string();
                if (!segment.m_confHtml.empty())
                    F_renameOutput(segment.m_confHtml, confHtml);
            }
        }
    }
    for (const _S_outputSegment& segment : m_segments)
        if (!segment.m_data.empty())
            F_getReport().P_addIns(segment.m_data, segment.m_confXml, segment.m_first, segment.m_last);
}

} // namespace Application_PelkorDecode
