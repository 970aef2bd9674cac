/*
 * Writes decoded frames as text, script or XML into a temporary file that takes the output's name
 * only after a successful decoding. F_open creates the file and the writer for the format, F_parse
 * feeds frames to that writer, and P_close or the destructor finishes through P_end. The flag
 * m_failed is shared by all of them: once set, nothing more is parsed or committed, and no second
 * message is sent.
 */
#include "decoder/readable_generators.h"

#include "decoder/pelkor_decode_messages.h"
#include "decoder/pelkor_decode_worker_thread.h"

#include <cerrno>
#include <cstring>

namespace Application_PelkorDecode
{

namespace
{

constexpr const char* c_xmlDeclaration = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n";
// F_open writes this start tag and P_end the matching end tag, the latter only for an output that
// is kept.
constexpr const char* c_rootStart = "<post-processing>\r\n";
constexpr const char* c_rootEnd = "</post-processing>\r\n";

} // namespace

CReadableGenerator::CReadableGenerator(const TSettings& settings, TNotification& notifier, TFormat format)
    : m_settings(settings), m_notifier(notifier), m_format(format)
{
}

CReadableGenerator::~CReadableGenerator()
{
    // Without an earlier P_close the output is given up. After one, the writer and the file are
    // already gone, and only the removal of the temporary file is asked for again.
    P_end(false);
}

void CReadableGenerator::P_fail(const char* what)
{
    // One message per run: a disk that refused a line refuses the next ones too.
    if (m_failed)
        return;
    // Relies on callers setting errno to 0 before the operation; otherwise a code left by some
    // older call would be reported as the cause.
    P_failWith(what, errno != 0 ? std::strerror(errno) : "unknown error");
}

void CReadableGenerator::P_failWith(const char* what, const std::string& reason)
{
    if (m_failed)
        return;
    m_failed = true;
    m_notifier.P_onMessage(E_error, std::string("failed to ")
                                        .append(what)
                                        .append(" the output file ")
                                        .append(m_outputPath)
                                        .append(" (")
                                        .append(reason)
                                        .append(")."));
}

bool CReadableGenerator::F_writeLine(const char* line)
{
    errno = 0;
    // Flushing after each line makes a full disk show up here, at the line concerned, rather than
    // at the close.
    if (std::fputs(line, m_file) < 0 || std::fflush(m_file) != 0)
    {
        P_fail("write");
        return false;
    }
    return true;
}

bool CReadableGenerator::F_open(const std::vector<std::string>&, const std::string& output)
{
    // One generator serves one output: a second open, or one after a failure, is refused without a
    // message.
    if (m_file != nullptr || m_failed)
        return false;
    m_outputPath = output;
    errno = 0;
    // "e": the descriptor is not inherited by the child processes of the program.
    std::string reason;
    if (!output.empty() && !m_temporary.F_createFor(output, reason))
    {
        P_failWith("create", reason);
        return false;
    }
    // An empty output name takes the same way as a failed fopen and is reported as a creation
    // failure.
    m_file = output.empty() ? nullptr : std::fopen(m_temporary.F_getPath().c_str(), "we");
    if (m_file == nullptr)
    {
        P_fail("create");
        return false;
    }
    // After a failure here the file stays open without a writer. F_parse then refuses frames, and
    // P_end closes and removes the file.
    if (m_format == TFormat::xml && (!F_writeLine(c_xmlDeclaration) || !F_writeLine(c_rootStart)))
        return false;
    switch (m_format)
    {
    case TFormat::text:
        m_writer = std::make_unique<Communication_Protocol_Pelkor::CPelkorParser2Text>(m_file);
        break;
    case TFormat::script:
        m_writer = std::make_unique<Communication_Protocol_Pelkor::CPelkorParser2Script>(m_file);
        break;
    case TFormat::xml:
        m_writer = std::make_unique<Communication_Protocol_Pelkor::CPelkorParser2Xml>(m_file);
        break;
    }
    m_writer->P_setKeyMaterialWritten(m_keyMaterialWritten);
    return true;
}

bool CReadableGenerator::F_parse(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                                 std::uint32_t positionHigh)
{
    if (!m_writer || m_failed)
        return false;
    errno = 0;
    const bool goOn = m_writer->F_parse(frame, length, positionLow, positionHigh);
    // Checked before the writer's own answer, so that false with m_failed set means a write error,
    // and false without it means the writer asked to stop.
    if (m_writer->F_hasFailed())
    {
        P_fail("write");
        return false;
    }
    return goOn;
}

void CReadableGenerator::P_close(E_decodingResult result)
{
    // A failed or stopped decoding leaves the earlier output as it was.
    P_end(result == E_decodingResult::succeeded);
}

void CReadableGenerator::P_end(bool keep)
{
    // The writer was given m_file, so it must go before the file is closed.
    m_writer.reset();
    if (m_file != nullptr)
    {
        // An output given up is closed without a word: it goes.
        if (keep && m_format == TFormat::xml && !m_failed)
            F_writeLine(c_rootEnd);
        errno = 0;
        // fclose can still fail on its last buffered bytes, so its result decides whether the
        // output may be committed. The pointer is cleared either way, since the stream must not be
        // used again.
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (keep && !closed)
            P_fail("close");
        std::string reason;
        // A failure of the end tag or of the close has set m_failed by now, which keeps an
        // incomplete file from replacing the earlier output.
        if (keep && !m_failed && !m_temporary.F_commit(reason))
            P_failWith("write", reason);
    }
    // Outside the condition on purpose: a temporary file may exist even though fopen failed and
    // m_file is null.
    m_temporary.P_remove();
}

// An unknown format number gives a null pointer and no message, so the caller must test the
// result.
std::unique_ptr<COutputGenerator> F_createReadableGenerator(int32_t format,
                                                            const CReadableGenerator::TSettings& settings,
                                                            CReadableGenerator::TNotification& notifier)
{
    switch (format)
    {
    case E_formatText:
        return std::make_unique<CTextGenerator>(settings, notifier);
    case E_formatXml:
        return std::make_unique<CXmlGenerator>(settings, notifier);
    case E_formatScript:
        return std::make_unique<CScriptGenerator>(settings, notifier);
    default:
        return nullptr;
    }
}

} // namespace Application_PelkorDecode
