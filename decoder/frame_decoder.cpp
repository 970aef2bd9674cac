#include "decoder/frame_decoder.h"

#include "decoder/imu_increments.h"
#include "decoder/pelkor_decode_messages.h"
#include "decoder/pelkor_frame.h"
#include "decoder/pelkor_records.h"
#include "platform/temporary_file.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace Application_PelkorDecode
{

namespace P = Communication_Protocol_Pelkor;

namespace
{

constexpr uint32_t c_noKeyDetected = 66;
constexpr uint32_t c_temporaryName = 70;
constexpr uint32_t c_temporaryOpen = 71;
constexpr uint32_t c_temporaryWrite = 72;
constexpr uint32_t c_temporaryDelete = 73;
constexpr uint32_t c_temporaryRead = 74;
constexpr uint32_t c_temporarySwap = 75;
constexpr uint32_t c_missingKeyBlock = 104;
constexpr uint32_t c_undeciphered = 115;
constexpr uint32_t c_noCipher = 116;

std::uint64_t F_position(std::uint32_t low, std::uint32_t high)
{
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

// Beyond any IMU's measurement in the telegrams' units: angle and velocity increments, rates in
// rad/s, accelerations in m/s^2 (100 g is about 1 000).
constexpr float c_measurableLimit = 1.0e4F;
// The increments of Imu2 0x10, read as the writer reads them: beyond 1 rad or 20 m/s in one sample
// (at 50 Hz, 2 900 deg/s and 100 g) is no IMU. A count of random bits stays within them one time
// in ten, so that a wrong key is told as surely as among floats.
constexpr float c_measurableAngleIncrement = 1.0F;
constexpr float c_measurableSpeedIncrement = 20.0F;

template <class TRecord> bool F_recordIsMeasurable(const std::uint8_t* frame, float& value)
{
    TRecord record;
    P::P_decode(frame, record);
    for (const float word : {record.fog1, record.fog2, record.fog3, record.acc1, record.acc2, record.acc3})
        if (!std::isfinite(word) || std::fabs(word) > c_measurableLimit)
        {
            value = word;
            return false;
        }
    return true;
}

bool F_incrementsAreMeasurable(const std::uint8_t* frame, float& value)
{
    P::_S_insImu2V10 record;
    P::P_decode(frame, record);
    const std::array<float, 6> increments = F_imu2V10Increments(record);
    for (std::size_t i = 0; i < increments.size(); ++i)
        if (std::fabs(increments[i]) > (i < 3 ? c_measurableAngleIncrement : c_measurableSpeedIncrement))
        {
            value = increments[i];
            return false;
        }
    return true;
}

} // namespace

bool F_hasMeasurableValues(const std::uint8_t* frame, std::size_t length, float& value)
{
    const std::uint8_t id = frame[2];
    const std::uint8_t version = frame[3];
    if (id == 0 && length == P::_S_insFogAcc::c_size)
        return F_recordIsMeasurable<P::_S_insFogAcc>(frame, value);
    if (id == 12 && version == 0x00 && length == P::_S_insImuV00::c_size)
        return F_recordIsMeasurable<P::_S_insImuV00>(frame, value);
    if (id == 12 && version == 0x10 && length == P::_S_insImuV10::c_size)
        return F_recordIsMeasurable<P::_S_insImuV10>(frame, value);
    if (id == 17 && version == 0x10 && length == P::_S_insImu2V10::c_size)
        return F_incrementsAreMeasurable(frame, value);
    if (id == 17 && version == 0x11 && length == P::_S_insImu2V11::c_size)
        return F_recordIsMeasurable<P::_S_insImu2V11>(frame, value);
    if (id == 17 && version == 0x20 && length == P::_S_insImu2V20::c_size)
        return F_recordIsMeasurable<P::_S_insImu2V20>(frame, value);
    return true;
}

CFrameDecoder::CFrameDecoder(TNotification& notifier, std::uint64_t keyNeededThreshold,
                             P::CPelkorParser& downstream, const IFrameCipher* cipher)
    : m_notifier(notifier), m_cipher(cipher), m_downstream(downstream),
      m_keyNeededThreshold(keyNeededThreshold)
{
}

CFrameDecoder::~CFrameDecoder()
{
    P_closeAndDelete(m_writeFile, m_writeTemporary);
    P_closeAndDelete(m_readFile, m_readTemporary);
}

void CFrameDecoder::P_report(int level, const std::string& text) const
{
    m_notifier.P_onMessage(level, text);
}

void CFrameDecoder::P_closeAndDelete(std::FILE*& file, std::unique_ptr<Platform::CTemporaryFile>& temporary)
{
    if (file != nullptr)
        std::fclose(file);
    file = nullptr;
    temporary.reset();
}

bool CFrameDecoder::F_parse(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                            std::uint32_t positionHigh)
{
    const std::uint64_t position = F_position(positionLow, positionHigh);
    if (frame == nullptr || length < 4 || length > P::c_maxFrameLength)
        return m_downstream.F_parse(frame, length, positionLow, positionHigh);
    if (F_isProtected(frame, length))
        return F_onProtected(frame, length, position);
    bool result = true;
    if (F_takesOwnTelegram(frame, length, position, result))
        return result;
    if (!m_started)
        return m_downstream.F_parse(frame, length, positionLow, positionHigh);
    if (!F_holdFrame(frame, length, position))
        return false;
    return !F_hasReplayableFrames() || F_replayFrame();
}

bool CFrameDecoder::F_takesOwnTelegram(const std::uint8_t*, std::size_t, std::uint64_t, bool&)
{
    return false;
}

bool CFrameDecoder::F_holdFrame(const std::uint8_t* frame, std::size_t length, std::uint64_t position)
{
    if (m_writeFile == nullptr)
    {
        auto temporary = std::make_unique<Platform::CTemporaryFile>();
        std::string error;
        if (!temporary->F_createIn(Platform::F_getTemporaryFolder(), "ZQ2", error))
        {
            P_report(E_error, F_formatMessage(c_temporaryName));
            return false;
        }
        m_temporaryNames.push_back(temporary->F_getPath());
        m_writeFile = std::fopen(temporary->F_getPath().c_str(), "w+be");
        if (m_writeFile == nullptr)
        {
            P_report(E_error, F_formatMessage(c_temporaryOpen, {std::strerror(errno)}));
            return false;
        }
        m_writeTemporary = std::move(temporary);
    }
    const auto size = static_cast<std::uint32_t>(length);
    if (std::fwrite(&size, sizeof size, 1, m_writeFile) != 1 ||
        std::fwrite(&position, sizeof position, 1, m_writeFile) != 1 ||
        std::fwrite(frame, 1, length, m_writeFile) != length)
    {
        P_report(E_error, F_formatMessage(c_temporaryWrite, {std::strerror(errno)}));
        return false;
    }
    return true;
}

bool CFrameDecoder::F_swapFiles()
{
    if (m_readFile != nullptr)
        P_closeAndDelete(m_readFile, m_readTemporary);
    if (m_writeFile == nullptr)
        return true;
    if (std::fflush(m_writeFile) != 0 || std::fseek(m_writeFile, 0, SEEK_SET) != 0)
    {
        P_report(E_error, F_formatMessage(c_temporarySwap, {std::strerror(errno)}));
        return false;
    }
    m_readFile = m_writeFile;
    m_readTemporary = std::move(m_writeTemporary);
    m_writeFile = nullptr;
    return true;
}

bool CFrameDecoder::F_replayFrame()
{
    if (m_readFile == nullptr)
        return true;
    std::uint32_t size = 0;
    if (std::fread(&size, sizeof size, 1, m_readFile) != 1)
    {
        if (std::ferror(m_readFile) != 0)
        {
            P_report(E_error, F_formatMessage(c_temporaryRead, {std::strerror(errno)}));
            return false;
        }
        std::fclose(m_readFile);
        m_readFile = nullptr;
        const bool deleted = ::unlink(m_readTemporary->F_getPath().c_str()) == 0;
        const int error = errno;
        m_readTemporary.reset();
        if (!deleted)
        {
            P_report(E_error, F_formatMessage(c_temporaryDelete, {std::strerror(error)}));
            return false;
        }
        return true;
    }
    std::uint64_t position = 0;
    std::uint8_t frame[P::c_frameBufferSize];
    if (size < 4 || size > P::c_maxFrameLength)
    {
        P_report(E_error, F_formatMessage(c_temporaryRead,
                                          {m_readTemporary->F_getPath() + ": a record of " +
                                           std::to_string(size) + " bytes, which no frame has (4 to 255)"}));
        return false;
    }
    if (std::fread(&position, sizeof position, 1, m_readFile) != 1 ||
        std::fread(frame, 1, size, m_readFile) != size)
    {
        const std::string reason = std::ferror(m_readFile) != 0 ? std::string(std::strerror(errno))
                                                                : "the file ends inside a record of " +
                                                                      std::to_string(size) + " bytes";
        P_report(E_error, F_formatMessage(c_temporaryRead, {m_readTemporary->F_getPath() + ": " + reason}));
        return false;
    }
    return F_deliver(frame, size, position);
}

bool CFrameDecoder::F_deliver(std::uint8_t* frame, std::size_t length, std::uint64_t position)
{
    if (F_isProtected(frame, length))
    {
        std::array<std::uint32_t, 6> keyWords{};
        std::size_t count = 0;
        if (m_cipher == nullptr || !F_getKeyWords(frame, length, keyWords, count))
        {
            // A frame whose values cannot be deciphered is not written as it is; what it holds in the
            // clear (its date and counter) still dates the INS's other telegrams.
            ++m_undeciphered;
            return m_downstream.F_parseWithheld(frame, length,
                                                static_cast<std::uint32_t>(position & 0xFFFFFFFFu),
                                                static_cast<std::uint32_t>(position >> 32));
        }
        m_cipher->P_decipher(frame, length, keyWords.data(), count);
        if (!F_judgeDeciphered(frame, length, keyWords, count, position))
            return false;
    }
    return m_downstream.F_parse(frame, length, static_cast<std::uint32_t>(position & 0xFFFFFFFFu),
                                static_cast<std::uint32_t>(position >> 32));
}

bool CFrameDecoder::F_judgeDeciphered(const std::uint8_t* frame, std::size_t length,
                                      const std::array<std::uint32_t, 6>& keyWords, std::size_t count,
                                      std::uint64_t position)
{
    // Once refused, the key deciphers nothing more: the frames still held are not delivered.
    if (m_keyRefused)
        return false;
    if (count != m_judgedKeyCount || keyWords != m_judgedKey)
    {
        m_judgedKey = keyWords;
        m_judgedKeyCount = count;
        m_judgedRunStart = position;
        m_judged = 0;
        m_implausible = 0;
    }
    if (m_judged >= c_judgedTelegrams)
        return true;
    ++m_judged;
    float value = 0.0F;
    if (F_hasMeasurableValues(frame, length, value))
        return true;
    if (m_implausible++ == 0)
        m_implausibleValue = value;
    if (2 * m_implausible < c_judgedTelegrams)
        return true;
    m_keyRefused = true;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", static_cast<double>(m_implausibleValue));
    P_report(E_error,
             F_formatMessage(MessageId::implausibleDecipheredValues,
                             {static_cast<unsigned>(m_implausible), static_cast<unsigned>(m_judged),
                              static_cast<unsigned long long>(m_judgedRunStart), std::string(shown)}));
    return false;
}

bool CFrameDecoder::F_replayAll()
{
    while (F_hasReplayableFrames())
        if (!F_replayFrame())
            return false;
    return true;
}

bool CFrameDecoder::F_checkThreshold()
{
    if (m_keyChanges != 0 || m_protectedCount < m_keyNeededThreshold)
        return true;
    P_report(E_error, F_formatMessage(c_noKeyDetected, {static_cast<unsigned long long>(m_protectedCount)}));
    return false;
}

bool CFrameDecoder::P_finish()
{
    bool delivered = F_replayAll();
    // The last run waits on the write side: it is delivered too, with its key when it can be had.
    if (delivered && m_writeFile != nullptr)
    {
        P_prepareLastRun();
        delivered = F_swapFiles();
        while (delivered && m_readFile != nullptr)
            delivered = F_replayFrame();
    }
    if (m_undeciphered != 0)
    {
        if (m_decipheringOff)
            P_report(E_warning, F_formatMessage(MessageId::protectedWithoutDeciphering));
        else if (m_cipher == nullptr)
            P_report(E_warning, F_formatMessage(c_noCipher));
        P_report(E_warning,
                 F_formatMessage(c_undeciphered, {static_cast<unsigned long long>(m_undeciphered)}));
    }
    P_closeAndDelete(m_writeFile, m_writeTemporary);
    P_closeAndDelete(m_readFile, m_readTemporary);
    return delivered;
}

// ---------------------------------------------------------------------------------------------
// Internal key

bool CFrameDecoderInternalKey::F_isProtected(const std::uint8_t* frame, std::size_t length) const
{
    if (length < 12)
        return false;
    const std::uint8_t id = frame[2];
    const std::uint8_t version = frame[3];
    return id == 0 || (id == 12 && (version == 0x00 || version == 0x10)) ||
           (id == 17 && (version == 0x10 || version == 0x11));
}

bool CFrameDecoderInternalKey::F_onProtected(const std::uint8_t* frame, std::size_t length,
                                             std::uint64_t position)
{
    const auto keyField = static_cast<std::uint16_t>((frame[10] << 8) | frame[11]);
    ++m_protectedCount;
    if (m_started && keyField != m_keyField)
    {
        std::uint16_t ruled = 0;
        m_changesFollowRule = m_changesFollowRule && m_cipher != nullptr &&
                              m_cipher->F_getNextKeyField(m_keyField, ruled) && ruled == keyField;
        ++m_keyChanges;
        if (!F_replayAll() || !F_swapFiles())
            return false;
        m_waitingKeyKnown = m_cipher != nullptr;
        m_waitingKeyWord = m_cipher != nullptr ? m_cipher->F_deriveKeyWord(keyField) : 0;
    }
    else if (m_started && !F_checkThreshold())
    {
        return false;
    }
    m_started = true;
    if (!F_holdFrame(frame, length, position))
        return false;
    m_keyField = keyField;
    return !F_hasReplayableFrames() || F_replayFrame();
}

void CFrameDecoderInternalKey::P_prepareLastRun()
{
    std::uint16_t next = 0;
    m_waitingKeyKnown =
        m_cipher != nullptr && m_changesFollowRule && m_cipher->F_getNextKeyField(m_keyField, next);
    m_waitingKeyWord = m_waitingKeyKnown ? m_cipher->F_deriveKeyWord(next) : 0;
}

bool CFrameDecoderInternalKey::F_getKeyWords(const std::uint8_t*, std::size_t,
                                             std::array<std::uint32_t, 6>& keyWords, std::size_t& count) const
{
    // The frames being delivered are those of the waiting run (the last run at the end has none).
    if (!m_waitingKeyKnown || !F_hasReadSide())
        return false;
    keyWords[0] = m_waitingKeyWord;
    count = 1;
    return true;
}

// ---------------------------------------------------------------------------------------------
// External key

bool CFrameDecoderExternalKey::F_isProtected(const std::uint8_t* frame, std::size_t length) const
{
    return length >= 11 && frame[2] == 17 && frame[3] == 0x20;
}

bool CFrameDecoderExternalKey::F_hasReplayableFrames() const
{
    return CFrameDecoder::F_hasReplayableFrames() && m_runWaiting && m_slots[m_waitingIndex].present;
}

bool CFrameDecoderExternalKey::F_takesOwnTelegram(const std::uint8_t* frame, std::size_t length,
                                                  std::uint64_t position, bool& result)
{
    if (frame[2] != 22 || frame[3] != 0x10 || length != 31)
        return false;
    _S_keySlot& slot = m_slots[frame[4]];
    for (std::size_t i = 0; i < 6; ++i)
    {
        const std::uint8_t* word = frame + 5 + 4 * i;
        slot.words[i] = (static_cast<std::uint32_t>(word[0]) << 24) |
                        (static_cast<std::uint32_t>(word[1]) << 16) |
                        (static_cast<std::uint32_t>(word[2]) << 8) | word[3];
    }
    slot.present = true;
    result = F_holdFrame(frame, length, position) && (!F_hasReplayableFrames() || F_replayFrame());
    return true;
}

bool CFrameDecoderExternalKey::F_onProtected(const std::uint8_t* frame, std::size_t length,
                                             std::uint64_t position)
{
    const std::uint8_t index = frame[10];
    ++m_protectedCount;
    if (m_started && index != m_currentIndex)
    {
        m_slots[index].present = false;
        ++m_keyChanges;
        if (F_hasReadSide() && m_runWaiting && !m_slots[m_waitingIndex].present)
        {
            P_report(E_error,
                     F_formatMessage(c_missingKeyBlock, {static_cast<unsigned long long>(position)}));
            return false;
        }
        if (!F_replayAll() || !F_swapFiles())
            return false;
        m_waitingIndex = m_currentIndex;
        m_runWaiting = true;
    }
    else if (m_started && !F_checkThreshold())
    {
        return false;
    }
    m_started = true;
    if (!F_holdFrame(frame, length, position))
        return false;
    m_currentIndex = index;
    return !F_hasReplayableFrames() || F_replayFrame();
}

bool CFrameDecoderExternalKey::F_getKeyWords(const std::uint8_t* frame, std::size_t,
                                             std::array<std::uint32_t, 6>& keyWords, std::size_t& count) const
{
    const _S_keySlot& slot = m_slots[frame[10]];
    if (!slot.present)
        return false;
    keyWords = slot.words;
    count = 6;
    return true;
}

} // namespace Application_PelkorDecode
