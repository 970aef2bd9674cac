#include "importers/sentrel/sentrel_worker_thread.h"

#include "console/console_app.h"
#include "console/run_summary.h"
#include "foundation/text_conversion.h"
#include "foundation/version_info.h"
#include "importers/sentrel/nmea_fields.h"
#include "importers/sentrel/nmea_sentence_gprmc.h"
#include "platform/output_paths.h"
#include "platform/temporary_file.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_haldor_packets.h"
#include "qdf/qdf_ins_packets.h"
#include "qdf/qdf_nmea_packets.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace Application_Sentrel
{

using Application_Sentrel_Configuration::CSentrelConfigFile;
using Tools_DateTime::CDateTime;
using Tools_DateTime::CDateTimeSpan;

namespace
{

// A time of day that goes back by more than this starts a new day; a smaller step back is a
// sentence out of order.
constexpr double c_dayBoundaryStepSeconds = 12.0 * 3600.0;

// Reads a text file in parts of at most 1023 bytes, each ending at a line end or where the part is
// full, as a 1024-byte line buffer does. A carriage return, a line feed and the pair of them each end
// a line: receivers and the programs that copy their output write all three.
class CLineReader
{
  public:
    static constexpr std::size_t c_maxPart = 1023;

    ~CLineReader() { P_close(); }

    // False with errno set when the file cannot be opened or is a folder.
    bool F_open(const std::string& path)
    {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            return false;
        struct stat status = {};
        if (::fstat(m_fd, &status) != 0 || S_ISDIR(status.st_mode))
        {
            const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
            P_close();
            errno = error;
            return false;
        }
        m_size = S_ISREG(status.st_mode) ? static_cast<uint64_t>(status.st_size) : 0;
        m_device = status.st_dev;
        m_inode = status.st_ino;
        return true;
    }
    void P_close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    bool F_rewind()
    {
        m_begin = m_end = 0;
        m_position = 0;
        m_afterCarriageReturn = false;
        return ::lseek(m_fd, 0, SEEK_SET) == 0;
    }
    // The next part, its line end included; false at the end of the file or on a read error.
    bool F_readPart(std::string& part)
    {
        part.clear();
        while (part.size() < c_maxPart)
        {
            if (m_begin == m_end && !F_fill())
                break;
            // The line feed of a carriage return and line feed pair ends the line the return ended.
            if (m_afterCarriageReturn && m_buffer[m_begin] == '\n')
            {
                ++m_begin;
                ++m_position;
                m_afterCarriageReturn = false;
                continue;
            }
            m_afterCarriageReturn = false;
            const std::size_t room = c_maxPart - part.size();
            const char* first = m_buffer + m_begin;
            const char* last = m_buffer + m_begin + std::min(room, m_end - m_begin);
            const char* lineEnd = std::find_if(first, last, [](char c) { return c == '\n' || c == '\r'; });
            const char* stop = lineEnd == last ? last : lineEnd + 1;
            part.append(first, stop);
            m_begin += static_cast<std::size_t>(stop - first);
            m_position += static_cast<uint64_t>(stop - first);
            if (lineEnd != last)
            {
                m_afterCarriageReturn = *lineEnd == '\r';
                break;
            }
        }
        return !part.empty();
    }
    // Whether the last part ended its line.
    static bool F_endsLine(const std::string& part)
    {
        return !part.empty() && (part.back() == '\n' || part.back() == '\r');
    }
    bool F_hasFailed() const { return m_failed; }
    int F_getError() const { return m_error; }
    uint64_t F_getSize() const { return m_size; }
    uint64_t F_getPosition() const { return m_position; }
    bool F_isSameFile(const struct stat& status) const
    {
        return status.st_dev == m_device && status.st_ino == m_inode;
    }

  private:
    bool F_fill()
    {
        ssize_t got = 0;
        do
            got = ::read(m_fd, m_buffer, sizeof m_buffer);
        while (got < 0 && errno == EINTR);
        if (got < 0)
        {
            m_failed = true;
            m_error = errno;
        }
        m_begin = 0;
        m_end = got > 0 ? static_cast<std::size_t>(got) : 0;
        return m_end > 0;
    }

    int m_fd = -1;
    char m_buffer[65536];
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    uint64_t m_position = 0;
    uint64_t m_size = 0;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_failed = false;
    int m_error = 0;
    bool m_afterCarriageReturn = false;
};

// Takes the trailing carriage returns and line feeds off the line.
void P_cutLineEnd(std::string& line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
}

// Each '$' of a line starts a sentence, since NMEA text holds no other: a lost line end glues a
// sentence to the one before it, a receiver that writes its binary messages into the stream of its
// sentences leaves their bytes before a sentence on its line (their last byte may be any, a letter or
// '~' as well as a control byte), and a reset leaves a sentence cut short before the next. The
// positions of the line's '$'.
std::vector<std::size_t> F_sentenceStarts(const std::string& line)
{
    std::vector<std::size_t> starts;
    for (std::size_t dollar = line.find('$'); dollar != std::string::npos;
         dollar = line.find('$', dollar + 1))
        starts.push_back(dollar);
    return starts;
}

// The pieces of a line that are sentences to convert, and whether other bytes came before one of
// them: a piece that is no sentence before one that is was passed over, one after the last that is
// remains to be rejected with its reason. A line with no sentence at all is one piece, the whole line,
// so that its rejection says what is wrong with it.
struct _S_linePieces
{
    std::vector<std::string> m_pieces;
    bool m_passedOver = false;
};

_S_linePieces F_linePieces(const std::string& line, Communication_Protocol_Nmea::CNmeaSentence& sentence,
                           bool verifyChecksum)
{
    _S_linePieces result;
    // A line with no '$' past its first byte is one piece whatever it parses to; the caller parses it.
    if (line.find('$', 1) == std::string::npos)
    {
        result.m_pieces.push_back(line);
        return result;
    }
    const std::vector<std::size_t> starts = F_sentenceStarts(line);
    std::vector<std::string> pieces;
    std::vector<bool> parses;
    for (std::size_t i = 0; i < starts.size(); ++i)
    {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : line.size();
        pieces.push_back(line.substr(starts[i], end - starts[i]));
        parses.push_back(sentence.F_parse(pieces.back(), verifyChecksum));
    }
    const auto lastSentence = std::find(parses.rbegin(), parses.rend(), true);
    if (lastSentence == parses.rend())
    {
        result.m_pieces.push_back(line);
        return result;
    }
    const std::size_t last = static_cast<std::size_t>(parses.rend() - lastSentence) - 1;
    bool before = starts.front() > 0;
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        if (parses[i] || i > last)
        {
            result.m_passedOver |= before && parses[i];
            before = false;
            result.m_pieces.push_back(std::move(pieces[i]));
        }
        else
            before = true;
    }
    return result;
}

// Lines reported one by one before the rest are only counted.
constexpr uint64_t c_reportedRejections = 20;
// Distinct sentence kinds counted by name; further ones count together.
constexpr std::size_t c_countedTags = 50;

// Outside text as a message shows it: at most the first characters, control bytes as '?'.
std::string F_shown(const std::string& text, std::size_t length)
{
    std::string shown = text.substr(0, length);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = '?';
    return shown + (text.size() > length ? "..." : "");
}

// Why a line is not a sentence (the reasons of the base parse, in its order).
std::string F_notASentence(const std::string& line, bool verifyChecksum)
{
    if (line.empty())
        return "empty line";
    if (line[0] != '$')
        return "not a sentence: it does not start with '$' ('" + F_shown(line, 20) + "')";
    if (line.size() < 4 || line[line.size() - 3] != '*')
        return "no checksum '*hh' at its end: the line is cut or truncated ('..." +
               F_shown(line.substr(line.size() > 20 ? line.size() - 20 : 0), 20) + "')";
    const std::string given = line.substr(line.size() - 2);
    if (!std::isxdigit(static_cast<unsigned char>(given[0])) ||
        !std::isxdigit(static_cast<unsigned char>(given[1])))
        return "the checksum '*" + F_shown(given, 2) + "' is not hexadecimal";
    if (verifyChecksum)
    {
        char computed[8];
        std::snprintf(
            computed, sizeof computed, "%02X",
            Communication_Protocol_Nmea::CNmeaSentence::F_checksum(line.substr(1, line.size() - 4)));
        return "bad checksum: the line gives *" + given + ", its characters give *" + computed;
    }
    return "not a sentence";
}

// Why the fields of a sentence of that kind ("$PKEON,ECHO,ATT") do not decode: a field that reads as
// a number no instrument gives is named (the fields count from 1 after the address).
std::string F_undecodedReason(const std::string& kind, const std::vector<std::string>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        double value = 0.0;
        if (Tools::F_textToDouble(fields[i], value) && !Tools::F_isMeasurement(value))
            return "field " + std::to_string(i + 1) + " ('" + F_shown(fields[i], 24) + "') of the " +
                   F_shown(kind, 24) + " sentence is beyond any measured value (at most 3.4e38)";
    }
    return "the fields of the " + F_shown(kind, 24) + " sentence do not decode";
}

std::string F_print(const char* format, unsigned value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

struct CSentrelWorkerThread::_S_run
{
    CLineReader m_input;
    std::unique_ptr<Storage_Qdf::CQdfFile> m_output;
    // The output is written here and takes its final name once complete.
    Platform::CTemporaryFile m_temporary;
    bool m_outputCreated = false;
    bool m_headerWritten = false;
    bool m_failed = false;
    bool m_stopped = false;
    bool m_empty = false;
    std::map<uint16_t, uint16_t> m_beaconChannels;
    std::map<uint16_t, uint64_t> m_beaconCounts;
    uint64_t m_total = 0;
    uint64_t m_accepted = 0;
    uint64_t m_unrecognised = 0;
    // Lines whose sentence followed other bytes (of binary messages, of a sentence cut short).
    uint64_t m_binaryPrefixed = 0;
    // The line of the file the part under conversion comes from (1 the first), and whether that
    // part is a piece of a line too long for one part.
    uint64_t m_lineNumber = 0;
    bool m_longLine = false;
    uint64_t m_rejectionsReported = 0;
    uint64_t m_rejectionsCounted = 0;
    // Unrecognised sentences by address, and the sentences of kinds read here that the scan did not
    // find (so without a channel).
    std::map<std::string, uint64_t> m_unrecognisedTags;
    std::map<std::string, uint64_t> m_unscannedTags;
    // The input ended before the length it had when it was opened.
    bool m_inputCut = false;
    // The messages that sum the conversion up, said once its output is in place.
    Application::CRunSummary<Communication_Interface::E_jobKind::importer> m_summary;
    // The sentence of the line under conversion, kept from line to line with its storage.
    Communication_Protocol_Nmea::CNmeaSentence m_sentence;
};

CSentrelWorkerThread::CSentrelWorkerThread(TNotification& notifier) : m_notifier(notifier) {}

CSentrelWorkerThread::~CSentrelWorkerThread()
{
    P_stopAndJoin();
}

std::string CSentrelWorkerThread::F_getSettingsPath()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return CSentrelConfigFile::F_pathForProgram(error ? std::string() : program.string());
}

void CSentrelWorkerThread::P_setRunInputs(const std::string& inputPath, const std::string& outputPath,
                                          const TBeaconSet& beacons, bool verifyChecksum)
{
    m_inputPath = inputPath;
    m_outputPath = outputPath;
    m_beacons = beacons;
    m_verifyChecksum = verifyChecksum;
}

bool CSentrelWorkerThread::F_start()
{
    if (F_isRunning())
        return false;
    m_stopEvent.P_reset();
    return CThread::F_start();
}

bool CSentrelWorkerThread::F_stop()
{
    if (F_isRunning())
        m_stopEvent.P_set();
    return CThread::F_stop();
}

bool CSentrelWorkerThread::InitInstance()
{
    m_lastTimeOfDay = Tools_DateTime::CTime();
    m_timeOfDayOrigin = CDateTime();
    m_timeOfDayCurrentDate = CDateTime();
    m_dateOrigin = CDateTime();
    m_lastWrittenDates.clear();
    try
    {
        auto settings = std::make_unique<CSentrelConfigFile>();
        settings->F_load(F_getSettingsPath());
        m_framesToDetect = settings->m_general.m_framesToDetectVersion.F_getInt();
        m_northingSd = settings->m_general.m_northingSd.F_getFloat();
        m_eastingSd = settings->m_general.m_eastingSd.F_getFloat();
        m_depthSd = settings->m_general.m_depthSd.F_getFloat();
        m_settings = std::move(settings);
    }
    catch (const std::exception&)
    {
        // The defaults stay.
        m_settings.reset();
    }
    return true;
}

void CSentrelWorkerThread::P_send(int level, uint32_t id, const TMessageInserts& inserts)
{
    m_notifier.P_onMessage(level, F_formatMessage(id, inserts));
}

int CSentrelWorkerThread::Run()
{
    _S_run run;
    try
    {
        P_convert(run);
    }
    catch (const std::exception& error)
    {
        P_send(E_error, MessageId::unexpectedError, {error.what()});
        run.m_failed = true;
    }
    catch (...)
    {
        P_send(E_error, MessageId::unexpectedError, {"unknown error"});
        run.m_failed = true;
    }
    P_endSteps(run);
    return 0;
}

void CSentrelWorkerThread::P_endSteps(_S_run& run)
{
    m_output = nullptr;
    // A write that failed was told already; the close fails on the same cause.
    if (run.m_output && run.m_output->F_isOpen() && !run.m_output->F_close() && run.m_headerWritten &&
        !run.m_failed)
    {
        P_send(E_error, MessageId::outputWriteFailed,
               {m_outputPath, Platform::F_systemErrorText(run.m_output->F_getWriteError())});
        run.m_failed = true;
    }
    run.m_output.reset();
    // A file without its header is no QDF file, a failed or stopped import no complete one, and one that
    // accepted nothing no import: the earlier output stays.
    std::string reason;
    if (run.m_outputCreated && run.m_headerWritten && !run.m_failed && !run.m_stopped && !run.m_empty &&
        !run.m_temporary.F_commit(reason))
    {
        P_send(E_error, MessageId::outputWriteFailed, {m_outputPath, reason});
        run.m_failed = true;
    }
    run.m_summary.P_send(m_notifier, !run.m_failed);
    if (run.m_stopped && !run.m_failed)
        P_send(E_warning, MessageId::importStopped, {m_outputPath});
    run.m_temporary.P_remove();
    run.m_input.P_close();
    m_settings.reset();

    m_runResult = run.m_failed                                     ? E_runResult::failed
                  : run.m_stopped                                  ? E_runResult::stopped
                  : run.m_empty                                    ? E_runResult::empty
                  : run.m_inputCut || !run.m_unscannedTags.empty() ? E_runResult::incomplete
                                                                   : E_runResult::succeeded;
    m_notifier.P_onProgress(100.0F);
    P_wakeConsoleInput();
}

void CSentrelWorkerThread::P_convert(_S_run& run)
{
    m_writeFailed = false;
    m_writeError = 0;
    m_fixesWithoutSpeed = m_fixesWithoutCourse = m_voidFixes = 0;
    if (!F_openInput(run))
        return;
    std::vector<std::string> tags;
    if (!F_scanSentenceTags(run, tags))
        return;
    if (!F_createOutput(run, tags))
        return;
    P_convertLines(run);
}

bool CSentrelWorkerThread::F_openInput(_S_run& run)
{
    if (run.m_input.F_open(m_inputPath))
        return true;
    const int error = errno;
    P_send(E_error, MessageId::inputOpenFailed);
    m_notifier.P_onMessage(E_error,
                           std::error_code(error, std::generic_category()).message() + ": " + m_inputPath);
    run.m_failed = true;
    return false;
}

bool CSentrelWorkerThread::F_scanSentenceTags(_S_run& run, std::vector<std::string>& tags)
{
    int32_t linesRead = 0;
    std::string part;
    Communication_Protocol_Nmea::CNmeaSentence sentence;
    while (linesRead < m_framesToDetect && run.m_input.F_readPart(part))
    {
        ++linesRead;
        P_cutLineEnd(part);
        for (const std::string& piece : F_linePieces(part, sentence, m_verifyChecksum).m_pieces)
        {
            if (!sentence.F_parse(piece, m_verifyChecksum))
                continue;
            // Every talker's RMC sentence goes to the one RMC channel.
            const std::string tag = Communication_Protocol_Nmea::F_isRmcAddress(sentence.F_getAddress())
                                        ? std::string("GPRMC")
                                        : sentence.F_getAddress();
            if (std::find(tags.begin(), tags.end(), tag) == tags.end())
                tags.push_back(tag);
        }
    }
    if (run.m_input.F_hasFailed())
    {
        P_send(E_error, MessageId::inputReadFailed,
               {m_inputPath, Platform::F_systemErrorText(run.m_input.F_getError())});
        run.m_failed = true;
        return false;
    }
    if (tags.empty())
    {
        P_send(E_error, MessageId::noSupportedSentence, {linesRead});
        run.m_failed = true;
        return false;
    }
    return run.m_input.F_rewind();
}

bool CSentrelWorkerThread::F_createOutput(_S_run& run, const std::vector<std::string>& tags)
{
    if (!Platform::F_prepareOutputs(
            {m_outputPath}, {m_inputPath, F_getSettingsPath()}, {},
            {MessageId::outputIsInput, MessageId::outputIsFolder, MessageId::staleTemporariesRemoved},
            [this](int level, std::uint32_t id, const Platform::TMessageArgs& inserts)
            { P_send(level, id, inserts); }))
    {
        run.m_failed = true;
        return false;
    }
    run.m_output = std::make_unique<Storage_Qdf::CQdfFile>();
    std::string reason;
    if (!run.m_temporary.F_createFor(m_outputPath, reason) ||
        !run.m_output->F_open(run.m_temporary.F_getPath(), 1))
    {
        P_send(E_error, MessageId::outputOpenFailed,
               {m_outputPath, reason.empty() ? Platform::F_systemErrorText(errno) : reason});
        run.m_failed = true;
        return false;
    }
    run.m_outputCreated = true;
    m_output = run.m_output.get();

    if (!F_declareDefinitionsAndChannels(run, tags))
    {
        P_send(E_error, MessageId::headerInitializationFailed, {m_outputPath});
        run.m_failed = true;
        return false;
    }

    Application::CVersionInfo version;
    version.P_load();
    Storage_Qdf::_S_qdfHeader header;
    header.P_setCreator(version.F_getFileDescription(), version.F_getFileVersion(),
                        std::filesystem::path(m_outputPath).filename().string());
    Tools_DateTime::_S_calendarFields now;
    if (CDateTime(CDateTime::E_localNow).F_getCalendarFields(now))
        header.P_setCreationDate(now.year, now.month, now.day, now.hour, now.minute, now.second);
    else
        header.P_setInvalidCreationDate();
    if (!run.m_output->F_writeHeader(header))
    {
        P_send(E_error, MessageId::headerWriteFailed, {m_outputPath});
        run.m_failed = true;
        return false;
    }
    run.m_headerWritten = true;
    return true;
}

bool CSentrelWorkerThread::F_declareDefinitionsAndChannels(_S_run& run, const std::vector<std::string>& tags)
{
    using namespace Storage_Qdf_Nmea;
    Storage_Qdf::CQdfFile& file = *run.m_output;
    const auto found = [&tags](const char* tag)
    { return std::find(tags.begin(), tags.end(), tag) != tags.end(); };
    bool declared = Storage_Qdf_Common::CQdfUtcPacketV3::F_createPacketDef(file) != nullptr;
    if (found("PKSEL"))
        declared &= CQdfNmeaPKSELPacketV1::F_createPacketDef(file) != nullptr;
    if (found("GPRMC"))
        declared &= CQdfNmeaGPRMCPacketV1::F_createPacketDef(file) != nullptr;
    if (found("PKEON"))
    {
        declared &= CQdfNmeaPKEON_ECHO_ATTPacketV1::F_createPacketDef(file) != nullptr;
        declared &= CQdfNmeaPKEON_ECHO_POSPacketV1::F_createPacketDef(file) != nullptr;
        declared &= CQdfNmeaPKEON_ECHO_SPDPacketV1::F_createPacketDef(file) != nullptr;
        declared &= CQdfNmeaPKEON_PPC_DETECPacketV1::F_createPacketDef(file) != nullptr;
        declared &= CQdfNmeaPKEON_DBG_PTLBLPacketV1::F_createPacketDef(file) != nullptr;
    }
    const bool usbl = found("PTSAG") && !m_beacons.empty();
    if (found("PTSAG"))
        declared &= (usbl ? Storage_Qdf_Ins::CQdfUsblPacketV2::F_createPacketDef(file)
                          : CQdfNmeaPTSAGPacketV1::F_createPacketDef(file)) != nullptr;
    if (found("PKEOH"))
    {
        using namespace Storage_Qdf_Haldor;
        declared &= CQdfHaldorStartOfRecurrencePacketV1::F_createPacketDef(file) != nullptr;
        declared &= CQdfHaldorTravelTimePacketV1::F_createPacketDef(file) != nullptr;
        declared &= CQdfHaldorExternalPositionPacketV1::F_createPacketDef(file) != nullptr;
        declared &= CQdfHaldorExternalDepthPacketV1::F_createPacketDef(file) != nullptr;
        declared &= CQdfHaldorExternalSpeedPacketV1::F_createPacketDef(file) != nullptr;
        declared &= Storage_Qdf_Common::CQdfSoundVelocityPacketV1::F_createPacketDef(file) != nullptr;
    }
    if (!declared)
        return false;

    struct _S_channel
    {
        uint16_t id;
        const char* name;
        const char* description;
        uint16_t packetDefId;
    };
    static constexpr _S_channel s_channels[] = {
        {c_channelUtc, "UTC", "UTC synchronization", 7},
        {c_channelPksel, "PKSEL", "$PKSEL sentence data", 120},
        {c_channelGprmc, "GPRMC", "$GPRMC sentence data", 121},
        {c_channelPkeonEchoAtt, "PKEON_ECHO_ATT", "$PKEON,ECHO,ATT sentence data", 122},
        {c_channelPkeonEchoPos, "PKEON_ECHO_POS", "$PKEON,ECHO,POS sentence data", 123},
        {c_channelPkeonEchoSpd, "PKEON_ECHO_SPD", "$PKEON,ECHO,SPD sentence data", 124},
        {c_channelPkeonPpcDetec, "PKEON_PPC_DETEC", "$PKEON,PPC,DETEC sentence data", 126},
        {c_channelPkeonDbgPtlbl, "PKEON_DBG_PTLBL", "$PKEON,DBG,x,y,PTLBL sentence data", 127},
        {c_channelPtsag, "PTSAG", "$PTSAG sentence data", 125},
        {c_channelStartOfRecurrence, "START_RECURRENCE", "$PKEOH,DBG,START sentence data", 50},
        {c_channelTravelTime, "TRAVEL_TIME", "$PKEOH,TTR_IN sentence data", 53},
        {c_channelExternalPosition, "EXTERNAL_POS", "$PKEOH,POS_IN sentence data", 55},
        {c_channelExternalDepth, "EXTERNAL_DEPTH", "$PKEOH,IMM_IN sentence data", 56},
        {c_channelExternalSpeed, "EXTERNAL_SPEED", "$PKEOH,SPD_IN sentence data", 57},
        {c_channelSoundVelocity, "SOUND_VELOCITY", "$PKEOH,CEL_IN sentence data", 24},
    };
    for (const _S_channel& channel : s_channels)
        if (file.F_getPacketDef(channel.packetDefId) != nullptr)
            declared &= file.F_addChannel(channel.id, channel.name, channel.description,
                                          channel.packetDefId) != nullptr;
    if (usbl)
        for (const uint16_t beacon : m_beacons)
        {
            const uint16_t channelId = static_cast<uint16_t>(c_beaconChannelBase + beacon);
            declared &= file.F_addChannel(channelId, F_print("USBL_%03u", beacon),
                                          F_print("USBL beacon %03u", beacon),
                                          Storage_Qdf_Ins::CQdfUsblPacketV2::kPacketDefId) != nullptr;
            run.m_beaconChannels[beacon] = channelId;
        }
    return declared;
}

bool CSentrelWorkerThread::F_hasChannel(uint16_t channelId) const
{
    return m_output != nullptr && m_output->F_getChannel(channelId) != nullptr;
}

void CSentrelWorkerThread::P_convertLines(_S_run& run)
{
    auto lastReport = std::chrono::steady_clock::now();
    const uint64_t size = run.m_input.F_getSize();
    std::string part;
    bool lineEnded = true;
    while (run.m_input.F_readPart(part))
    {
        if (m_stopEvent.F_isSet())
        {
            run.m_stopped = true;
            break;
        }
        // A part is a whole line unless the line was too long for one part.
        const bool continues = !lineEnded;
        lineEnded = CLineReader::F_endsLine(part);
        if (!continues)
            ++run.m_lineNumber;
        run.m_longLine = continues || (!lineEnded && part.size() == CLineReader::c_maxPart);
        P_cutLineEnd(part);
        const _S_linePieces line = F_linePieces(part, run.m_sentence, m_verifyChecksum);
        if (line.m_passedOver)
            ++run.m_binaryPrefixed;
        for (const std::string& piece : line.m_pieces)
        {
            m_rejection.clear();
            m_passedOver = false;
            const int outcome = F_convertLine(run, piece);
            ++run.m_total;
            if (outcome == 1)
                ++run.m_accepted;
            else if (outcome == 2)
                ++m_voidFixes;
            else if (outcome < 0)
                ++run.m_unrecognised;
            else if (!m_writeFailed)
                P_reportRejection(run, m_rejection);
            if (m_writeFailed)
            {
                P_send(E_error, MessageId::outputWriteFailed,
                       {m_outputPath, Platform::F_systemErrorText(m_writeError)});
                run.m_failed = true;
                return;
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (size > 0 && now - lastReport > std::chrono::milliseconds(1000))
        {
            m_notifier.P_onProgress(static_cast<float>(static_cast<double>(run.m_input.F_getPosition()) *
                                                       100.0 / static_cast<double>(size)));
            lastReport = now;
        }
    }
    if (run.m_input.F_hasFailed())
    {
        P_send(E_error, MessageId::inputReadFailed,
               {m_inputPath, Platform::F_systemErrorText(run.m_input.F_getError())});
        run.m_failed = true;
        return;
    }
    const uint64_t rejected = run.m_total - run.m_unrecognised - run.m_accepted - m_voidFixes;
    if (run.m_rejectionsCounted > 0)
        P_send(E_warning, MessageId::moreLinesRejected,
               {static_cast<unsigned long long>(run.m_rejectionsCounted),
                static_cast<unsigned>(c_reportedRejections)});
    // The summary is said once the output is in place (P_endSteps): a run whose output could not be
    // given its place did not complete.
    const auto summarise = [&run](int level, uint32_t id, const TMessageInserts& inserts)
    { run.m_summary.P_add(level, F_formatMessage(id, inserts)); };
    const TMessageInserts counts{static_cast<unsigned long long>(run.m_accepted),
                                 static_cast<unsigned long long>(rejected)};
    if (run.m_stopped)
        summarise(E_info, MessageId::processStopped, counts);
    else
        run.m_summary.P_addCompletion(E_info, F_formatMessage(MessageId::processComplete, counts));
    if (run.m_binaryPrefixed > 0)
        summarise(E_info, MessageId::binaryBeforeSentences,
                  {static_cast<unsigned long long>(run.m_binaryPrefixed)});
    if (m_voidFixes > 0)
        summarise(E_info, MessageId::voidFixesPassedOver, {static_cast<unsigned long long>(m_voidFixes)});
    if (m_fixesWithoutCourse + m_fixesWithoutSpeed > 0)
        summarise(E_info, MessageId::courseOrSpeedNotGiven,
                  {static_cast<unsigned long long>(m_fixesWithoutCourse),
                   static_cast<unsigned long long>(m_fixesWithoutSpeed)});
    for (const auto& [tag, count] : run.m_unrecognisedTags)
        summarise(E_info, MessageId::unrecognisedSentences, {static_cast<unsigned long long>(count), tag});
    for (const auto& [tag, count] : run.m_unscannedTags)
        summarise(E_warning, MessageId::sentencesNotScanned,
                  {static_cast<unsigned long long>(count), tag, m_framesToDetect});
    // A regular file that ends before the length it had at its opening was cut while it was read.
    if (!run.m_stopped && run.m_input.F_getPosition() < size)
    {
        summarise(E_warning, MessageId::inputCut,
                  {m_inputPath, static_cast<unsigned long long>(run.m_input.F_getPosition()),
                   static_cast<unsigned long long>(size)});
        run.m_inputCut = true;
    }
    for (const auto& [beacon, count] : run.m_beaconCounts)
        if (count > 0)
            summarise(E_info, MessageId::beaconPackets,
                      {static_cast<unsigned long long>(count), static_cast<unsigned>(beacon)});
    if (run.m_accepted == 0 && !run.m_stopped)
    {
        summarise(E_warning, MessageId::nothingImported, {m_outputPath});
        run.m_empty = true;
    }
}

void CSentrelWorkerThread::P_reportRejection(_S_run& run, const std::string& reason)
{
    if (run.m_rejectionsReported >= c_reportedRejections)
    {
        ++run.m_rejectionsCounted;
        return;
    }
    ++run.m_rejectionsReported;
    P_send(E_warning, MessageId::lineRejected,
           {static_cast<unsigned long long>(run.m_lineNumber),
            reason.empty() ? "the line is not usable" : reason});
}

int CSentrelWorkerThread::F_convertLine(_S_run& run, const std::string& line)
{
    Communication_Protocol_Nmea::CNmeaSentence& sentence = run.m_sentence;
    if (!sentence.F_parse(line, m_verifyChecksum))
    {
        m_rejection = run.m_longLine ? "a piece of a line longer than " +
                                           std::to_string(CLineReader::c_maxPart - 1) + " characters"
                                     : F_notASentence(line, m_verifyChecksum);
        return 0;
    }
    const std::string& tag = sentence.F_getAddress();
    const std::vector<std::string>& fields = sentence.F_getFields();
    const auto decide = [this, &tag, &fields](bool written)
    {
        if (m_passedOver)
            return 2;
        if (!written && m_rejection.empty() && !m_writeFailed)
        {
            // The kind as the proprietary sentences name it: "$PKEON,ECHO,ATT", "$PKEOH,TTR_IN".
            std::string kind = "$" + tag;
            const std::size_t words = tag == "PKEON"   ? 2
                                      : tag == "PKEOH" ? (!fields.empty() && fields[0] == "DBG" ? 2 : 1)
                                                       : 0;
            for (std::size_t i = 0; i < words && i < fields.size(); ++i)
                kind += "," + fields[i];
            m_rejection = F_undecodedReason(kind, fields);
        }
        return written ? 1 : 0;
    };
    const auto reject = [this](const std::string& reason)
    {
        m_rejection = reason;
        return 0;
    };

    if (tag == "PKSEL" && F_hasChannel(c_channelPksel))
        return decide(F_writePkselPacket(sentence, c_channelPksel));
    if (Communication_Protocol_Nmea::F_isRmcAddress(tag) && F_hasChannel(c_channelGprmc))
        return decide(F_writeGprmcPacket(sentence, c_channelGprmc));
    if (tag == "PKEON")
    {
        if (fields.size() < 5)
            return reject("a $PKEON sentence has at least 5 fields, this one " +
                          std::to_string(fields.size()));
        const std::string& kind = fields[0];
        const std::string& sub = fields[1];
        if (kind == "ECHO" && sub == "ATT" && F_hasChannel(c_channelPkeonEchoAtt))
            return decide(F_writePkeonEchoAttPacket(sentence, c_channelPkeonEchoAtt));
        if (kind == "ECHO" && sub == "POS" && F_hasChannel(c_channelPkeonEchoPos))
            return decide(F_writePkeonEchoPosPacket(sentence, c_channelPkeonEchoPos));
        if (kind == "ECHO" && sub == "SPD" && F_hasChannel(c_channelPkeonEchoSpd))
            return decide(F_writePkeonEchoSpdPacket(sentence, c_channelPkeonEchoSpd));
        if (kind == "PPC" && sub == "DETEC" && F_hasChannel(c_channelPkeonPpcDetec))
            return decide(F_writePkeonPpcDetecPacket(sentence, c_channelPkeonPpcDetec));
        if (kind == "DBG" && fields[3] == "PTLBL" && F_hasChannel(c_channelPkeonDbgPtlbl))
            return decide(F_writePkeonDbgPtlblPacket(sentence, c_channelPkeonDbgPtlbl));
        return 1;
    }
    if (tag == "PTSAG")
    {
        if (F_hasChannel(c_channelPtsag))
            return decide(F_writePtsagPacket(sentence, c_channelPtsag));
        if (m_beacons.empty())
            return 1;
        Communication_Protocol_Nmea::CNmeaSentencePTSAG ptsag;
        // A sentence that does not decode is a bad line, not a beacon left out.
        if (!Communication_Protocol_Nmea::F_decodePtsag(sentence, ptsag))
            return reject(F_undecodedReason("$PTSAG", fields));
        const auto channel = run.m_beaconChannels.find(ptsag.F_getBeaconId());
        if (channel == run.m_beaconChannels.end())
            return 1;
        if (!decide(F_writeUsblBeaconPacket(sentence, channel->second)))
            return 0;
        ++run.m_beaconCounts[ptsag.F_getBeaconId()];
        return 1;
    }
    if (tag == "PKEOH")
    {
        if (fields.size() < 3)
            return reject("a $PKEOH sentence has at least 3 fields, this one " +
                          std::to_string(fields.size()));
        const std::string& kind = fields[0];
        if (kind == "DBG" && fields[1] == "START" && F_hasChannel(c_channelStartOfRecurrence))
            return decide(F_writeStartOfRecurrencePacket(sentence, c_channelStartOfRecurrence));
        if (kind == "TTR_IN" && F_hasChannel(c_channelTravelTime))
            return decide(F_writeTravelTimePacket(sentence, c_channelTravelTime));
        if (kind == "POS_IN" && F_hasChannel(c_channelExternalPosition))
            return decide(F_writeExternalPositionPacket(sentence, c_channelExternalPosition));
        if (kind == "IMM_IN" && F_hasChannel(c_channelExternalDepth))
            return decide(F_writeExternalDepthPacket(sentence, c_channelExternalDepth));
        if (kind == "SPD_IN" && F_hasChannel(c_channelExternalSpeed))
            return decide(F_writeExternalSpeedPacket(sentence, c_channelExternalSpeed));
        if (kind == "CEL_IN" && F_hasChannel(c_channelSoundVelocity))
            return decide(F_writeSoundVelocityPacket(sentence, c_channelSoundVelocity));
        return 1;
    }
    // A kind this importer reads but whose first sentence came after the lines the scan read: the
    // output has no channel for it.
    if (tag == "PKSEL" || Communication_Protocol_Nmea::F_isRmcAddress(tag))
    {
        ++run.m_unscannedTags[tag];
        return -1;
    }
    // Any other sentence: counted by its address.
    const std::string shown = F_shown(tag, 16);
    const auto counted = run.m_unrecognisedTags.find(shown);
    if (counted != run.m_unrecognisedTags.end())
        ++counted->second;
    else if (run.m_unrecognisedTags.size() < c_countedTags)
        run.m_unrecognisedTags.emplace(shown, 1);
    else
        ++run.m_unrecognisedTags["(other)"];
    return -1;
}

bool CSentrelWorkerThread::F_writeChronologicalPacket(const Storage_Qdf::CQdfFixedSizePacket& packet,
                                                      uint16_t channelId)
{
    Storage_Qdf::CQdfChannel* channel = m_output != nullptr ? m_output->F_getChannel(channelId) : nullptr;
    uint32_t offset = 0;
    const uint8_t* data = packet.F_getData();
    if (channel == nullptr || data == nullptr || !packet.F_getPacketDef().F_getFieldOffset(0, offset) ||
        packet.F_getSize() < offset + 8)
        return false;
    const int64_t date = static_cast<int64_t>(Storage_Qdf::F_getLe64(data + offset));
    const auto last = m_lastWrittenDates.find(channelId);
    if (last != m_lastWrittenDates.end() && last->second > date)
    {
        // Reported with the line's number, as the first rejected lines are.
        m_rejection = F_formatMessage(MessageId::antiChronological, {channel->F_getName()});
        return false;
    }
    errno = 0;
    if (!m_output->F_writePacket(channelId, data, packet.F_getSize()))
    {
        m_writeFailed = true;
        m_writeError = errno;
        return false;
    }
    m_lastWrittenDates[channelId] = date;
    return true;
}

bool CSentrelWorkerThread::F_dateOnTimeBase(const CDateTime& date, CDateTimeSpan& ticks)
{
    if (m_dateOrigin.F_isValid())
    {
        ticks = date.F_difference(m_dateOrigin);
        if (!ticks.F_isValid())
            m_rejection = "its date does not fit the file's time base";
        return ticks.F_isValid();
    }
    m_dateOrigin = date;
    const Storage_Qdf::CQdfPacketDef* definition =
        m_output->F_getPacketDef(Storage_Qdf_Common::CQdfUtcPacketV3::kPacketDefId);
    if (definition == nullptr)
        return false;
    Storage_Qdf_Common::CQdfUtcPacketV3 utc(*definition);
    Tools_DateTime::_S_calendarFields fields;
    const bool calendar = date.F_getCalendarFields(fields);
    utc.F_setDate(CDateTimeSpan(0));
    utc.F_set<"latency">(0.0F);
    utc.F_set<"utcYear">(static_cast<uint16_t>(calendar ? fields.year : 0xFFFF));
    utc.F_set<"utcMonth">(static_cast<uint8_t>(calendar ? fields.month : 0xFF));
    utc.F_set<"utcDay">(static_cast<uint8_t>(calendar ? fields.day : 0xFF));
    utc.F_set<"utcHour">(static_cast<uint8_t>(calendar ? fields.hour : 0xFF));
    utc.F_set<"utcMinute">(static_cast<uint8_t>(calendar ? fields.minute : 0xFF));
    utc.F_set<"utcSecond">(Tools_DateTime::F_getSecondWithFraction(date));
    if (!F_writeChronologicalPacket(utc, c_channelUtc))
        return false;
    ticks = CDateTimeSpan(0);
    return true;
}

bool CSentrelWorkerThread::F_dateOfTimeOfDay(const Tools_DateTime::CTime& timeOfDay, CDateTimeSpan& ticks)
{
    if (!m_lastTimeOfDay.F_isValid())
    {
        m_lastTimeOfDay = timeOfDay;
        m_timeOfDayOrigin = CDateTime(timeOfDay.F_getTicks());
        m_timeOfDayCurrentDate = m_timeOfDayOrigin;
        ticks = CDateTimeSpan(0);
        return true;
    }
    const uint64_t day =
        m_timeOfDayCurrentDate.F_getTicks() / static_cast<uint64_t>(CDateTime::TICKS_PER_DAY);
    CDateTime candidate(day * static_cast<uint64_t>(CDateTime::TICKS_PER_DAY));
    CDateTimeSpan secondsOfDay;
    secondsOfDay.P_setSeconds(timeOfDay.F_getSecondsOfDay());
    candidate += secondsOfDay;
    // Midnight passed: the time of day went back by more than a plausible step of disorder.
    if (m_lastTimeOfDay.F_getSecondsOfDay() - timeOfDay.F_getSecondsOfDay() > c_dayBoundaryStepSeconds)
        candidate += CDateTimeSpan(CDateTime::TICKS_PER_DAY);
    m_lastTimeOfDay = timeOfDay;
    m_timeOfDayCurrentDate = candidate;
    ticks = candidate.F_difference(m_timeOfDayOrigin);
    return ticks.F_isValid();
}

void P_wakeConsoleInput()
{
    if (Application::CConsoleApp* application = Application::CConsoleApp::F_getApp())
        application->P_endCommandLoop();
}

} // namespace Application_Sentrel
