/*
 * Converts a PD6 text file into a QDF file on a worker thread. Run scans the first lines for
 * velocity sentences, rewinds, and creates a temporary QDF file with a channel for each track
 * found. F_convertLines then feeds each sentence to the current ensemble: :TS gives the time, :WI
 * writes a water-track packet, and :BD completes the bottom track begun by :BI. The first velocity
 * packet fixes the reference time that packet dates count from. The temporary takes the output's
 * place when the input was read without a stop or failure and gave at least one packet.
 */
#include "importers/dopplin/dopplin_worker_thread.h"

#include "platform/output_paths.h"

#include "console/console_app.h"
#include "console/run_summary.h"
#include "foundation/version_info.h"
#include "importers/dopplin/dopplin_config_file.h"
#include "importers/dopplin/pd6_sentences.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_ins_packets.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace Application_Dopplin
{

using Tools_DateTime::CDateTime;
using Tools_DateTime::CDateTimeSpan;

namespace
{

// At most this many characters per read; a longer line goes on as the next read.
constexpr std::size_t c_lineReadSize = 254;
// The shortest time between two progress reports of the conversion.
constexpr auto c_progressPeriod = std::chrono::milliseconds(1000);

// Start value of both channels' last dates. Being invalid, it keeps a channel's first packet out
// of the chronological comparison.
const CDateTimeSpan c_unsetSpan(0, CDateTimeSpan::E_invalid);

// Rejected lines reported one by one before the rest are only counted.
constexpr uint64_t c_reportedRejections = 20;

// The next read of text, at most c_lineReadSize characters, without its line end; false at the end.
// A carriage return, a line feed and the pair of them each end a line: instruments and the programs
// that copy their output write all three. ended tells whether the read ended its line.
bool F_readLine(std::FILE* input, std::string& line, bool& ended)
{
    line.clear();
    ended = false;
    int c = EOF;
    // The size is tested before a character is taken, so that the one after a full read stays in
    // the stream. A line of 300 characters comes as a read of 254 with ended false, then one of
    // 46.
    while (line.size() < c_lineReadSize && (c = getc_unlocked(input)) != EOF)
    {
        if (c == '\n' || c == '\r')
        {
            ended = true;
            if (c == '\r')
            {
                // A carriage return may be the first half of a pair, so the next character is
                // looked at and pushed back unless it is the line feed. The characters a, CR, LF,
                // CR, b give "a", an empty line and "b".
                const int next = getc_unlocked(input);
                if (next != '\n' && next != EOF)
                    std::ungetc(next, input);
            }
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    // An empty line counts as a read because it ended; false needs the end of the input with
    // nothing gathered. A last line without a line end is returned with ended false, which
    // P_reportEndOfInput relies on.
    return ended || !line.empty();
}

bool F_readLine(std::FILE* input, std::string& line)
{
    bool ended = false;
    return F_readLine(input, line, ended);
}

// Outside text as a message shows it: at most the first characters, control bytes as '?'.
std::string F_shown(const std::string& text, std::size_t length = 24)
{
    std::string shown = text.substr(0, length);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = '?';
    return shown + (text.size() > length ? "..." : "");
}

// Asks the kernel's link to the running executable, so the settings file is looked for beside the
// program whatever the working directory or the command typed. A link that cannot be read gives an
// empty path.
std::string F_programPath()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

} // namespace

CDopplinWorkerThread::CDopplinWorkerThread(TNotification& notifier, CDopplinManager* manager)
    : m_notifier(notifier), m_manager(manager)
{
}

// The thread is joined here, while the members that Run uses still exist; they are gone by the
// time the base class is destroyed.
CDopplinWorkerThread::~CDopplinWorkerThread()
{
    P_stopAndJoin();
}

// Run reads the paths on the worker thread without a lock, so they may be set only while it is not
// running. CDopplinManager::F_start stops the worker first for that reason.
void CDopplinWorkerThread::P_setPaths(const std::string& inputPath, const std::string& outputPath)
{
    m_inputPath = inputPath;
    m_outputPath = outputPath;
}

bool CDopplinWorkerThread::F_start()
{
    if (F_isRunning())
        return false;
    // The event still holds the last stop request. It is cleared before the thread starts: left
    // set, it would cancel the new run after its first sentence, and cleared later it could wipe
    // out a fresh request.
    m_stopEvent.P_reset();
    return CThread::F_start();
}

bool CDopplinWorkerThread::F_stop()
{
    // The event is set before the base class stops the thread, so that F_convertLines sees it and
    // leaves its loop in an orderly way.
    m_stopEvent.P_set();
    std::this_thread::yield();
    return CThread::F_stop();
}

bool CDopplinWorkerThread::InitInstance()
{
    // A missing or unreadable settings file leaves the defaults; the run always follows, so that
    // every start ends the command loop.
    m_framesToDetectVersion = 1000;
    try
    {
        Application_Dopplin_Configuration::CDopplinConfigFile settings;
        settings.F_load(
            Application_Dopplin_Configuration::CDopplinConfigFile::F_pathForProgram(F_programPath()));
        m_framesToDetectVersion = settings.m_general.m_framesToDetectVersion.F_getUInt();
    }
    catch (const std::exception&)
    {
        m_framesToDetectVersion = 1000;
    }
    return true;
}

void CDopplinWorkerThread::P_send(int level, uint32_t id, const TMessageInserts& inserts)
{
    m_notifier.P_onMessage(level, F_formatMessage(id, inserts));
}

// Common end of a run, after a result as after an exception: the progress goes to 100 whatever the
// outcome, and the console application, if there is one, leaves its command loop.
void CDopplinWorkerThread::P_endRun()
{
    m_notifier.P_onProgress(100.0F);
    if (Application::CConsoleApp* application = Application::CConsoleApp::F_getApp())
        application->P_endCommandLoop();
}

// Replaces the normal end of Run when an exception cuts it off. The file object is released before
// its temporary is removed, the output path is not touched, and P_endRun still lets the program
// finish.
void CDopplinWorkerThread::P_onException(const std::string& text)
{
    m_notifier.P_onMessage(E_error, text);
    m_output.reset();
    m_temporary.P_remove();
    m_runResult = E_runResult::failed;
    P_endRun();
}

// One whole conversion. The result starts as failed and is changed only on the paths that earn
// another outcome, so an early way out needs no code of its own.
int CDopplinWorkerThread::Run()
{
    m_runResult = E_runResult::none;
    m_output.reset();
    // The channel pointers came from the file object dropped just above, so they must not outlive
    // it. The other members are reset because the same worker can be started again.
    m_bottomTrack = m_waterTrack = m_utc = nullptr;
    m_referenceTime = CDateTime();
    m_lastBottomTrackDate = c_unsetSpan;
    m_lastWaterTrackDate = c_unsetSpan;
    m_linesRead = m_linesRejected = m_bottomTrackPackets = m_waterTrackPackets = m_healthLines = 0;
    m_unknownSentences.clear();
    m_lastLine.clear();
    m_lastLineNumber = 0;
    m_canceled = false;
    m_inputCut = false;

    E_runResult result = E_runResult::failed;
    std::FILE* input = std::fopen(m_inputPath.c_str(), "re");
    struct stat inputStatus = {};
    // On Linux a folder can be opened for reading and fails only at the first read, so it is
    // refused here. The error is saved first because fclose may change errno.
    if (input != nullptr && (::fstat(fileno(input), &inputStatus) != 0 || S_ISDIR(inputStatus.st_mode)))
    {
        const int error = S_ISDIR(inputStatus.st_mode) ? EISDIR : errno;
        std::fclose(input);
        input = nullptr;
        errno = error;
    }
    if (input == nullptr)
    {
        // The file, then the system's reason: the message names it.
        P_send(E_error, MessageId::inputOpenFailed,
               {m_inputPath + ": " + std::string(std::strerror(errno)).substr(0, 1024)});
    }
    else
    {
        // The length at the opening serves twice: as the 100 percent of the progress, and to
        // notice a file that was shortened while it was read.
        const uint64_t inputLength = static_cast<uint64_t>(inputStatus.st_size);
        _S_kindsFound kinds;
        // The output is prepared only after a successful scan, so an input without usable
        // sentences leaves the output path untouched. Both steps report their own errors.
        if (F_scanSentences(input, kinds) && F_createOutputFile(kinds))
        {
            const bool written = F_convertLines(input, inputLength);
            // The summary is said once the output is in place: a run whose output could not be given
            // its place did not complete.
            Application::CRunSummary<Communication_Interface::E_jobKind::importer> summary;
            const auto summarise = [&summary](int level, uint32_t id, const TMessageInserts& inserts)
            { summary.P_add(level, F_formatMessage(id, inserts)); };
            if (m_linesRead > 0)
            {
                // A failed write or read outranks a stop, and a stop outranks completion.
                const uint32_t summaryId = !written     ? MessageId::processAborted
                                           : m_canceled ? MessageId::processCanceled
                                                        : MessageId::processCompleted;
                // With 1000 lines read and 25 rejected, the first 20 were reported singly, this
                // message tells of 5 more, and the counts below are 975 accepted and 25 rejected.
                if (m_linesRejected > c_reportedRejections)
                    P_send(E_warning, MessageId::moreLinesRejected,
                           {m_linesRejected - c_reportedRejections,
                            static_cast<unsigned>(c_reportedRejections)});
                const TMessageInserts counts{m_linesRead - m_linesRejected, m_linesRejected};
                if (summaryId == MessageId::processCompleted)
                    summary.P_addCompletion(E_info, F_formatMessage(summaryId, counts));
                else
                    summarise(E_info, summaryId, counts);
                if (m_bottomTrack)
                    summarise(E_info, MessageId::bottomTrackCount, {m_bottomTrackPackets});
                if (m_waterTrack)
                    summarise(E_info, MessageId::waterTrackCount, {m_waterTrackPackets});
            }
            if (m_healthLines > 0)
                summarise(E_info, MessageId::healthLinesSkipped, {m_healthLines});
            for (const auto& [identifier, counts] : m_unknownSentences)
                summarise(E_warning, MessageId::unknownSentencesPassedOver,
                          {counts.first, F_shown(identifier), counts.second});
            // A stopped run is not called empty even when it wrote no packet; it is reported as
            // stopped.
            const bool empty = written && !m_canceled && m_bottomTrackPackets + m_waterTrackPackets == 0;
            if (empty)
                summarise(E_warning, MessageId::nothingImported, {m_outputPath});
            // The file must be closed before the temporary is moved into place, since a close can
            // still fail.
            const bool closed = m_output->F_close();
            // A write that failed was told already; the close fails on the same cause.
            std::string reason =
                closed || !written ? std::string() : Platform::F_systemErrorText(m_output->F_getWriteError());
            m_output.reset();
            const auto sendSummary = [&](bool completed) { summary.P_send(m_notifier, completed); };
            // A failed or stopped conversion, or one that wrote no packet, leaves the earlier output as
            // it was.
            if (written && closed && m_canceled)
            {
                sendSummary(false);
                P_send(E_warning, MessageId::importStopped, {m_outputPath});
                result = E_runResult::stopped;
            }
            else if (written && closed && empty)
            {
                sendSummary(true);
                result = E_runResult::empty;
            }
            else if (written && closed && m_temporary.F_commit(reason))
            {
                sendSummary(true);
                result = m_inputCut ? E_runResult::incomplete : E_runResult::succeeded;
            }
            else
            {
                // The reason is filled by a failed close or a failed commit. It is empty after a
                // failed conversion, whose error was already sent, so the user does not read it
                // twice.
                if (!reason.empty())
                    P_send(E_error, MessageId::outputWriteFailed, {m_outputPath, reason});
                sendSummary(false);
            }
            // Reached by all the outcomes above, so that no temporary stays behind after a
            // stopped, empty or failed run.
            m_temporary.P_remove();
        }
        std::fclose(input);
    }
    m_runResult = result;
    P_endRun();
    return 0;
}

// Finds out which tracks the output needs. A kind first met after the scanned lines gets no
// channel; its sentences are still checked and counted but give no packets.
bool CDopplinWorkerThread::F_scanSentences(std::FILE* input, _S_kindsFound& kinds)
{
    kinds = _S_kindsFound();
    bool sentenceSeen = false;
    uint64_t examined = 0;
    std::string line;
    // The sum is made in 64 bits so that the largest 32-bit setting cannot wrap to zero. The added
    // one lets a setting of 0 still examine a line.
    while (examined < uint64_t(m_framesToDetectVersion) + 1 && F_readLine(input, line))
    {
        ++examined;
        const E_sentenceKind kind = F_classifySentence(line);
        if (kind != E_unrecognised)
            sentenceSeen = true;
        if (kind == E_wi)
            kinds.m_waterTrack = true;
        else if (kind == E_bi)
            kinds.m_bottomTrack = true;
    }
    // Tested before the rewind, which clears the stream's error flag and would make a failed read
    // look like a short file.
    if (std::ferror(input) != 0)
    {
        P_send(E_error, MessageId::inputReadFailed, {m_inputPath, Platform::F_systemErrorText(errno)});
        return false;
    }
    std::rewind(input);
    if (!sentenceSeen)
    {
        P_send(E_error, MessageId::noSentenceFound, {static_cast<long long>(examined)});
        return false;
    }
    // Known sentences without a :WI or :BI among them could fill no channel, so no output is
    // started.
    if (!kinds.m_waterTrack && !kinds.m_bottomTrack)
    {
        P_send(E_error, MessageId::noVelocitySentence);
        return false;
    }
    return true;
}

// Used once the file object exists: it is released first, then its temporary is removed.
void CDopplinWorkerThread::P_deleteOutputFile()
{
    m_output.reset();
    m_temporary.P_remove();
}

bool CDopplinWorkerThread::F_createOutputFile(const _S_kindsFound& kinds)
{
    // The input and the settings file are passed along as paths the output is checked against. A
    // refusal has already been told through P_send, so nothing more is said here.
    if (!Platform::F_prepareOutputs(
            {m_outputPath},
            {m_inputPath,
             Application_Dopplin_Configuration::CDopplinConfigFile::F_pathForProgram(F_programPath())},
            {}, {MessageId::outputIsInput, MessageId::outputIsFolder, MessageId::staleTemporariesRemoved},
            [this](int level, std::uint32_t id, const Platform::TMessageArgs& inserts)
            { P_send(level, id, inserts); }))
        return false;

    // Written under a temporary name, which becomes the output's once the conversion is complete.
    m_output = std::make_unique<Storage_Qdf::CQdfFile>();
    std::string reason;
    // The reason is filled when the temporary cannot be created. When the QDF file fails to open
    // on it, the reason is empty and errno gives the text.
    if (!m_temporary.F_createFor(m_outputPath, reason) || !m_output->F_open(m_temporary.F_getPath(), 1))
    {
        // Nothing was created: a file already at that path stays as it was.
        P_send(E_error, MessageId::outputOpenFailed,
               {m_outputPath, reason.empty() ? Platform::F_systemErrorText(errno) : reason});
        m_output.reset();
        m_temporary.P_remove();
        return false;
    }

    Storage_Qdf::_S_qdfHeader header;
    Application::CVersionInfo version;
    version.P_load();
    header.P_setCreator(version.F_getFileDescription(), version.F_getFileVersion(),
                        std::filesystem::path(m_outputPath).filename().string());
    Tools_DateTime::_S_calendarFields now;
    if (CDateTime(CDateTime::E_localNow).F_getCalendarFields(now))
        header.P_setCreationDate(now.year, now.month, now.day, now.hour, now.minute, now.second);
    else
        header.P_setInvalidCreationDate();

    // The packet definitions come before the channels, which refer to them by id; both velocity
    // channels share the DVL one. The UTC channel is declared whatever tracks were found, because
    // the first velocity packet needs it for the reference time.
    bool declared = Storage_Qdf_Ins::CQdfDvlPacketV2::F_createPacketDef(*m_output) != nullptr &&
                    Storage_Qdf_Common::CQdfUtcPacketV3::F_createPacketDef(*m_output) != nullptr;
    if (declared && kinds.m_bottomTrack)
        declared = (m_bottomTrack =
                        m_output->F_addChannel(c_bottomTrackId, c_bottomTrackName, "DVL bottom-track",
                                               Storage_Qdf_Ins::CQdfDvlPacketV2::kPacketDefId)) != nullptr;
    if (declared && kinds.m_waterTrack)
        declared = (m_waterTrack = m_output->F_addChannel(c_waterTrackId, c_waterTrackName, "DVL water-track",
                                                          Storage_Qdf_Ins::CQdfDvlPacketV2::kPacketDefId)) !=
                   nullptr;
    if (declared)
        declared =
            (m_utc = m_output->F_addChannel(c_utcId, c_utcName, "UTC synchronization",
                                            Storage_Qdf_Common::CQdfUtcPacketV3::kPacketDefId)) != nullptr;
    if (!declared)
    {
        P_send(E_error, MessageId::headerInitFailed, {m_outputPath});
        P_deleteOutputFile();
        return false;
    }
    // The header follows the channel declarations and precedes the first packet.
    if (!m_output->F_writeHeader(header))
    {
        P_send(E_error, MessageId::headerWriteFailed, {m_outputPath});
        P_deleteOutputFile();
        return false;
    }
    return true;
}

void CDopplinWorkerThread::P_reject(uint32_t id, uint32_t lineNumber, const std::string& reason)
{
    // Every rejection is counted, also those past the reporting limit, because the summary derives
    // its accepted and rejected numbers from this counter.
    ++m_linesRejected;
    if (m_linesRejected <= c_reportedRejections)
        P_send(E_warning, id, {lineNumber, reason});
}

// The ensemble under conversion: its accepted sentences and their values, the line of its time
// stamp, and the line whose rejection broke it (0 for none), for the reasons of the sentences after.
struct CDopplinWorkerThread::_S_ensemble
{
    bool timeStampAccepted = false;
    bool waterTrackAccepted = false;
    bool bottomTrackAccepted = false;
    bool bottomDistanceAccepted = false;
    CDateTime timeStamp;
    double depth = 0.0;
    double speedOfSound = 0.0;
    int32_t bottomX = 0;
    int32_t bottomY = 0;
    int32_t bottomZ = 0;
    char bottomStatus = 0;
    uint32_t ensembleLine = 0;
    uint32_t brokenAt = 0;

    // Drops the flags alone. The values keep their old content but are not used until their flag
    // is set again, and brokenAt is left to the caller. The flags build on each other: a track is
    // accepted only after the time stamp, and a bottom distance only after the bottom track.
    void P_clear()
    {
        timeStampAccepted = waterTrackAccepted = bottomTrackAccepted = bottomDistanceAccepted = false;
    }
};

// One line under conversion: its text, number and sentence kind (":TS").
struct CDopplinWorkerThread::_S_sentenceLine
{
    const std::string& text;
    uint32_t number;
    std::string kind;
};

// Answers true for a line that is to be left out of the conversion. Such a line counts neither as
// accepted nor as rejected and cannot break an ensemble.
bool CDopplinWorkerThread::F_passesOver(const std::string& line, uint32_t lineNumber)
{
    // Blank lines and health lines are no part of an ensemble: they leave it as it is.
    if (F_isBlankLine(line))
        return true;
    if (F_isHealthLine(line))
    {
        ++m_healthLines;
        return true;
    }
    // A sentence of a newer instrument (":RA" after each ":TS") is passed over and the ensemble goes on.
    if (const std::string identifier = F_unknownSentenceIdentifier(line); !identifier.empty())
    {
        auto& [count, first] = m_unknownSentences[":" + identifier];
        if (count++ == 0)
            first = lineNumber;
        return true;
    }
    return false;
}

// One bad sentence ends its whole ensemble: with the flags gone, later sentences are refused until
// a new :TS is accepted. Packets already written stay.
void CDopplinWorkerThread::P_rejectInEnsemble(_S_ensemble& ensemble, const _S_sentenceLine& line,
                                              const std::string& reason)
{
    P_reject(MessageId::badFrame, line.number, reason);
    ensemble.P_clear();
    ensemble.brokenAt = line.number;
}

std::string CDopplinWorkerThread::F_withoutTimeStamp(const _S_ensemble& ensemble, const _S_sentenceLine& line)
{
    return ensemble.brokenAt != 0 ? line.kind + " after line " + std::to_string(ensemble.brokenAt) +
                                        ", whose rejection broke its ensemble"
                                  : line.kind + " before its ensemble's :TS";
}

// A number too large for a float gets its own wording; any other failure lists the fields that the
// sentence should hold.
std::string CDopplinWorkerThread::F_doesNotRead(const _S_sentenceLine& line, const char* fields)
{
    if (const std::string value = F_valueBeyondRange(line.text); !value.empty())
        return "the " + line.kind + " sentence's " + value +
               " is beyond any measured value (at most 3.4e38): '" + F_shown(line.text, 40) + "'";
    return "the " + line.kind + " sentence does not read (" + fields + "): '" + F_shown(line.text, 40) + "'";
}

// Handles a :WI. False is reserved for a packet that could not be written, which ends the
// conversion; a rejected sentence answers true so that reading goes on.
bool CDopplinWorkerThread::F_convertWaterTrack(_S_ensemble& ensemble, const _S_sentenceLine& line)
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    char status = 0;
    if (ensemble.waterTrackAccepted)
    {
        P_rejectInEnsemble(ensemble, line,
                           "a second :WI in the ensemble of line " + std::to_string(ensemble.ensembleLine));
        return true;
    }
    if (!ensemble.timeStampAccepted)
    {
        P_rejectInEnsemble(ensemble, line, F_withoutTimeStamp(ensemble, line));
        return true;
    }
    if (!F_parseWiSentence(line.text, x, y, z, status))
    {
        P_rejectInEnsemble(ensemble, line, F_doesNotRead(line, "X, Y, Z and error velocities, status"));
        return true;
    }
    // Set before the status is looked at, so that a second :WI is refused even when the first gave
    // no packet.
    ensemble.waterTrackAccepted = true;
    // A status other than 'A' is no error: the line counts as accepted and just writes nothing.
    if (status != 'A' || !m_waterTrack)
        return true;
    // The packet is written at once, with an altitude of 0, as a :WI carries no range.
    const E_writeResult written = F_writeDvlPacket(m_waterTrack, m_lastWaterTrackDate, ensemble.timeStamp, x,
                                                   y, z, ensemble.speedOfSound, 0.0);
    if (written == E_writeResult::failed)
    {
        P_send(E_error, MessageId::waterTrackWriteFailed);
        return false;
    }
    if (written == E_writeResult::written)
        ++m_waterTrackPackets;
    return true;
}

// Handles a :BD, which supplies the range missing from the :BI. The velocities kept in the
// ensemble are written only here, so a bottom track without its :BD gives no packet.
bool CDopplinWorkerThread::F_convertBottomDistance(_S_ensemble& ensemble, const _S_sentenceLine& line)
{
    double range = 0.0;
    if (ensemble.bottomDistanceAccepted)
    {
        P_rejectInEnsemble(ensemble, line,
                           "a second :BD in the ensemble of line " + std::to_string(ensemble.ensembleLine));
        return true;
    }
    // After an accepted :TS the missing part is the :BI; otherwise the missing or broken time
    // stamp is the cause to name.
    if (!ensemble.bottomTrackAccepted)
    {
        P_rejectInEnsemble(ensemble, line,
                           ensemble.timeStampAccepted ? std::string(":BD without its ensemble's :BI")
                                                      : F_withoutTimeStamp(ensemble, line));
        return true;
    }
    if (!F_parseBdSentence(line.text, range))
    {
        P_rejectInEnsemble(ensemble, line,
                           F_doesNotRead(line, "east, north and up distances, range to the bottom"));
        return true;
    }
    ensemble.bottomDistanceAccepted = true;
    if (ensemble.bottomStatus != 'A' || !m_bottomTrack)
        return true;
    // The packet is dated by the ensemble's :TS, as the water track's is. Each track has its own
    // last date, so one cannot make the other look out of order.
    const E_writeResult written =
        F_writeDvlPacket(m_bottomTrack, m_lastBottomTrackDate, ensemble.timeStamp, ensemble.bottomX,
                         ensemble.bottomY, ensemble.bottomZ, ensemble.speedOfSound, range);
    if (written == E_writeResult::failed)
    {
        P_send(E_error, MessageId::bottomTrackWriteFailed);
        return false;
    }
    if (written == E_writeResult::written)
        ++m_bottomTrackPackets;
    return true;
}

// Moves the ensemble on by one sentence. With status 'A' and both channels present, :SA, :TS, :WI,
// :BI, :BD gives a water-track packet at the :WI and a bottom-track packet at the :BD, with no
// line rejected. The answer is false only when a packet could not be written.
bool CDopplinWorkerThread::F_convertSentence(_S_ensemble& ensemble, const _S_sentenceLine& line)
{
    switch (F_classifySentence(line.text))
    {
    case E_unrecognised:
        P_reject(MessageId::unrecognizedFrame, line.number,
                 "not a PD6 sentence: '" + F_shown(line.text) + "'");
        ensemble.P_clear();
        ensemble.brokenAt = line.number;
        break;
    // Either sentence may open an ensemble. It clears the trace of an earlier rejection too, so a
    // later complaint does not blame a line of the ensemble before.
    case E_ut:
    case E_sa:
        ensemble.P_clear();
        ensemble.brokenAt = 0;
        break;
    case E_ts:
        // The track flags go first, but the time stamp's flag is kept for the test below: still
        // set, it shows that no :SA, :UT or rejection came between two :TS.
        ensemble.waterTrackAccepted = ensemble.bottomTrackAccepted = ensemble.bottomDistanceAccepted = false;
        if (ensemble.timeStampAccepted)
            P_rejectInEnsemble(ensemble, line,
                               "a second :TS in the ensemble of line " +
                                   std::to_string(ensemble.ensembleLine) + " (no :SA or :UT between them)");
        else if (!F_parseTsSentence(line.text, ensemble.timeStamp, ensemble.depth, ensemble.speedOfSound))
            P_rejectInEnsemble(ensemble, line,
                               F_doesNotRead(line,
                                             "a date and time YYMMDDHHmmsshh, salinity, temperature, depth, "
                                             "speed of sound"));
        else
        {
            ensemble.timeStampAccepted = true;
            ensemble.ensembleLine = line.number;
            ensemble.brokenAt = 0;
        }
        break;
    case E_wi:
        return F_convertWaterTrack(ensemble, line);
    case E_ws:
    case E_we:
    case E_wd:
    case E_bs:
    case E_be:
        // The values of these sentences are not used; they are only required to follow an accepted
        // time stamp.
        if (!ensemble.timeStampAccepted)
            P_rejectInEnsemble(ensemble, line, F_withoutTimeStamp(ensemble, line));
        break;
    case E_bi:
        // An accepted :BI is merely held in the ensemble, status included, until its :BD arrives.
        if (ensemble.bottomTrackAccepted)
            P_rejectInEnsemble(ensemble, line,
                               "a second :BI in the ensemble of line " +
                                   std::to_string(ensemble.ensembleLine));
        else if (!ensemble.timeStampAccepted)
            P_rejectInEnsemble(ensemble, line, F_withoutTimeStamp(ensemble, line));
        else if (!F_parseBiSentence(line.text, ensemble.bottomX, ensemble.bottomY, ensemble.bottomZ,
                                    ensemble.bottomStatus))
            P_rejectInEnsemble(ensemble, line, F_doesNotRead(line, "X, Y, Z and error velocities, status"));
        else
            ensemble.bottomTrackAccepted = true;
        break;
    case E_bd:
        return F_convertBottomDistance(ensemble, line);
    }
    return true;
}

// Reads the input from its start to its end, a stop request or a failure. A stop answers true with
// m_canceled set; false means a failed write or read, which has already been reported.
bool CDopplinWorkerThread::F_convertLines(std::FILE* input, uint64_t inputLength)
{
    _S_ensemble ensemble;
    uint32_t lineNumber = 0;
    bool lineEnded = true;
    auto lastProgress = std::chrono::steady_clock::now();
    std::string line;
    while (F_readLine(input, line, lineEnded))
    {
        ++lineNumber;
        if (F_passesOver(line, lineNumber))
            continue;
        // Counted after the lines passed over, so accepted and rejected add up to the sentences
        // converted and not to the lines of the file. lineNumber counts them all, to match the
        // positions told in messages.
        ++m_linesRead;
        m_lastLine = line;
        m_lastLineNumber = lineNumber;
        if (!F_convertSentence(ensemble, {line, lineNumber, line.substr(0, 3)}))
            return false;

        const auto now = std::chrono::steady_clock::now();
        // An input without a known length, such as a pipe, has length 0 and gets no progress,
        // which also avoids the division by zero.
        if (now - lastProgress > c_progressPeriod && inputLength > 0)
        {
            const long position = std::ftell(input);
            if (position >= 0)
                m_notifier.P_onProgress(static_cast<float>(static_cast<double>(position) * 100.0 /
                                                           static_cast<double>(inputLength)));
            lastProgress = now;
        }
        if (m_stopEvent.F_isSet())
        {
            m_canceled = true;
            break;
        }
    }
    // A read that failed is no end of the input: the run fails, the earlier output kept.
    if (std::ferror(input) != 0)
    {
        P_send(E_error, MessageId::inputReadFailed, {m_inputPath, Platform::F_systemErrorText(errno)});
        return false;
    }
    // After a stop the unread rest is expected, so the end of the input is not examined.
    if (!m_canceled)
        P_reportEndOfInput(input, inputLength, lineEnded, lineNumber, ensemble);
    return true;
}

void CDopplinWorkerThread::P_reportEndOfInput(std::FILE* input, uint64_t inputLength, bool lineEnded,
                                              uint32_t lineNumber, const _S_ensemble& ensemble)
{
    // What the end of the input left out: a last line cut short, a bottom track that its :BD never
    // came to complete. A regular file that ends before the length it had at its opening was cut while
    // read.
    if (const off_t position = ::ftello(input);
        position >= 0 && static_cast<uint64_t>(position) < inputLength)
    {
        // With 5000 bytes at the opening and a position of 4200 at the end, the message tells 4200
        // of 5000. The flag makes the run incomplete, though its output is still put in place.
        P_send(E_warning, MessageId::inputCut,
               {m_inputPath, static_cast<unsigned long long>(position),
                static_cast<unsigned long long>(inputLength)});
        m_inputCut = true;
    }
    // The line numbers agree only if the last line read was converted and not passed over. A last
    // line that merely lacks its line end but holds all its fields is no cut.
    if (!lineEnded && m_lastLineNumber == lineNumber && !F_hasAllItsFields(m_lastLine))
    {
        P_send(E_warning, MessageId::inputCutShort, {m_lastLineNumber, F_shown(m_lastLine, 40)});
        m_inputCut = true;
    }
    // Warns only where a packet was really lost: a :BI of another status, or one without a
    // channel, would have written nothing anyway.
    if (ensemble.bottomTrackAccepted && !ensemble.bottomDistanceAccepted && ensemble.bottomStatus == 'A' &&
        m_bottomTrack)
        P_send(E_warning, MessageId::lastBottomTrackIncomplete, {ensemble.ensembleLine});
}

// Turns a time stamp into the span since the first velocity packet of the run, whichever track it
// belongs to. A first stamp of 10:00:00 gives 0, and 10:00:05 then gives 5 seconds.
bool CDopplinWorkerThread::F_getPacketDate(const CDateTime& timeStamp, CDateTimeSpan& packetDate)
{
    if (!m_referenceTime.F_isValid())
    {
        // Set before the UTC packet is written, since F_writeUtcPacket takes its calendar time
        // from this member.
        m_referenceTime = timeStamp;
        packetDate = CDateTimeSpan(0);
        return F_writeUtcPacket();
    }
    packetDate = timeStamp.F_difference(m_referenceTime);
    return packetDate.F_isValid();
}

// Written once per run, just before the first velocity packet and with the same date of 0, so that
// it ties the relative dates of the file to calendar time.
bool CDopplinWorkerThread::F_writeUtcPacket()
{
    Storage_Qdf_Common::CQdfUtcPacketV3 packet(m_utc->F_getPacketDef());
    bool filled = packet.F_setDate(CDateTimeSpan(0)) && packet.F_set<"latency">(0.0F);
    Tools_DateTime::_S_calendarFields fields;
    if (m_referenceTime.F_getCalendarFields(fields))
    {
        filled = filled && packet.F_set<"utcYear">(static_cast<uint16_t>(fields.year)) &&
                 packet.F_set<"utcMonth">(static_cast<uint8_t>(fields.month)) &&
                 packet.F_set<"utcDay">(static_cast<uint8_t>(fields.day)) &&
                 packet.F_set<"utcHour">(static_cast<uint8_t>(fields.hour)) &&
                 packet.F_set<"utcMinute">(static_cast<uint8_t>(fields.minute)) &&
                 packet.F_set<"utcSecond">(static_cast<float>(m_referenceTime.F_getSecondOfMinute()));
    }
    else
    {
        // Without calendar fields the packet is still written, with values no real date or time
        // can have.
        filled = filled && packet.F_set<"utcYear">(uint16_t{0xFFFF}) &&
                 packet.F_set<"utcMonth">(uint8_t{255}) && packet.F_set<"utcDay">(uint8_t{255}) &&
                 packet.F_set<"utcHour">(uint8_t{255}) && packet.F_set<"utcMinute">(uint8_t{255}) &&
                 packet.F_set<"utcSecond">(-1.0F);
    }
    return filled && F_writePacket(*m_utc, packet.F_getData(), packet.F_getSize());
}

bool CDopplinWorkerThread::F_writePacket(const Storage_Qdf::CQdfChannel& channel, const void* data,
                                         uint32_t size)
{
    // Cleared so that the message cannot show the error of some earlier call when the write fails
    // without setting errno.
    errno = 0;
    if (m_output->F_writePacket(channel.F_getId(), data, size))
        return true;
    P_send(E_error, MessageId::outputWriteFailed, {m_outputPath, Platform::F_systemErrorText(errno)});
    return false;
}

// Fills and writes one velocity packet for either track. Skipped, unlike failed, lets the
// conversion go on, and the sentence still counts as accepted.
CDopplinWorkerThread::E_writeResult CDopplinWorkerThread::F_writeDvlPacket(Storage_Qdf::CQdfChannel* channel,
                                                                           CDateTimeSpan& lastDate,
                                                                           const CDateTime& timeStamp,
                                                                           int32_t x, int32_t y, int32_t z,
                                                                           double speedOfSound, double range)
{
    CDateTimeSpan packetDate;
    if (!F_getPacketDate(timeStamp, packetDate))
        return E_writeResult::failed;

    // The instrument's X and Y become the packet's Y (negated) and X.
    Storage_Qdf_Ins::CQdfDvlPacketV2 packet(channel->F_getPacketDef());
    // The file gives a single speed of sound, which fills both sound velocity fields. The
    // velocities are divided by 1000: x 1500, y -200 and z 30 become speedX -0.2, speedY -1.5 and
    // speedZ 0.03.
    const float soundVelocity = static_cast<float>(speedOfSound);
    const bool filled =
        packet.F_setDate(packetDate) && packet.F_set<"latency">(0.0F) &&
        packet.F_set<"rejection">(uint8_t{0}) && packet.F_set<"speedX">(static_cast<float>(y / 1000.0)) &&
        packet.F_set<"speedY">(static_cast<float>(-(x / 1000.0))) &&
        packet.F_set<"speedZ">(static_cast<float>(z / 1000.0)) &&
        packet.F_set<"sensorSoundVelocity">(soundVelocity) &&
        packet.F_set<"externalSoundVelocity">(soundVelocity) &&
        packet.F_set<"altitude">(static_cast<float>(range)) && packet.F_set<"speedXSd">(0.5F) &&
        packet.F_set<"speedYSd">(0.5F) && packet.F_set<"speedZSd">(0.5F);
    if (!filled)
        return E_writeResult::failed;

    // An equal date passes. After a packet at 12 seconds, one at 11 is skipped with a warning and
    // the last date stays 12, so the channel never runs backwards.
    if (lastDate.F_isValid() && packetDate < lastDate)
    {
        P_send(E_warning, MessageId::antiChronological, {channel->F_getName()});
        return E_writeResult::skipped;
    }
    if (!F_writePacket(*channel, packet.F_getData(), packet.F_getSize()))
        return E_writeResult::failed;
    // Moved on only after a successful write, so the comparison is with what the file really
    // holds.
    lastDate = packetDate;
    return E_writeResult::written;
}

} // namespace Application_Dopplin
