#include "decoder/pelkor_decode_worker_thread.h"

#include "console/console_app.h"
#include "decoder/pelkor_cipher.h"
#include "decoder/pelkor_frame.h"
#include "decoder/program_path.h"
#include "decoder/qdf_generator.h"
#include "decoder/readable_generators.h"
#include "decoder/style_sheet_rendering.h"
#include "platform/file_exception.h"
#include "platform/output_paths.h"

#include <chrono>
#include <filesystem>
#include <limits>

namespace Application_PelkorDecode
{

CPelkorDecodeWorkerThread::CPelkorDecodeWorkerThread(TNotification& notifier) : m_notifier(notifier) {}

CPelkorDecodeWorkerThread::~CPelkorDecodeWorkerThread()
{
    P_stopAndJoin();
}

std::string CPelkorDecodeWorkerThread::F_getSettingsPath() const
{
    const std::string program = F_getProgramPath();
    return program.empty() ? std::string() : program + ".conf.xml";
}

bool CPelkorDecodeWorkerThread::InitInstance()
{
    m_settings = std::make_unique<TSettings>();
    const std::string path = F_getSettingsPath();
    if (!path.empty())
        m_settings->F_load(path);
    return true;
}

bool CPelkorDecodeWorkerThread::F_start()
{
    if (F_isRunning())
        return false;
    m_stopEvent.P_reset();
    return CThread::F_start();
}

bool CPelkorDecodeWorkerThread::F_stop()
{
    return CThread::F_stop();
}

void CPelkorDecodeWorkerThread::P_sendMessage(int level, uint32_t id, const TMessageInserts& inserts)
{
    if (m_quiet && level != E_error)
        return;
    m_runNotifier.P_onMessage(level, F_formatMessage(id, inserts));
}

void CPelkorDecodeWorkerThread::CRunNotifier::P_onMessage(int level, const std::string& text)
{
    m_notifier.P_onMessage(level, text);
    if (m_generator != nullptr && level != E_info)
        m_generator->P_addRunMessage(level, text);
}

namespace
{

namespace P = Communication_Protocol_Pelkor;

constexpr uint32_t c_skipBeyondTotal = 3;
constexpr uint32_t c_stopBeyondTotal = 4;
constexpr uint32_t c_skipFailedBeyond = 5;
constexpr uint32_t c_skipNotBelowStop = 6;
constexpr uint32_t c_sorting = 10;
constexpr uint32_t c_sortFailed = 11;
constexpr uint32_t c_cipherMethodNotFound = 12;
constexpr uint32_t c_cipherKeyInvalid = 134;
constexpr uint32_t c_inputNotOpened = 13;
constexpr uint32_t c_totalSizeFailed = 17;
constexpr uint32_t c_skipFailed = 18;
constexpr uint32_t c_readFailed = 19;
constexpr uint32_t c_badFrameRead = 20;
constexpr uint32_t c_resyncFailed = 21;
constexpr uint32_t c_resynchronized = 22;
constexpr uint32_t c_unsupportedId = 24;
constexpr uint32_t c_unsupportedVersion = 25;
constexpr uint32_t c_checksumError = 26;
constexpr uint32_t c_badSize = 27;
constexpr uint32_t c_badTelegram = 28;
constexpr uint32_t c_inputEmpty = 117;
constexpr uint32_t c_inputCutInFrame = 118;
constexpr uint32_t c_bytesPassedOver = 119;
// The stop poll takes a lock and the clock costs more than decoding a frame: both are looked at once
// every so many frames (well under a millisecond of decoding), progress still at most every 500 ms.
constexpr uint32_t c_framesPerCheck = 256;
constexpr std::uint64_t c_progressMilliseconds = 500;

std::uint64_t F_ticks()
{
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

std::uint32_t F_low(std::uint64_t position)
{
    return static_cast<std::uint32_t>(position & 0xFFFFFFFFu);
}

std::uint32_t F_high(std::uint64_t position)
{
    return static_cast<std::uint32_t>(position >> 32);
}

// The last two bytes, big-endian, are one of the two sums of the bytes before them.
bool F_hasEitherChecksum(const std::uint8_t* frame, std::size_t length)
{
    const std::uint32_t trailer = P::F_readBigEndian16(frame + length - 2);
    return P::F_frameSumOf<false>(frame, length - 2) == trailer ||
           P::F_frameSumOf<true>(frame, length - 2) == trailer;
}

// Hands target the frames from the cursor on that lie whole in the buffer and pass their checks, up
// to count of them, none beyond the stop offset (0: none): the loop's common case, kept out of line
// so that it runs with only what it needs in registers. The frames handed over; the first one it
// leaves is for the full path. parsed is false when target asked to stop.
[[gnu::noinline]] std::uint32_t F_parseCheckedFrames(CBufferedFrameCursor& cursor, P::CPelkorParser& target,
                                                     int generation, std::uint64_t stop, std::uint32_t count,
                                                     bool& parsed)
{
    using E_take = CBufferedFrameCursor::E_take;
    const std::uint64_t last = stop != 0 ? stop : std::numeric_limits<std::uint64_t>::max();
    bool goOn = true;
    const std::uint32_t taken =
        cursor.F_takeFrames(count,
                            [&target, generation, last, &goOn](const std::uint8_t* frame, std::size_t length,
                                                               std::uint64_t position)
                            {
                                if (position > last || !P::F_passesFrame(generation, frame, length))
                                    return E_take::leave;
                                goOn = target.F_parse(frame, length, F_low(position), F_high(position));
                                return goOn ? E_take::takeNext : E_take::takeLast;
                            });
    parsed = goOn;
    return taken;
}

} // namespace

bool CPelkorDecodeWorkerThread::F_startPass(CPelkorFileSet& fileSet, std::uint64_t& total)
{
    const std::vector<std::string>& paths = fileSet.F_getPaths();
    if (!fileSet.F_openFirstFile())
    {
        P_sendMessage(E_error, c_inputNotOpened,
                      {paths.empty() ? std::string() : paths.front(), fileSet.F_getOpenError()});
        return false;
    }
    if (!fileSet.F_getTotalSize(total))
    {
        P_sendMessage(E_error, c_totalSizeFailed, {fileSet.F_getOpenError()});
        return false;
    }
    const std::uint64_t skip = m_parameters.m_skipOffset;
    const std::uint64_t stop = m_parameters.m_stopOffset;
    if (total != 0)
    {
        if (skip > total)
            P_sendMessage(E_warning, c_skipBeyondTotal);
        if (stop > total)
            P_sendMessage(E_warning, c_stopBeyondTotal);
    }
    if (skip != 0)
    {
        if (skip > total)
        {
            P_sendMessage(E_error, c_skipFailedBeyond);
            return false;
        }
        if (!fileSet.F_seek(static_cast<std::int64_t>(skip)) || fileSet.F_getPosition() != skip)
        {
            P_sendMessage(E_error, c_skipFailed);
            return false;
        }
        if (stop != 0 && skip >= stop)
        {
            P_sendMessage(E_error, c_skipNotBelowStop);
            return false;
        }
    }
    return true;
}

bool CPelkorDecodeWorkerThread::F_recover(CPelkorFileSet& fileSet, std::size_t length)
{
    std::uint64_t skipped = 0;
    if (!fileSet.F_seek(1 - static_cast<std::int64_t>(length)) || !fileSet.F_resynchronize(skipped))
    {
        P_sendMessage(E_error, c_resyncFailed);
        return false;
    }
    P_sendMessage(E_info, c_resynchronized, {static_cast<unsigned long long>(skipped)});
    return true;
}

bool CPelkorDecodeWorkerThread::F_recover(CPelkorFileSet& fileSet, std::size_t length, std::uint64_t position,
                                          const char* reason)
{
    if (!F_recover(fileSet, length))
        return false;
    const std::uint64_t resumed = fileSet.F_getPosition();
    if (resumed > position)
        m_skipped.push_back({F_pathAt(fileSet.F_getPaths(), position), position, resumed - position, reason});
    return true;
}

std::string CPelkorDecodeWorkerThread::F_pathAt(const std::vector<std::string>& paths,
                                                std::uint64_t offset) const
{
    std::uint64_t start = 0;
    for (std::size_t i = 0; i < paths.size() && i < m_inputSizes.size(); ++i)
    {
        if (offset < start + m_inputSizes[i])
            return paths[i];
        start += m_inputSizes[i];
    }
    return paths.empty() ? std::string() : paths.back();
}

void CPelkorDecodeWorkerThread::P_noteEmptyInputs(const std::vector<std::string>& paths)
{
    m_inputSizes.clear();
    std::uint64_t start = 0;
    for (const std::string& path : paths)
    {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        m_inputSizes.push_back(error ? 0 : static_cast<std::uint64_t>(size));
        if (!error && size == 0)
        {
            P_sendMessage(E_warning, c_inputEmpty, {path});
            m_skipped.push_back({path, start, 0, "empty file"});
        }
        start += m_inputSizes.back();
    }
}

bool CPelkorDecodeWorkerThread::F_detectCipherMethod(std::uint64_t& frameCount, bool& insSeen,
                                                     CPelkorFileSet& fileSet, int& method,
                                                     std::uint64_t frameLimit, bool* protectionSeen)
{
    frameCount = 0;
    insSeen = false;
    method = 0;
    std::uint64_t run = 0;
    bool succeeded = true;
    // A protected log tells itself by its keys: the key field or key index of its IMU telegrams
    // changes from run to run, or key blocks come. Looked for over as many IMU telegrams as a
    // deciphering run waits for its first key change.
    std::uint64_t imuTelegrams = 0;
    bool keySeen = false;
    std::uint16_t firstKey = 0;
    if (protectionSeen != nullptr)
        *protectionSeen = false;
    const auto searching = [&]
    {
        if (protectionSeen == nullptr)
            return run <= 9 && frameCount < frameLimit;
        return !*protectionSeen && imuTelegrams < frameLimit;
    };
    try
    {
        std::uint64_t total = 0;
        succeeded = F_startPass(fileSet, total);
        std::uint8_t frame[P::c_frameBufferSize];
        while (succeeded && !F_isStopSignalled() && searching())
        {
            const std::uint64_t position = fileSet.F_getPosition();
            if (m_parameters.m_stopOffset != 0 && m_parameters.m_stopOffset < position)
                break;
            std::size_t length = 0;
            if (!fileSet.F_readFrame(frame, length))
            {
                if (length == 0)
                    break;
                P_sendMessage(E_info, c_badFrameRead, {static_cast<unsigned long long>(position)});
                succeeded = F_recover(fileSet, length);
                continue;
            }
            if (length < P::c_minFrameLength || frame[0] != P::c_syncByte ||
                !F_hasEitherChecksum(frame, length))
            {
                P_sendMessage(E_warning, c_checksumError, {static_cast<unsigned long long>(position)});
                succeeded = F_recover(fileSet, length);
                continue;
            }
            const std::uint8_t id = frame[2];
            const std::uint8_t version = frame[3];
            int found = 0;
            if (P::F_isImuTelegram(id, version))
                found = id == 17 && version == 0x20 ? 2 : 1;
            if (found != 0)
            {
                run = method == 0 || method == found ? run + 1 : 1;
                method = found;
                ++imuTelegrams;
            }
            if (protectionSeen != nullptr)
            {
                const bool keyBlock = id == 22 && version == 0x10;
                const std::size_t keyEnd = found == 2 ? 11 : 12;
                if (found != 0 && length >= keyEnd + 2)
                {
                    const auto key =
                        static_cast<std::uint16_t>(found == 2 ? frame[10] : (frame[10] << 8) | frame[11]);
                    if (keySeen && key != firstKey)
                        *protectionSeen = true;
                    if (!keySeen)
                        firstKey = key;
                    keySeen = true;
                }
                if (keyBlock)
                    *protectionSeen = true;
            }
            if (id < 50)
                insSeen = true;
            ++frameCount;
        }
    }
    catch (const Platform::CFileException& exception)
    {
        P_sendMessage(E_error, c_readFailed, {exception.what()});
        succeeded = false;
    }
    fileSet.P_closeFile();
    return succeeded;
}

bool CPelkorDecodeWorkerThread::F_decodeFrames(CPelkorFileSet& fileSet, P::CPelkorParser& target,
                                               bool& stopped)
{
    stopped = false;
    bool succeeded = true;
    try
    {
        std::uint64_t total = 0;
        m_skipped.clear();
        P_noteEmptyInputs(fileSet.F_getPaths());
        if (!F_startPass(fileSet, total))
            return false;
        const std::uint64_t skip = m_parameters.m_skipOffset;
        const std::uint64_t stop = m_parameters.m_stopOffset;
        const std::uint64_t end = stop != 0 ? stop : total;
        std::uint64_t lastReport = F_ticks();
        int generation = P::insGenerationUnknown;
        const std::uint8_t* frame = nullptr;
        std::uint8_t held[P::c_frameBufferSize];
        std::uint32_t untilCheck = 0;
        // Every use of the set below but reading a frame whole in its buffer commits the cursor first.
        CBufferedFrameCursor cursor(fileSet);
        while (succeeded)
        {
            const bool polled = untilCheck == 0;
            untilCheck = polled ? c_framesPerCheck - 1 : untilCheck - 1;
            if (polled && F_isStopSignalled())
            {
                stopped = true;
                break;
            }
            const std::uint64_t position = cursor.F_getPosition();
            if (stop != 0 && stop < position)
                break;
            std::size_t length = 0;
            bool read = cursor.F_next(frame, length);
            if (!read)
            {
                cursor.P_commit();
                read = fileSet.F_readFrameInPlace(frame, length);
                cursor.P_refresh();
            }
            if (!read)
            {
                if (length == 0)
                {
                    P_noteEndOfData(fileSet, position, total);
                    break;
                }
                P_sendMessage(E_info, c_badFrameRead, {static_cast<unsigned long long>(position)});
                succeeded = F_recover(fileSet, length, position, "bad frame head");
                cursor.P_refresh();
                continue;
            }
            P::_S_frameCheck check;
            bool valid = P::F_validateFrame(generation, frame, length, check);
            if (!valid && generation == P::insGenerationUnknown && check.unsupported && !check.unknownId &&
                !check.unknownVersion && !check.sizeError && !check.checksumError)
            {
                // The bytes read in place do not survive the look ahead: keep a copy.
                std::copy(frame, frame + length, held);
                frame = held;
                cursor.P_commit();
                P::E_insGeneration found = P::insGenerationUnknown;
                const bool detected = fileSet.F_detectGeneration(found);
                cursor.P_refresh();
                if (!detected)
                {
                    P_sendMessage(E_error, MessageId::insGenerationNotDetected);
                    return false;
                }
                generation = found;
                valid = P::F_validateFrame(generation, frame, length, check);
            }
            if (!valid)
            {
                const char* reason = F_reportInvalidFrame(check, length, position);
                cursor.P_commit();
                succeeded = F_recover(fileSet, length, position, reason);
                cursor.P_refresh();
                continue;
            }
            succeeded = target.F_parse(frame, length, F_low(position), F_high(position));
            if (!succeeded)
                break;
            if (polled)
                P_reportProgress(cursor.F_getPosition() - skip, end - skip, lastReport);
            // The frames up to the next poll, as far as they need nothing of the above.
            untilCheck -= F_parseCheckedFrames(cursor, target, generation, stop, untilCheck, succeeded);
        }
        cursor.P_commit();
    }
    catch (const Platform::CFileException& exception)
    {
        P_sendMessage(E_error, c_readFailed, {exception.what()});
        succeeded = false;
    }
    P_reportPassLosses(fileSet);
    return succeeded;
}

void CPelkorDecodeWorkerThread::P_noteEndOfData(CPelkorFileSet& fileSet, std::uint64_t position,
                                                std::uint64_t total)
{
    // Bytes left before the end are a frame the input cuts, unless the input itself was cut while it
    // was read.
    fileSet.P_noteEndOfData();
    const auto& cuts = fileSet.F_getCutInputs();
    const bool lastCut =
        !cuts.empty() && cuts.back().streamOffset + cuts.back().sizeAtOpening - cuts.back().read == total;
    const std::uint64_t dataEnd = lastCut ? cuts.back().streamOffset : total;
    if (position < dataEnd)
    {
        P_sendMessage(
            E_warning, c_inputCutInFrame,
            {static_cast<unsigned long long>(position), static_cast<unsigned long long>(dataEnd - position)});
        m_skipped.push_back({F_pathAt(fileSet.F_getPaths(), position), position, dataEnd - position,
                             "frame cut by the end of the input"});
    }
}

const char* CPelkorDecodeWorkerThread::F_reportInvalidFrame(const P::_S_frameCheck& check, std::size_t length,
                                                            std::uint64_t position)
{
    const auto at = static_cast<unsigned long long>(position);
    if (check.unknownId)
    {
        P_sendMessage(E_warning, c_unsupportedId, {static_cast<int>(check.id), at});
        return "unsupported telegram id";
    }
    if (check.unknownVersion)
    {
        P_sendMessage(E_warning, c_unsupportedVersion,
                      {static_cast<int>(check.id), static_cast<int>(check.version), at});
        return "unsupported telegram version";
    }
    if (check.checksumError)
    {
        P_sendMessage(E_warning, c_checksumError, {at});
        return "checksum error";
    }
    if (check.sizeError)
    {
        P_sendMessage(
            E_warning, c_badSize,
            {static_cast<int>(check.id), static_cast<int>(check.version), static_cast<int>(length), at});
        return "bad telegram size";
    }
    P_sendMessage(E_warning, c_badTelegram, {at});
    return "bad telegram";
}

void CPelkorDecodeWorkerThread::P_reportProgress(std::uint64_t done, std::uint64_t whole,
                                                 std::uint64_t& lastReport)
{
    const std::uint64_t now = F_ticks();
    if (now < lastReport || now - lastReport > c_progressMilliseconds)
    {
        lastReport = now;
        m_notifier.P_onProgress(
            static_cast<float>(100.0 * static_cast<double>(static_cast<std::int64_t>(done)) /
                               static_cast<double>(static_cast<std::int64_t>(whole))));
    }
}

void CPelkorDecodeWorkerThread::P_reportPassLosses(const CPelkorFileSet& fileSet)
{
    // A file that ended before the size it had at its opening lost its last bytes to whatever cut it.
    for (const CPelkorFileSet::_S_cutInput& cut : fileSet.F_getCutInputs())
    {
        P_sendMessage(E_warning, MessageId::inputCutWhileRead,
                      {cut.path, static_cast<unsigned long long>(cut.sizeAtOpening),
                       static_cast<unsigned long long>(cut.read)});
        m_skipped.push_back(
            {cut.path, cut.streamOffset, cut.sizeAtOpening - cut.read, "input cut while it was read"});
        m_incomplete = true;
    }
    std::uint64_t passedOver = 0;
    for (const _S_skippedSpan& span : m_skipped)
        passedOver += span.bytes;
    if (passedOver > 0)
        P_sendMessage(
            E_warning, c_bytesPassedOver,
            {static_cast<unsigned long long>(passedOver), static_cast<unsigned int>(m_skipped.size())});
    if (!m_skipped.empty())
        m_incomplete = true;
}

bool CPelkorDecodeWorkerThread::F_checkOutputs(const COutputGenerator& generator,
                                               const std::vector<std::string>& rawLogs)
{
    // Every file read: the raw logs, the settings and the style sheets of the configuration logs.
    std::vector<std::string> inputs = rawLogs;
    inputs.push_back(F_getSettingsPath());
    const auto& general = m_settings->m_general;
    for (const std::string& sheet :
         {general.m_ins.m_confStyleSheet.F_getText(), general.m_haldor.m_confStyleSheet.F_getText(),
          general.m_usbl.m_confStyleSheet.F_getText()})
        inputs.push_back(F_styleSheetFile(sheet));
    // The frame decoder keeps frames in the temporary folder: a killed run's are stale there.
    return Platform::F_prepareOutputs(
        generator.F_getOutputPaths(m_parameters.m_output, inputs), inputs, {Platform::F_getTemporaryFolder()},
        {MessageId::outputIsInput, MessageId::outputIsFolder, MessageId::staleTemporariesRemoved},
        [this](int level, std::uint32_t id, const Platform::TMessageArgs& inserts)
        { P_sendMessage(level, id, inserts); });
}

E_decodingResult CPelkorDecodeWorkerThread::F_decode()
{
    const TSettings& settings = *m_settings;
    const auto& sorting = settings.m_general.m_fileSorting;
    CPelkorFileSet fileSet(
        &m_notifier, m_parameters.m_inputs, sorting.m_beginScanSize.F_getUInt64(),
        sorting.m_endScanSize.F_getUInt64(), sorting.m_forwardLookFrameCount.F_getInt(),
        settings.m_general.m_ins.m_imuFrequencyDetection.m_maxMissingCount.F_getUnsignedShort(),
        sorting.m_maxImuClockError.F_getDouble());
    if (m_parameters.m_sortMethod != E_sortNone && m_parameters.m_inputs.size() > 1)
    {
        P_sendMessage(E_info, c_sorting);
        const bool sorted =
            m_parameters.m_sortMethod == E_sortAlpha ? fileSet.F_sortAlphabetically() : fileSet.F_sortSmart();
        if (!sorted)
        {
            P_sendMessage(E_error, c_sortFailed);
            return E_decodingResult::failed;
        }
    }

    const std::unique_ptr<COutputGenerator> generator = F_createGenerator();
    if (!generator)
        return E_decodingResult::failed;
    if (!F_checkOutputs(*generator, fileSet.F_getPaths()))
        return E_decodingResult::failed;
    return F_decodeInto(fileSet, *generator);
}

std::unique_ptr<COutputGenerator> CPelkorDecodeWorkerThread::F_createGenerator() const
{
    const TSettings& settings = *m_settings;
    if (m_parameters.m_format == E_formatQdf)
        return std::make_unique<CQdfGenerator>(settings, m_notifier, m_parameters.m_utcDate,
                                               m_parameters.m_maxMissed < 0
                                                   ? std::uint16_t{65535}
                                                   : static_cast<std::uint16_t>(m_parameters.m_maxMissed),
                                               m_parameters.m_clockDriftCompensation,
                                               m_parameters.m_syntheticClock, m_parameters.m_imu5msOffset);
    return F_createReadableGenerator(m_parameters.m_format, settings, m_notifier);
}

E_decodingResult CPelkorDecodeWorkerThread::F_decodeInto(CPelkorFileSet& fileSet, COutputGenerator& generator)
{
    const TSettings& settings = *m_settings;
    m_skipped.clear();
    m_runNotifier.P_setGenerator(&generator);
    bool succeeded = true;
    bool stopped = false;
    std::unique_ptr<CPelkorCipher> ownCipher;
    std::unique_ptr<CFrameDecoder> frameDecoder;
    const std::uint64_t threshold = settings.m_general.m_ins.m_keyNeededThreshold.F_getUInt64();
    std::uint64_t frameCount = 0;
    bool insSeen = false;
    int method = 0;
    if (!m_parameters.m_decipher)
    {
        // Deciphering off decodes the IMU telegrams as they stand, unless they are protected: their
        // values would be meaningless then, and they are left out, each counted.
        bool protectionSeen = false;
        // The decoding pass says what this look finds on its way (damage, /skip and /stop).
        m_quiet = true;
        succeeded = F_detectCipherMethod(frameCount, insSeen, fileSet, method, threshold, &protectionSeen);
        m_quiet = false;
        stopped = succeeded && F_isStopSignalled();
        if (succeeded && !stopped && protectionSeen)
        {
            if (method == 2)
                frameDecoder =
                    std::make_unique<CFrameDecoderExternalKey>(m_runNotifier, threshold, generator, nullptr);
            else
                frameDecoder =
                    std::make_unique<CFrameDecoderInternalKey>(m_runNotifier, threshold, generator, nullptr);
            frameDecoder->P_setDecipheringOff();
        }
    }
    else
    {
        succeeded = F_detectCipherMethod(frameCount, insSeen, fileSet, method, threshold);
        // A stop during the search ends the run: what the search found so far decides nothing.
        stopped = succeeded && F_isStopSignalled();
        if (succeeded && !stopped && method == 0 && insSeen)
        {
            P_sendMessage(E_error, c_cipherMethodNotFound, {static_cast<unsigned long>(frameCount)});
            succeeded = false;
        }
        // The program's own cipher, unless one was installed; without a key, none.
        const IFrameCipher* cipher = m_cipher;
        const std::string keyText = settings.m_general.m_ins.m_cipherKey.F_getText();
        CPelkorCipher::TKey key{};
        if (succeeded && !stopped && method != 0 && cipher == nullptr &&
            keyText.find_first_not_of(" \t\r\n") != std::string::npos)
        {
            if (CPelkorCipher::F_parseKey(keyText, key))
                ownCipher = std::make_unique<CPelkorCipher>(key);
            else
            {
                P_sendMessage(E_error, c_cipherKeyInvalid);
                succeeded = false;
            }
            key.fill(0);
            cipher = ownCipher.get();
        }
        if (succeeded && !stopped && method == 1)
            frameDecoder =
                std::make_unique<CFrameDecoderInternalKey>(m_runNotifier, threshold, generator, cipher);
        else if (succeeded && !stopped && method == 2)
            frameDecoder =
                std::make_unique<CFrameDecoderExternalKey>(m_runNotifier, threshold, generator, cipher);
    }
    if (succeeded && !stopped)
    {
        Communication_Protocol_Pelkor::CPelkorParser& target =
            frameDecoder ? static_cast<Communication_Protocol_Pelkor::CPelkorParser&>(*frameDecoder)
                         : generator;
        succeeded = generator.F_open(fileSet.F_getPaths(), m_parameters.m_output) &&
                    F_decodeFrames(fileSet, target, stopped);
    }
    // Whatever the frame decoder still holds reaches the generator before it closes, unless the
    // run was stopped: its outputs are given up then, and the held frames go with its temporaries.
    if (frameDecoder && !stopped && !frameDecoder->P_finish())
        succeeded = false;
    // A stop that came after the loop's last poll still stops the run: nothing is committed until
    // the generator closes, and the user asked while the run was going.
    if (succeeded && !stopped && F_isStopSignalled())
        stopped = true;
    // Telegrams left out for want of their key are input lost.
    if (frameDecoder && frameDecoder->F_getUndecipheredCount() > 0)
        m_incomplete = true;
    fileSet.P_closeFile();
    E_decodingResult result = !succeeded ? E_decodingResult::failed
                              : stopped  ? E_decodingResult::stopped
                                         : E_decodingResult::succeeded;
    generator.P_setSkippedSpans(m_skipped);
    generator.P_setIncomplete(m_incomplete);
    generator.P_close(result);
    m_runNotifier.P_setGenerator(nullptr);
    // What the output's handlers left out, up to their closing, is input lost too.
    if (generator.F_hasLeftOutRecords())
        m_incomplete = true;
    if (generator.F_hasOutputFailed())
        result = E_decodingResult::failed;
    if (result == E_decodingResult::succeeded && generator.F_hasWrittenNothing())
    {
        P_sendMessage(E_warning, MessageId::nothingWritten, {m_parameters.m_output});
        m_incomplete = true;
    }
    if (result == E_decodingResult::stopped)
        P_sendMessage(E_warning, MessageId::decodingStopped, {m_parameters.m_output});
    return result;
}

int CPelkorDecodeWorkerThread::Run()
{
    E_decodingResult result = E_decodingResult::failed;
    m_incomplete = false;
    m_skipped.clear();
    try
    {
        result = F_decode();
    }
    catch (const std::exception& exception)
    {
        m_notifier.P_onMessage(E_error, exception.what());
    }
    catch (...)
    {
        m_notifier.P_onMessage(E_error, "unexpected error");
    }
    m_settings.reset();
    m_runResult = result;
    m_notifier.P_onProgress(100.0F);
    if (Application::CConsoleApp* application = Application::CConsoleApp::F_getApp())
        application->P_endCommandLoop();
    return 0;
}

} // namespace Application_PelkorDecode
