/*
 * Collects the facts needed for dating INS telegrams while keeping copies of the frames in a
 * queue. F_pushFrame stores a frame and, as long as something is missing, passes it through
 * F_examineFrame to the inherited parser, whose handlers below fill in the fields. A fact is taken
 * from the first frame that gives it, and later frames do not replace it. Once F_isComplete holds,
 * frames are only queued, for F_popFrame to hand out in order. After P_resetInformation,
 * F_replayQueue can gather the facts again from the frames still queued.
 */
#include "decoder/telegram_required_info_detector.h"

#include "decoder/pelkor_decode_messages.h"
#include "decoder/pelkor_frame.h"
#include "decoder/pelkor_records.h"
#include "parameters/engine_keywords.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace Application_PelkorDecode
{

namespace P = Communication_Protocol_Pelkor;

namespace
{

constexpr uint32_t c_imuFrequencyIs = 98;
constexpr uint32_t c_synchronizationMethodIs = 107;

// Seconds of a time tag that can be dated: finite, not negative, below 1e9 s (the longest clock
// cycle), so that its tick count fits.
bool F_isPlausibleSeconds(double seconds)
{
    return std::isfinite(seconds) && seconds >= 0.0 && seconds < 1e9;
}

} // namespace

// The decoder names the equipment types that the GUI names (1 to 31); a later type is unknown to it.
std::string F_getEquipmentName(int code)
{
    return PelkorIns::F_keywordOrUnknown(PelkorIns::CodeSpaces::s_equipment.m_gui, code);
}

bool F_isKnownEquipment(int code)
{
    return Business::F_findCode(PelkorIns::CodeSpaces::s_equipment.m_gui, code) != nullptr;
}

CTelegramRequiredInfoDetector::CTelegramRequiredInfoDetector(TReport report) : m_report(std::move(report)) {}

CTelegramRequiredInfoDetector::~CTelegramRequiredInfoDetector() = default;

bool CTelegramRequiredInfoDetector::F_createQueue(std::size_t capacity, std::uint16_t maxMissingCount,
                                                  std::uint32_t minImuFrameCount)
{
    // The queued frames are kept whatever the new capacity. A frequency detector that already
    // exists keeps the missing-frame limit it was made with until P_resetInformation drops it.
    m_capacity = capacity;
    m_maxMissingCount = maxMissingCount;
    m_minImuFrameCount = minImuFrameCount;
    return true;
}

bool CTelegramRequiredInfoDetector::F_isPushable(const std::uint8_t* frame, std::size_t length)
{
    // The length is tested before frame[1], the frame's own length byte, is read. As that byte
    // must equal length, an accepted frame has at most 255 bytes and fits both the entry's array
    // and its 8-bit length.
    return frame != nullptr && length >= P::c_minFrameLength && length <= P::c_maxFrameLength &&
           frame[1] == length;
}

bool CTelegramRequiredInfoDetector::F_pushFrame(const std::uint8_t* frame, std::size_t length,
                                                std::uint64_t position)
{
    // The test is >= because F_unreadFrame can take the queue beyond its capacity.
    if (m_queue.size() >= m_capacity || !F_isPushable(frame, length))
        return false;
    // The frame is queued before it is examined, so F_examineFrame counts it in the queue's size.
    // A false from the examination therefore leaves the frame queued, unlike a false from the
    // check above.
    _S_entry& entry = m_queue.emplace_back();
    std::memcpy(entry.bytes.data(), frame, length);
    entry.length = static_cast<std::uint8_t>(length);
    entry.position = position;
    if (F_isComplete())
        return true;
    return F_examineFrame(entry.bytes.data(), length, position);
}

bool CTelegramRequiredInfoDetector::F_unreadFrame(const std::uint8_t* frame, std::size_t length,
                                                  std::uint64_t position)
{
    if (!F_isPushable(frame, length))
        return false;
    // The frame is not examined here; F_replayQueue does that for queued frames if it is needed.
    _S_entry entry;
    std::memcpy(entry.bytes.data(), frame, length);
    entry.length = static_cast<std::uint8_t>(length);
    entry.position = position;
    m_queue.push_front(entry);
    return true;
}

bool CTelegramRequiredInfoDetector::F_popFrame(std::uint8_t* frame, std::size_t& length,
                                               std::uint64_t& position)
{
    if (m_queue.empty())
        return false;
    const _S_entry& entry = m_queue.front();
    length = entry.length;
    position = entry.position;
    // The bytes are copied before pop_front, which destroys the element that entry refers to.
    std::memcpy(frame, entry.bytes.data(), length);
    m_queue.pop_front();
    return true;
}

bool CTelegramRequiredInfoDetector::F_replayQueue()
{
    // The queue must not change during this loop: adding to or removing from a deque invalidates
    // its iterators, so neither a handler nor the report callback may push or pop frames.
    for (const _S_entry& entry : m_queue)
    {
        if (F_isComplete())
            return true;
        if (!F_examineFrame(entry.bytes.data(), entry.length, entry.position))
            return false;
    }
    return true;
}

bool CTelegramRequiredInfoDetector::F_isComplete() const
{
    // A synchronization method of -1 (unknown) counts as an answer, and only -2 keeps the detector
    // waiting. The equipment type, the frequency and the first date have no such fallback: without
    // them the information stays incomplete however many frames pass.
    return m_equipmentType != 0 && m_generation != 0 && m_imuFrequency != 0 && m_firstImuDateValid &&
           m_synchronizationMethod != -2;
}

void CTelegramRequiredInfoDetector::P_resetInformation()
{
    // Samples from before the reset must not count towards the new rate, so the detector goes and
    // F_onImu makes another at the next usable sample. m_imuKind is not reset and keeps the kind
    // seen first.
    m_frequencyDetector.reset();
    m_equipmentType = 0;
    m_generation = 0;
    m_imuFrequency = 0;
    m_firstImuDateValid = false;
    m_firstImuDate = 0;
    m_synchronizationMethod = -2;
}

bool CTelegramRequiredInfoDetector::F_examineFrame(const std::uint8_t* frame, std::size_t length,
                                                   std::uint64_t position)
{
    // The generation that the frame itself implies is tried first, so that even the frame that
    // nearly fills the queue can still settle it before the fallback below.
    P::E_insGeneration implied = P::insGenerationUnknown;
    if (m_generation == 0 && P::F_getInsGeneration(frame, length, implied) &&
        (implied == P::insGenerationII || implied == P::insGenerationIII))
        P_setGeneration(implied);
    // With a capacity of 1000 this holds while 999 frames are queued, which leaves one place free
    // when the open questions are given up. A capacity of 0 is excluded because 0 - 1 would wrap
    // round to the largest size.
    const bool queueNearlyFull = m_capacity > 0 && m_queue.size() == m_capacity - 1;
    if (m_generation == 0 && queueNearlyFull)
    {
        m_generation = P::insGenerationUnknownReported;
        m_report(E_info, "INS generation is unknown.");
    }
    // Giving up comes before the parsing, so a synchronization method carried by this same frame
    // is no longer taken.
    if (m_synchronizationMethod == -2 && queueNearlyFull)
        P_setSynchronizationMethod(-1);
    // The parser takes the position as two 32-bit halves: 0x100000002 goes in as low 2 and high 1.
    return P::CPelkorParser::F_parse(frame, length, static_cast<std::uint32_t>(position & 0xFFFFFFFFu),
                                     static_cast<std::uint32_t>(position >> 32));
}

void CTelegramRequiredInfoDetector::P_setEquipmentType(int code)
{
    m_equipmentType = code;
    std::string name = F_getEquipmentName(code);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    m_report(E_info, "INS equipment type is " + name + ".");
}

void CTelegramRequiredInfoDetector::P_setGeneration(int generation)
{
    m_generation = generation;
    // Callers pass only generation II or III; any other value would be reported as III.
    m_report(E_info, generation == P::insGenerationII ? "INS generation II detected."
                                                      : "INS generation III detected.");
}

void CTelegramRequiredInfoDetector::P_setSynchronizationMethod(int method)
{
    // Storing -1 ends the wait as much as a real method does, since the callers act only while the
    // value is -2.
    m_synchronizationMethod = method;
    const char* name = method == 0   ? "no synchronization"
                       : method == 1 ? "time only"
                       : method == 2 ? "time and PPS"
                                     : "unknown";
    m_report(E_info, F_formatMessage(c_synchronizationMethodIs, {name}));
}

bool CTelegramRequiredInfoDetector::F_onImu(int kind, int equipmentType, double seconds,
                                            std::uint16_t counter)
{
    // The first IMU telegram decides the kind, even when its time tag is refused below.
    if (m_imuKind == c_noImu)
        m_imuKind = kind;
    if (equipmentType > 0 && m_equipmentType == 0)
        P_setEquipmentType(equipmentType);
    // A refused time tag costs only the date and the frequency sample; the answer stays true, so
    // the parsing is not reported as failed.
    if (!F_isPlausibleSeconds(seconds))
        return true;
    if (!m_firstImuDateValid)
    {
        m_firstImuDateValid = true;
        // Seconds become 100-ns ticks: 12.5 s gives 125000000.
        m_firstImuDate = static_cast<std::int64_t>(seconds * 1e7);
    }
    if (m_imuFrequency != 0)
        return true;
    if (!m_frequencyDetector)
        m_frequencyDetector = std::make_unique<Business_Inertial::CImuFrequencyDetector>(m_maxMissingCount);
    // The detector takes times in units of 0.1 ms, so 12.5 s gives 125000. Up to 1e13 units do not
    // fit 32 bits, which is why the modulo is applied to the 64-bit value before the cast.
    const auto units = static_cast<std::int64_t>(seconds * 1e4);
    m_frequencyDetector->F_addSample(
        counter, static_cast<std::uint32_t>(units % Business_Inertial::CImuFrequencyDetector::c_timeModulo));
    // A rate that is available early is not used until m_minImuFrameCount records stand behind it.
    if (!m_frequencyDetector->F_isRateAvailable() ||
        m_frequencyDetector->F_getRecordCount() < m_minImuFrameCount)
        return true;
    const double measured = m_frequencyDetector->F_getRate();
    double nominal = 0.0;
    if (Business_Inertial::CImuFrequencyDetector::F_toNominalFrequency(measured, nominal))
    {
        m_imuFrequency = static_cast<std::uint32_t>(nominal);
        m_report(E_info, F_formatMessage(c_imuFrequencyIs, {static_cast<unsigned>(m_imuFrequency)}));
        return true;
    }
    // The measured number in the same text, as a real number: the detection starts again.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.3f", std::isfinite(measured) ? measured : 0.0);
    m_report(E_warning, "IMU data frequency is " + std::string(digits) + " Hz.");
    // m_imuFrequency is still 0, so the next samples build a new measurement, and the warning can
    // appear again.
    m_frequencyDetector->P_reset();
    return true;
}

bool CTelegramRequiredInfoDetector::F_onInsFogAcc(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                                  std::uint32_t)
{
    handled = true;
    P::_S_insFogAcc record;
    P::P_decode(frame, record);
    // This telegram's date is passed on as seconds without scaling, as in F_onInsImuV00; the V10,
    // V11 and V20 handlers divide theirs by 1e4.
    return F_onImu(c_fogAcc, record.equipmentType, record.date, record.counter);
}

bool CTelegramRequiredInfoDetector::F_onInsImuV00(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                                  std::uint32_t)
{
    handled = true;
    P::_S_insImuV00 record;
    P::P_decode(frame, record);
    return F_onImu(c_imuV00, record.equipmentType, record.date, record.counter);
}

bool CTelegramRequiredInfoDetector::F_onInsImuV10(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                                  std::uint32_t)
{
    handled = true;
    P::_S_insImuV10 record;
    P::P_decode(frame, record);
    // The date counts units of 0.1 ms, and the division by a double keeps the fraction: 125000
    // becomes 12.5 s.
    return F_onImu(c_imuV10, record.equipmentType, record.date / 1e4, record.counter);
}

bool CTelegramRequiredInfoDetector::F_onInsImu2V10(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                                   std::uint32_t)
{
    handled = true;
    P::_S_insImu2V10 record;
    P::P_decode(frame, record);
    // The -1 tells F_onImu that there is no equipment type to take, as in the two handlers below.
    // In a log with only such IMU telegrams, the type has to come from
    // F_onInsOrvikConfigurationV10.
    return F_onImu(c_imu2V10, -1, record.date / 1e4, record.counter);
}

bool CTelegramRequiredInfoDetector::F_onInsImu2V11(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                                   std::uint32_t)
{
    handled = true;
    P::_S_insImu2V11 record;
    P::P_decode(frame, record);
    return F_onImu(c_imu2V11, -1, record.date / 1e4, record.counter);
}

bool CTelegramRequiredInfoDetector::F_onInsImu2V20(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                                   std::uint32_t)
{
    handled = true;
    P::_S_insImu2V20 record;
    P::P_decode(frame, record);
    return F_onImu(c_imu2V20, -1, record.date / 1e4, record.counter);
}

bool CTelegramRequiredInfoDetector::F_onInsOrvikConfigurationV10(const std::uint8_t* frame,
                                                                 std::size_t length, bool& handled,
                                                                 std::uint32_t, std::uint32_t)
{
    handled = true;
    // Shorter frames are ignored without an error; the check also guarantees that bytes 4 and 5
    // can be read.
    if (length < 7)
        return true;
    const std::uint8_t field = frame[4];
    const std::uint8_t value = frame[5];
    // Byte 4 selects the setting and byte 5 holds its value, and each setting is accepted only
    // with its own frame length: 12 for the equipment type, 8 for the other two.
    if (length == 12 && field == 30 && m_equipmentType == 0 && value != 0)
        P_setEquipmentType(value);
    // A value other than 2 or 3 leaves the generation open for a later frame.
    if (m_generation == 0 && length == 8 && field == 29 && (value == 2 || value == 3))
        P_setGeneration(value == 2 ? P::insGenerationII : P::insGenerationIII);
    // A value above 2 settles the method as unknown: 2 is reported as time and PPS, while 7 is
    // stored as -1.
    if (m_synchronizationMethod == -2 && length == 8 && field == 42)
        P_setSynchronizationMethod(value <= 2 ? value : -1);
    return true;
}

} // namespace Application_PelkorDecode
