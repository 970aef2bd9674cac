/*
 * Routes telegrams by the id in their third byte to one of three handlers, each built on demand,
 * and settles at closing whether the run's files are kept. F_open has to come first, because the
 * handlers are built on its report and output path. F_onUnhandledTelegram then fills the handler
 * slots, and F_parseWithheld marks a frame with a flag that the router reads. P_close either drops
 * the handlers and discards the file set, or closes the handlers, saves the report and commits the
 * set. The flags it leaves answer the later questions about the outcome.
 */
#include "decoder/qdf_generator.h"

#include "decoder/pelkor_decode_messages.h"
#include "decoder/program_path.h"
#include "decoder/qdf_haldor_handler.h"
#include "decoder/qdf_ins_handler.h"
#include "decoder/qdf_usbl_handler.h"

#include <algorithm>
#include <filesystem>

namespace Application_PelkorDecode
{

namespace
{

constexpr std::uint8_t c_firstHaldorId = 50;
constexpr std::uint8_t c_firstUsblId = 100;
constexpr std::uint8_t c_firstUnknownId = 150;

} // namespace

// The settings and the notifier are kept by reference, so both must outlive the generator; the
// start date is copied.
CQdfGenerator::CQdfGenerator(const TSettings& settings, TNotification& notifier,
                             const Tools_DateTime::CDateTime& utcStartDate, uint16_t maxMissingImuFrames,
                             int32_t clockDriftCompensation, bool syntheticClock, bool imu5msOffset)
    : m_settings(settings), m_notifier(notifier), m_utcStartDate(utcStartDate),
      m_maxMissingImuFrames(maxMissingImuFrames), m_clockDriftCompensation(clockDriftCompensation),
      m_syntheticClock(syntheticClock), m_imu5msOffset(imu5msOffset)
{
}

CQdfGenerator::~CQdfGenerator()
{
    // The handlers were given a reference to the report and a pointer to m_outputFiles. Members
    // are destroyed in reverse order of declaration, so without these resets the file set would go
    // before the handlers that point to it.
    m_usblHandler.reset();
    m_haldorHandler.reset();
    m_insHandler.reset();
    m_report.reset();
}

// Returns the slot itself, not the handler, so that the router can fill an empty one in place.
std::unique_ptr<CQdfHandler>& CQdfGenerator::F_slot(E_family family)
{
    switch (family)
    {
    case E_family::usbl:
        return m_usblHandler;
    case E_family::haldor:
        return m_haldorHandler;
    case E_family::ins:
        break;
    }
    return m_insHandler;
}

CQdfHandler* CQdfGenerator::F_getHandler(E_family family) const
{
    // F_slot merely picks a member, so casting const away changes nothing; the result is null
    // while the family has no handler.
    return const_cast<CQdfGenerator*>(this)->F_slot(family).get();
}

std::unique_ptr<CQdfHandler> CQdfGenerator::F_createHandler(E_family family)
{
    // Before F_open there is no report, so no branch is taken and the result is null.
    if (family == E_family::ins && m_report)
    {
        auto handler = std::make_unique<CQdfInsHandler>(
            m_settings, m_outputPath, m_notifier, *m_report, m_utcStartDate, m_maxMissingImuFrames,
            m_clockDriftCompensation, m_syntheticClock, m_imu5msOffset, &m_outputFiles);
        // A handler without its data file has reported why; it is not kept.
        if (!handler->F_hasDataFile())
            return nullptr;
        return handler;
    }
    if (family == E_family::usbl && m_report)
    {
        auto handler = std::make_unique<CQdfUsblHandler>(m_settings, m_outputPath, m_notifier, *m_report,
                                                         &m_outputFiles);
        if (!handler->F_hasChannels())
            return nullptr;
        return handler;
    }
    if (family == E_family::haldor && m_report)
    {
        auto handler = std::make_unique<CQdfHaldorHandler>(m_settings, m_outputPath, m_notifier, *m_report,
                                                           &m_outputFiles);
        if (!handler->F_hasChannels())
            return nullptr;
        return handler;
    }
    return nullptr;
}

bool CQdfGenerator::F_onUnhandledTelegram(const std::uint8_t* frame, std::size_t length,
                                          std::uint32_t positionLow, std::uint32_t positionHigh)
{
    // The length is tested first, because frame[2] exists only from 3 bytes on.
    if (length <= 2 || frame[2] >= c_firstUnknownId)
        return F_onUnknownTelegram(frame, length, positionLow, positionHigh);
    // The bounds are tested from the highest down: id 120 passes the first test and is USBL, 70
    // fails it and is Haldor, 49 fails both and is INS.
    const E_family family = frame[2] >= c_firstUsblId     ? E_family::usbl
                            : frame[2] >= c_firstHaldorId ? E_family::haldor
                                                          : E_family::ins;
    std::unique_ptr<CQdfHandler>& handler = F_slot(family);
    if (!handler)
    {
        // A handler that could not be built is tried again with the family's next telegram.
        handler = F_createHandler(family);
        if (!handler)
            return false;
    }
    const bool goOn = m_withheld ? handler->F_parseWithheld(frame, length, positionLow, positionHigh)
                                 : handler->F_parse(frame, length, positionLow, positionHigh);
    // A disk that refused a packet will refuse the next ones: the run ends rather than lose them.
    return goOn && !handler->F_hasWriteFailed();
}

bool CQdfGenerator::F_parseWithheld(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                                    std::uint32_t positionHigh)
{
    // The flag tells the router which of the handler's two parse methods to call, and it must drop
    // again before the next ordinary frame.
    m_withheld = true;
    const bool goOn = F_parse(frame, length, positionLow, positionHigh);
    m_withheld = false;
    return goOn;
}

bool CQdfGenerator::F_open(const std::vector<std::string>& inputs, const std::string& output)
{
    m_outputPath = output;
    m_report = std::make_unique<CQdfReport>();
    for (const std::string& input : inputs)
        m_report->P_addInputFile(input);
    return true;
}

std::string CQdfGenerator::F_getReportPath() const
{
    // "out/dive.qdf" gives "out/dive.log.xml".
    return F_removePathExtension(m_outputPath) + ".log.xml";
}

void CQdfGenerator::P_setSkippedSpans(const TSkippedSpans& spans)
{
    if (m_report)
        for (const _S_skippedSpan& span : spans)
            m_report->P_addSkipped(span);
}

void CQdfGenerator::P_addRunMessage(int level, const std::string& text)
{
    if (!m_report)
        return;
    // A level other than E_error is stored as a warning.
    if (level == E_error)
        m_report->P_addError("decoder", text);
    else
        m_report->P_addWarning("decoder", text);
}

bool CQdfGenerator::F_hasLeftOutRecords() const
{
    // Asks the handlers that still exist, so the answer is false once P_close has dropped them.
    for (const CQdfHandler* handler : {m_usblHandler.get(), m_haldorHandler.get(), m_insHandler.get()})
        if (handler != nullptr && handler->F_getLeftOutCount() != 0)
            return true;
    return false;
}

void CQdfGenerator::P_close(E_decodingResult result)
{
    if (m_closed)
        return;
    // Set before any work, so that a second call can neither commit nor discard the set again.
    m_closed = true;
    // An INS handler that exists but decoded nothing turns a success into a failure; a run without
    // INS telegrams has no such handler and passes.
    const bool noData =
        result == E_decodingResult::succeeded && m_insHandler && m_insHandler->F_hasDecodedNoData();
    if (result != E_decodingResult::succeeded || noData)
    {
        // A stopped, failed or refused decoding writes nothing more, and its files go with the
        // handlers, so that the earlier set stays whole. Its handlers are not closed: what closing
        // says of the segments (no configuration, no UTC date) would be untrue of a log that was
        // not decoded to its end.
        for (std::unique_ptr<CQdfHandler>* handler : {&m_usblHandler, &m_haldorHandler, &m_insHandler})
        {
            if (*handler)
                (*handler)->P_abandon();
            handler->reset();
        }
        m_outputFiles.P_discard();
        if (noData)
        {
            m_noData = true;
            m_notifier.P_onMessage(E_error, F_formatMessage(MessageId::insNotIdentified, {m_outputPath}));
        }
        return;
    }
    bool writeFailed = false;
    for (CQdfHandler* handler : {m_usblHandler.get(), m_haldorHandler.get(), m_insHandler.get()})
    {
        if (handler == nullptr)
            continue;
        handler->P_close();
        // Asked after P_close, so that a write that fails during closing counts too. The remaining
        // handlers are closed even after one has failed.
        writeFailed = writeFailed || handler->F_hasWriteFailed();
    }
    if (!m_usblHandler && !m_haldorHandler && !m_insHandler)
    {
        m_wroteNothing = true;
        m_outputFiles.P_discard();
        return;
    }
    // A failed run leaves the earlier set of files as it was: its report would go with it.
    if (!m_report || writeFailed)
    {
        // The handlers stay in place here, so F_hasOutputFailed still finds the failed write
        // through them.
        m_outputFiles.P_discard();
        return;
    }
    // The handlers are closed by now, so records they left out while closing also make the result
    // incomplete.
    m_report->P_setResult(result, m_incomplete || F_hasLeftOutRecords());
    const std::string path = F_getReportPath();
    std::string error;
    // The report joins the same set as the data files, so that F_commit gives them their final
    // names together.
    const std::string temporary = m_outputFiles.F_reserve(path, error);
    if (temporary.empty() || !m_report->F_save(temporary, &error))
    {
        // The message of its own, then the system's reason.
        m_reportSaveFailed = true;
        m_notifier.P_onMessage(E_error, F_formatMessage(MessageId::reportNotSaved, {path}));
        m_notifier.P_onMessage(E_error, F_formatMessage(MessageId::outputWriteFailed, {path, error}));
        m_outputFiles.P_discard();
        return;
    }
    std::string failedPath;
    if (!m_outputFiles.F_commit(failedPath, error))
    {
        // This flag also stands for a failed commit, so F_hasOutputFailed covers both cases.
        m_reportSaveFailed = true;
        m_notifier.P_onMessage(E_error, F_formatMessage(MessageId::outputWriteFailed, {failedPath, error}));
    }
}

// Works from its arguments alone and needs no F_open. For "out/dive.qdf" the fixed names are
// "out/dive.log.xml" and three per family, such as "out/dive-ins.qdf", "out/dive-ins.conf.xml" and
// "out/dive-ins.conf.html": ten in all.
std::vector<std::string> CQdfGenerator::F_getOutputPaths(const std::string& output,
                                                         const std::vector<std::string>& inputs) const
{
    const std::string extension = F_getPathExtension(output);
    const std::string stem = output.substr(0, output.size() - extension.size());
    std::vector<std::string> paths{F_removePathExtension(output) + ".log.xml"};
    const std::filesystem::path folder = std::filesystem::path(output).parent_path();
    for (const char* kind : {"-ins", "-haldor", "-usbl"})
    {
        const std::string familyStem = stem + kind;
        const std::vector<std::string> suffixes{extension, ".conf.xml", ".conf.html"};
        for (const std::string& suffix : suffixes)
            paths.push_back(familyStem + suffix);
        // A run that writes several files of a family numbers them: "<stem>-ins-2.qdf"... An input
        // named so, in the output's folder, is one of the names the run may write.
        const std::string numberedName = std::filesystem::path(familyStem).filename().string() + "-";
        for (const std::string& input : inputs)
        {
            const std::string name = std::filesystem::path(input).filename().string();
            if (name.compare(0, numberedName.size(), numberedName) != 0)
                continue;
            std::size_t digits = numberedName.size();
            // With "dive-ins-" (9 characters), the input "dive-ins-12.qdf" has its digits end at
            // 11 and leaves ".qdf", which is a known suffix. "dive-ins-.qdf" has no digit and
            // "dive-ins-2b.qdf" leaves "b.qdf", so neither is taken.
            while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9')
                ++digits;
            const std::string rest = name.substr(digits);
            if (digits > numberedName.size() &&
                std::find(suffixes.begin(), suffixes.end(), rest) != suffixes.end())
                paths.push_back((folder / name).string());
        }
    }
    return paths;
}

bool CQdfGenerator::F_hasOutputFailed() const
{
    // These flags hold what the handlers can no longer tell, since P_close drops them when there
    // was no data, and what concerns the report or the commit.
    if (m_reportSaveFailed || m_noData)
        return true;
    for (const CQdfHandler* handler : {m_usblHandler.get(), m_haldorHandler.get(), m_insHandler.get()})
        if (handler != nullptr && handler->F_hasWriteFailed())
            return true;
    return false;
}

} // namespace Application_PelkorDecode
