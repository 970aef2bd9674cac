/*
 * Runs one import on its own thread, from checking the definition to putting the finished output
 * in place. Run validates and loads the definition, compares the input's first line with it where
 * it has a tag line, builds the output under a temporary name and passes the input to
 * F_importLines. That loop gives each usable line to the record processor chosen by its tag. The
 * flags m_stopped, m_empty and m_inputCut carry what happened back to Run, which decides from them
 * whether the temporary file becomes the output and which result is kept. P_setPaths has to come
 * before F_start, because Run reads the paths.
 */
#include "importers/tabulon/tabulon_worker_thread.h"

#include "platform/output_paths.h"

#include "business/data_files/generic_text_file.h"
#include "business/text_formats/generic_text_definition.h"
#include "console/console_app.h"
#include "console/run_summary.h"
#include "foundation/version_info.h"
#include "importers/tabulon/tabulon_packet_types.h"
#include "importers/tabulon/tabulon_record_processor.h"
#include "platform/file_exception.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet.h"
#include "storage_xml/dom/validated_xml_document.h"
#include "storage_xml/files/generic_text_definition_file.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <thread>

namespace Application_Tabulon
{

using Business_DataIO::CGenericTextDefinition;
using Tools_DateTime::CDateTime;

namespace
{

// The time is looked at only after a line or a part of one was read, so the gap between two
// reports can be longer than this.
constexpr auto c_progressPeriod = std::chrono::milliseconds(1000);
// Rejected lines reported one by one before the rest are only counted.
constexpr uint64_t c_reportedRejections = 20;
// Longer than any record (a record's fields fill one QDF packet): such a line is rejected and passed
// over in parts, so that a line of any length, /dev/zero's too, keeps the memory bounded.
constexpr std::size_t c_maxLineLength = std::size_t{1} << 20;

// A tag of the text as a message shows it.
std::string F_shownTag(const std::string& tag)
{
    std::string shown = tag.substr(0, 24);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = '?';
    return shown + (tag.size() > 24 ? "..." : "");
}

// Outside text in a message: control bytes as '?', cut after 60 characters.
std::string F_shownLine(const std::string& text)
{
    // Unlike F_shownTag this lets bytes from 0x80 up through, so UTF-8 text stays readable. The
    // quotes and the "..." come on top of the 60 bytes.
    std::string shown = text.substr(0, 60);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return "'" + shown + (text.size() > 60 ? "...'" : "'");
}

// What keeps the file's first line from being the definition's header line.
std::string F_headerLineMismatch(const Storage_GenericText::CGenericTextFile& input, bool read,
                                 const std::string& line, const std::string& header)
{
    // The causes are tried from the narrowest to the widest and the first that fits is told. The
    // caller must have found the two lines different already: equal ones would be reported as
    // differing in case.
    if (!read)
        return "the file is empty, the definition expects the header line " + F_shownLine(header);
    // The text is taken by value, so the lines themselves stay as they are for the messages. The
    // cast to unsigned char is needed because std::tolower is undefined for negative values other
    // than EOF.
    const auto lower = [](std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    if (lower(line) == lower(header))
        return "it differs from the definition's header line " + F_shownLine(header) +
               " only in the case of its letters";
    std::vector<std::string> columns;
    std::vector<std::string> expected;
    // Both lines go through the input's own splitter, so they are compared by the same columns the
    // import would see.
    input.F_splitLine(line, columns);
    input.F_splitLine(header, expected);
    // Empty columns at the end: separators after the last column, as a spreadsheet writes them.
    const auto emptyFrom = [](const std::vector<std::string>& texts, std::size_t first) {
        return std::all_of(texts.begin() + first, texts.end(),
                           [](const std::string& t) { return t.empty(); });
    };
    const bool samePrefix = [&]
    {
        // std::equal with three iterators reads as many elements from the second range as the
        // first has, so both are limited to the shorter count.
        const std::size_t shorter = std::min(columns.size(), expected.size());
        return std::equal(columns.begin(), columns.begin() + shorter, expected.begin());
    }();
    // With columns a, b and an empty one against the expected a, b, the first two agree and the
    // rest is empty, so the trailing separator is named rather than a wrong column count.
    if (samePrefix && columns.size() > expected.size() && emptyFrom(columns, expected.size()))
        return "the line " + F_shownLine(line) + " ends with a column separator ('" +
               input.F_getColumnSeparator() +
               "') after its last column, which the definition's header line " + F_shownLine(header) +
               " does not have";
    if (samePrefix && expected.size() > columns.size() && emptyFrom(expected, columns.size()))
        return "the definition's header line " + F_shownLine(header) + " ends with a column separator ('" +
               input.F_getColumnSeparator() + "') that the line " + F_shownLine(line) + " does not have";
    if (columns.size() != expected.size())
        return "the line " + F_shownLine(line) + " has " + std::to_string(columns.size()) +
               " columns, the definition's header line " + F_shownLine(header) + " " +
               std::to_string(expected.size());
    // The counts are equal from here on, so one index is valid for both lists. For a, x, c against
    // a, b, c the loop stops at index 1, which the message calls column 2.
    std::size_t column = 0;
    while (column < columns.size() && columns[column] == expected[column])
        ++column;
    // Every column the same: with several separator characters, the lines differ only in which of
    // them stands between the columns.
    if (column == columns.size())
        return "the line " + F_shownLine(line) + " has the columns of the definition's header line " +
               F_shownLine(header) + " but other separators between them (the definition's are '" +
               input.F_getColumnSeparator() + "')";
    return "column " + std::to_string(column + 1) + " of the line " + F_shownLine(line) + " is " +
           F_shownLine(columns[column]) + " where the definition's header line " + F_shownLine(header) +
           " has " + F_shownLine(expected[column]);
}

// Asks Linux for the link to the running program. On failure the path is empty, and
// F_getSchemaPath then leaves a relative schema relative to the working directory.
std::string F_programPath()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

// Each line end ("\r\n", "\n" or "\r") becomes one blank.
std::string F_oneLine(const std::string& text)
{
    // For "\r\n" the index steps over the '\r' first, so the pair gives a single blank: "a\r\nb"
    // becomes "a b", while "a\n\nb" keeps two blanks.
    std::string line;
    line.reserve(text.size());
    for (std::size_t n = 0; n < text.size(); ++n)
    {
        if (text[n] == '\r' && n + 1 < text.size() && text[n + 1] == '\n')
            ++n;
        line += text[n] == '\r' || text[n] == '\n' ? ' ' : text[n];
    }
    return line;
}

} // namespace

CTabulonWorkerThread::CTabulonWorkerThread(TNotification& notifier, CTabulonManager* manager)
    : m_notifier(notifier), m_manager(manager)
{
}

// The thread has to end in this destructor: Run uses members of this class, and they are already
// destroyed when the base class destructor runs.
CTabulonWorkerThread::~CTabulonWorkerThread()
{
    P_stopAndJoin();
}

// The paths are stored without a lock and read by Run on the worker thread, so they may only be
// set while no run is under way.
void CTabulonWorkerThread::P_setPaths(const std::string& definitionPath, const std::string& inputPath,
                                      const std::string& outputPath)
{
    m_definitionPath = definitionPath;
    m_inputPath = inputPath;
    m_outputPath = outputPath;
}

// A start during a run is refused before the event is touched, since resetting it then could lose
// a stop request. The reset comes before the thread starts; a stop left over from an earlier run
// would otherwise end the new import at its first line.
bool CTabulonWorkerThread::F_start()
{
    if (F_isRunning())
        return false;
    m_stopEvent.P_reset();
    return CThread::F_start();
}

// Only the loop of F_importLines looks at the event, once for each line or part it reads.
// Validation, loading and the creation of the output therefore finish first, and a stop takes
// effect at the next read line.
bool CTabulonWorkerThread::F_stop()
{
    m_stopEvent.P_set();
    std::this_thread::yield();
    return CThread::F_stop();
}

bool CTabulonWorkerThread::InitInstance()
{
    // A missing or unreadable settings file leaves the defaults; the run always follows, so that
    // every start ends the command loop.
    try
    {
        m_settings = std::make_unique<Application_Tabulon_Configuration::CTabulonConfigFile>();
        m_settings->F_load(
            Application_Tabulon_Configuration::CTabulonConfigFile::F_pathForProgram(F_programPath()));
    }
    catch (const std::exception&)
    {
        // A half-loaded object is dropped, so that a null m_settings tells F_getSchemaPath to use
        // its built-in schema name.
        m_settings.reset();
    }
    return true;
}

void CTabulonWorkerThread::P_send(int level, uint32_t id, const TMessageInserts& inserts)
{
    m_notifier.P_onMessage(level, F_formatMessage(id, inserts));
}

// Common end of Run and P_onException. The settings go because InitInstance loads them afresh, and
// 100 percent is reported for failed runs as well. Callers set m_runResult first, so that it is
// final when the command loop is told to end.
void CTabulonWorkerThread::P_endRun()
{
    m_settings.reset();
    m_notifier.P_onProgress(100.0F);
    if (Application::CConsoleApp* application = Application::CConsoleApp::F_getApp())
        application->P_endCommandLoop();
}

// Closes a run that an exception broke off: the result is set and the command loop ended here, as
// the end of Run would have done.
void CTabulonWorkerThread::P_onException(const std::string& text)
{
    m_notifier.P_onMessage(E_error, text);
    m_runResult = E_runResult::failed;
    P_endRun();
}

int CTabulonWorkerThread::Run()
{
    // The object can be started again, so the result and the flags of the previous run are cleared
    // before anything can return early.
    m_runResult = E_runResult::none;
    m_stopped = false;
    m_empty = false;
    m_inputCut = false;
    bool succeeded = false;
    if (F_validateDefinition(m_definitionPath))
    {
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        std::unique_ptr<CGenericTextDefinition> definition =
            Storage_Xml::F_loadGenericTextDefinition(m_definitionPath, error);
        if (!definition)
        {
            P_send(E_error, MessageId::definitionLoadFailed,
                   {error ? error->F_getMessage() : F_formatMessage(MessageId::unknownError)});
        }
        else
        {
            // The separators come from the definition, which is why it has to be loaded before the
            // input can be opened. The length limit is set before the first read, so it already
            // holds for the header line.
            Storage_GenericText::CGenericTextFile input(definition->F_getColumnSeparator(),
                                                        definition->F_getRecordSeparator());
            input.P_setMaxLineLength(c_maxLineLength);
            Platform::CFileException openError;
            std::string tagLine;
            const bool opened = input.Open(m_inputPath, Platform::CFile::modeRead, &openError);
            if (opened)
                P_noteInputLength(input);
            if (!opened)
            {
                // The file, then the system's reason: the message names it.
                const int osError = openError.F_getOsError();
                // The cut to 1024 bytes applies to the reason alone; the path in front of it is
                // kept whole.
                P_send(
                    E_error, MessageId::inputOpenFailed,
                    {m_inputPath + ": " +
                     std::string(osError != 0 ? std::strerror(osError) : openError.what()).substr(0, 1024)});
            }
            else if (const bool headerRead = definition->F_hasTagLine() && input.F_readLine(tagLine);
                     definition->F_hasTagLine() && (!headerRead || tagLine != definition->F_getTagLine()))
            {
                P_send(E_error, MessageId::tagLineMismatch,
                       {F_headerLineMismatch(input, headerRead, tagLine, definition->F_getTagLine())});
            }
            else if (std::unique_ptr<Storage_Qdf::CQdfFile> output = F_createOutputFile(*definition))
            {
                succeeded = F_importLines(input, *output, *definition);
                // A write that failed was told already; the close fails on the same cause.
                if (!output->F_close() && succeeded)
                {
                    P_send(E_error, MessageId::outputWriteFailed,
                           {m_outputPath, Platform::F_systemErrorText(output->F_getWriteError())});
                    succeeded = false;
                }
                // A failed or stopped import, or one that accepted nothing, leaves the earlier output as
                // it was.
                std::string reason;
                // The file is closed before it takes the output's name, so a failure that shows
                // only at the close still keeps the earlier output. An input that was cut does not
                // prevent the commit: what was imported is kept and the result says incomplete.
                if (succeeded && !m_stopped && !m_empty && !m_temporary.F_commit(reason))
                {
                    P_send(E_error, MessageId::outputWriteFailed, {m_outputPath, reason});
                    succeeded = false;
                }
                m_summary.P_send(m_notifier, succeeded);
                if (succeeded && m_stopped)
                    P_send(E_warning, MessageId::importStopped, {m_outputPath});
                m_temporary.P_remove();
            }
        }
    }
    // The order decides when several flags are set: an input that was cut and gave no accepted
    // line counts as empty, not as incomplete. A stopped run sets neither of these two flags.
    m_runResult = !succeeded   ? E_runResult::failed
                  : m_stopped  ? E_runResult::stopped
                  : m_empty    ? E_runResult::empty
                  : m_inputCut ? E_runResult::incomplete
                               : E_runResult::succeeded;
    P_endRun();
    return 0;
}

// Called right after the open, before anything is read, because F_endImport compares the final
// position with the length the file had at that moment.
void CTabulonWorkerThread::P_noteInputLength(const Storage_GenericText::CGenericTextFile& input)
{
    try
    {
        m_inputLength = input.GetLength();
    }
    catch (const Platform::CFileException&)
    {
        // A length that cannot be had: no cut can be told, progress goes unreported.
        m_inputLength = 0;
    }
}

// An empty location in the settings gives an empty path, which switches validation off. A relative
// one is taken from the program's folder, not the working directory: with the program
// /opt/tool/bin/app, "../share/a.xsd" becomes /opt/tool/share/a.xsd.
std::string CTabulonWorkerThread::F_getSchemaPath() const
{
    const std::string location = m_settings ? m_settings->m_general.m_schemaLocation.F_getText()
                                            : std::string("generic-text-definition.xsd");
    if (location.empty())
        return {};
    std::filesystem::path schema(location);
    if (schema.is_relative())
        schema = (std::filesystem::path(F_programPath()).parent_path() / schema).lexically_normal();
    return schema.string();
}

bool CTabulonWorkerThread::F_validateDefinition(const std::string& definitionPath)
{
    const std::string schema = F_getSchemaPath();
    if (schema.empty())
        return true;

    std::unique_ptr<Storage_Xml::CXmlParseError> parseError;
    // Only the verdict is used here; the document is dropped and Run loads the definition again in
    // its own form.
    if (Storage_Xml::F_loadValidatedXmlDocument(definitionPath, schema, parseError))
        return true;
    if (!parseError)
    {
        P_send(E_error, MessageId::definitionInvalidUnknown);
        return false;
    }
    // One message goes out for each error found, with its line ends turned to blanks so that it
    // stays on one line.
    for (const auto& error : parseError->F_getAllErrors())
        P_send(E_error, MessageId::definitionInvalid, {F_oneLine(error.m_message)});
    return false;
}

// Brings the output to the point where packets can follow: temporary file, packet definitions,
// channels, then the header. Null means that the import cannot begin, and once the temporary file
// is open each failure goes through the fail function below.
std::unique_ptr<Storage_Qdf::CQdfFile>
CTabulonWorkerThread::F_createOutputFile(const CGenericTextDefinition& definition)
{
    // The second list holds the files this run reads, the schema and the settings file included,
    // so that an output path naming one of them can be refused before anything is written.
    if (!Platform::F_prepareOutputs(
            {m_outputPath},
            {m_inputPath, m_definitionPath, F_getSchemaPath(),
             Application_Tabulon_Configuration::CTabulonConfigFile::F_pathForProgram(F_programPath())},
            {}, {MessageId::outputIsInput, MessageId::outputIsFolder, MessageId::staleTemporariesRemoved},
            [this](int level, std::uint32_t id, const Platform::TMessageArgs& inserts)
            { P_send(level, id, inserts); }))
        return nullptr;
    // Written under a temporary name, which becomes the output's once the import is complete.
    auto output = std::make_unique<Storage_Qdf::CQdfFile>();
    std::string reason;
    if (!m_temporary.F_createFor(m_outputPath, reason) || !output->F_open(m_temporary.F_getPath(), 1))
    {
        // Nothing was created: a file already at that path stays as it was. The message of its
        // own, then the system's reason.
        P_send(E_error, MessageId::outputCreateFailed, {m_outputPath});
        P_send(E_error, MessageId::outputWriteFailed,
               {m_outputPath, reason.empty() ? Platform::F_systemErrorText(errno) : reason});
        m_temporary.P_remove();
        return nullptr;
    }
    const auto fail = [&](uint32_t id, const TMessageInserts& inserts)
    {
        P_send(E_error, id, inserts);
        // The output object goes before its file is removed, so the file is no longer in use by
        // then. Returning nullptr lets each check below end with a single return statement.
        output.reset();
        m_temporary.P_remove();
        return nullptr;
    };

    Storage_Qdf::_S_qdfHeader header;
    Application::CVersionInfo version;
    version.P_load();
    // The header carries the final name of the output, without its folder, and not the temporary
    // name the data is written under.
    header.P_setCreator(version.F_getFileDescription(), version.F_getFileVersion(),
                        std::filesystem::path(m_outputPath).filename().string());
    Tools_DateTime::_S_calendarFields now;
    if (CDateTime(CDateTime::E_localNow).F_getCalendarFields(now))
        header.P_setCreationDate(now.year, now.month, now.day, now.hour, now.minute, now.second);
    else
        header.P_setInvalidCreationDate();

    const auto types = F_getTabulonPacketTypes();
    // Channels of the same type and version share one packet definition, kept here by its index in
    // the type table. Three channels, two of them alike, make two definitions. The map does not
    // own the pointers.
    std::map<std::size_t, Storage_Qdf::CQdfPacketDef*> declared;
    uint16_t channelId = 0;
    for (const auto& channel : definition.F_getChannels())
    {
        const uint32_t version = static_cast<uint32_t>(channel->F_getVersion());
        std::size_t entry = 0;
        if (!F_findTabulonPacketType(channel->F_getType(), version, entry))
            return fail(MessageId::unsupportedPacketDef, {version, channel->F_getType()});
        // A new map slot starts as null, and the reference lets the builder's result be stored in
        // it, so the next channel of this kind finds it and skips the builder.
        Storage_Qdf::CQdfPacketDef*& packetDef = declared[entry];
        if (!packetDef && !(packetDef = types[entry].m_builder(*output)))
            return fail(MessageId::packetDefInitFailed, {version, channel->F_getType()});
        if (!output->F_addChannel(channelId, channel->F_getLabel(), channel->F_getDescription(),
                                  packetDef->F_getId()))
            return fail(MessageId::channelCreateFailed, {channel->F_getLabel()});
        ++channelId;
    }
    // The header follows the channels, so a channel that cannot be created ends the attempt before
    // it is written. Channel numbers run from 0 in the order of the definition.
    if (!output->F_writeHeader(header))
        return fail(MessageId::headerWriteFailed, {m_outputPath});
    return output;
}

// The processors of the definition's records, made as their first line comes.
struct CTabulonWorkerThread::_S_recordProcessors
{
    // A processor stays for the whole import because it keeps its channel binding and the date
    // last written from line to line. It refers to the definition, which Run holds until the
    // import is over.
    std::map<std::string, std::unique_ptr<CTabulonRecordProcessor>> m_tagged;
    std::unique_ptr<CTabulonRecordProcessor> m_untagged;
};

// False means the import cannot go on, and the error has been sent. True with a null processor
// means that only this line is refused, with the reason in rejection.
bool CTabulonWorkerThread::F_findProcessor(_S_recordProcessors& processors,
                                           const std::vector<std::string>& columns,
                                           const CGenericTextDefinition& definition,
                                           CTabulonRecordProcessor*& processor, std::string& rejection)
{
    processor = nullptr;
    if (definition.F_areRecordsTagged())
    {
        const std::string& tag = columns.front();
        if (tag.empty())
            rejection = "column 1 (the record's tag) is empty";
        else if (const Business_DataIO::CGenericTextRecordDefinition* record = definition.F_findRecord(tag))
        {
            // The slot is made only after the definition was found to have the tag, so unknown
            // tags in the input do not make the map grow.
            std::unique_ptr<CTabulonRecordProcessor>& slot = processors.m_tagged[tag];
            if (!slot)
                slot = std::make_unique<CTabulonRecordProcessor>(true, definition, m_notifier, *record);
            processor = slot.get();
        }
        else
            rejection = "column 1: no record of the definition has the tag '" + F_shownTag(tag) + "'";
        return true;
    }
    // Without tags, every line is read by the first record of the definition. Its absence shows at
    // the first data line, so an input without one does not raise this error.
    if (!processors.m_untagged)
    {
        if (definition.F_getRecords().empty())
        {
            P_send(E_error, MessageId::recordDefinitionMissing);
            return false;
        }
        processors.m_untagged = std::make_unique<CTabulonRecordProcessor>(false, definition, m_notifier,
                                                                          *definition.F_getRecords().front());
    }
    processor = processors.m_untagged.get();
    return true;
}

// Returns false when the import has failed, and then without F_endImport, so no counts are added
// to the summary. A stop by the user leaves the loop instead and goes through F_endImport like a
// normal end.
bool CTabulonWorkerThread::F_importLines(Storage_GenericText::CGenericTextFile& input,
                                         Storage_Qdf::CQdfFile& output,
                                         const CGenericTextDefinition& definition)
{
    const uint64_t inputLength = m_inputLength;
    auto lastProgress = std::chrono::steady_clock::now();
    _S_recordProcessors processors;
    CDateTime referenceDate;
    bool utcAttempted = false;
    bool continueImport = true;
    uint64_t counted = 0;
    uint64_t accepted = 0;
    std::string line;
    std::vector<std::string> columns;

    // The line number for messages: the tag line, when there is one, was line 1.
    uint64_t lineNumber = definition.F_hasTagLine() ? 1 : 0;
    // Counts on beyond the limit so that F_endImport can tell the remainder: with 25 rejected
    // lines, 20 are reported singly and 5 as a sum.
    uint64_t reported = 0;
    const auto reportRejection = [&](const std::string& reason)
    {
        if (++reported <= c_reportedRejections)
            P_send(E_warning, MessageId::lineRejected,
                   {static_cast<unsigned long long>(lineNumber),
                    reason.empty() ? "the line is not usable" : reason});
    };

    const auto reportProgress = [&]
    {
        const auto now = std::chrono::steady_clock::now();
        // Without a known length there is nothing to divide by, so no progress is sent.
        if (now - lastProgress > c_progressPeriod && inputLength > 0)
        {
            m_notifier.P_onProgress(static_cast<float>(static_cast<double>(input.GetPosition()) * 100.0 /
                                                       static_cast<double>(inputLength)));
            lastProgress = now;
        }
    };

    while (input.F_readLine(line))
    {
        // An overlong line arrives as a first part marked as cut and then continued parts. Only
        // the first moves the line number on, which keeps the numbers in later messages in step
        // with the file.
        if (!input.F_isLineContinued())
            ++lineNumber;
        // Tested before any part is skipped, so that a stop also gets through while an endless
        // line is being passed over.
        if (m_stopEvent.F_isSet())
        {
            m_stopped = true;
            break;
        }
        // Has to come before the test for a cut line, or each further part of a long line would be
        // reported and counted as a line of its own.
        if (input.F_isLineContinued())
        {
            reportProgress();
            continue;
        }
        if (input.F_isLineCut())
        {
            reportRejection("it is longer than " + std::to_string(c_maxLineLength) +
                            " bytes, more than any record can be; the rest of the line is passed over");
            ++counted;
            reportProgress();
            continue;
        }
        // A '#' after leading blanks also marks a comment. Comments and empty lines are left out
        // of both counts.
        const std::size_t first = line.find_first_not_of(" \t\r\n\v\f");
        if (first != std::string::npos && line[first] == '#')
            continue;
        // A line of blanks alone is not empty in this sense and goes on to be split like data.
        if (line.empty())
            continue;
        input.F_splitLine(line, columns);

        CTabulonRecordProcessor* processor = nullptr;
        std::string rejection;
        if (!F_findProcessor(processors, columns, definition, processor, rejection))
            return false;
        const bool lineAccepted =
            processor && processor->F_processLine(columns, continueImport, referenceDate, output);
        // When the processor has cleared continueImport, the whole import is ending, so the line
        // gets no rejection warning of its own.
        if (!lineAccepted && continueImport)
            reportRejection(processor ? processor->F_getRejection() : rejection);
        // The processor keeps only the error number of a failed write; the message with the
        // output's path is sent here.
        if (processor && processor->F_getWriteError() != 0)
        {
            P_send(E_error, MessageId::outputWriteFailed,
                   {m_outputPath, Platform::F_systemErrorText(processor->F_getWriteError())});
            return false;
        }
        // The first accepted line that leaves a valid reference date triggers the synchronisation
        // packet, which therefore follows that record in the output. The flag is set before the
        // attempt, so a missing channel is warned of once and not for each line.
        if (lineAccepted && !utcAttempted && referenceDate.F_isValid())
        {
            utcAttempted = true;
            continueImport = F_writeUtcSynchronisation(output, referenceDate);
        }
        ++counted;
        if (lineAccepted)
            ++accepted;
        reportProgress();
        if (!continueImport)
            return false;
    }
    return F_endImport(input, counted, accepted, reported);
}

// Settles how the loop ended, the read error first, because a failed read ends the loop just as
// the end of the file does. The cut test leaves out stopped runs, whose position is short of the
// length anyway.
bool CTabulonWorkerThread::F_endImport(const Storage_GenericText::CGenericTextFile& input, uint64_t counted,
                                       uint64_t accepted, uint64_t reported)
{
    // A read that failed is no end of the input: the import fails, the earlier output kept.
    if (input.F_getReadError() != 0)
    {
        P_send(E_error, MessageId::inputReadFailed,
               {m_inputPath, Platform::F_systemErrorText(input.F_getReadError())});
        return false;
    }
    // A regular file that ends before the length it had when the import began was cut while read.
    if (!m_stopped && input.GetPosition() < m_inputLength)
    {
        P_send(E_warning, MessageId::inputCut,
               {m_inputPath, static_cast<unsigned long long>(input.GetPosition()),
                static_cast<unsigned long long>(m_inputLength)});
        m_inputCut = true;
    }
    if (reported > c_reportedRejections)
        P_send(E_warning, MessageId::moreLinesRejected,
               {static_cast<unsigned long long>(reported - c_reportedRejections),
                static_cast<unsigned>(c_reportedRejections)});
    // The summary is said once the output is in place (Run): an import whose output could not be
    // given its place did not complete.
    const TMessageInserts counts{accepted, counted - accepted};
    if (m_stopped)
        m_summary.P_add(E_info, F_formatMessage(MessageId::processStopped, counts));
    else
        m_summary.P_addCompletion(E_info, F_formatMessage(MessageId::processCompleted, counts));
    // An import without an accepted line still returns true: m_empty keeps Run from replacing the
    // earlier output and gives the run a result of its own.
    if (accepted == 0 && !m_stopped)
    {
        m_summary.P_add(E_warning, F_formatMessage(MessageId::nothingImported, {m_outputPath}));
        m_empty = true;
    }
    return true;
}

// Writes one packet that ties time stamp 0 to the calendar date of referenceDate. A missing
// channel counts as success; only a packet that cannot be filled or written returns false, which
// ends the import.
bool CTabulonWorkerThread::F_writeUtcSynchronisation(Storage_Qdf::CQdfFile& output,
                                                     const CDateTime& referenceDate)
{
    Storage_Qdf::CQdfChannel* channel = nullptr;
    for (Storage_Qdf::CQdfChannel* candidate : output.F_getChannels())
    {
        if (candidate->F_getPacketDefId() == 7 && candidate->F_getPacketDef().F_isFixedSize())
        {
            channel = candidate;
            break;
        }
    }
    if (!channel)
    {
        // The import goes on without it: a warning, not an error.
        P_send(E_warning, MessageId::utcChannelMissing);
        return true;
    }

    Storage_Qdf::CQdfFixedSizePacket packet(channel->F_getPacketDef());
    const uint32_t version = channel->F_getPacketDef().F_getVersion();
    Tools_DateTime::_S_calendarFields fields;
    const bool split = referenceDate.F_getCalendarFields(fields);
    // If the date cannot be split into calendar fields, the packet is still written, with 0xFFFF
    // for the year, 0xFF for the other parts and -1 for the second.
    const uint16_t year = split ? static_cast<uint16_t>(fields.year) : 0xFFFF;
    const auto part = [&](int32_t value) { return split ? static_cast<uint8_t>(value) : uint8_t{0xFF}; };
    const float second = split ? static_cast<float>(referenceDate.F_getSecondOfMinute()) : -1.0F;

    bool filled = packet.F_setFieldDate(0, CDateTime(0)) && packet.F_setFieldFloat(1, 0.0F);
    // Index of the first calendar field, which depends on the version. Versions 1 and 2 have an
    // extra byte at 2, so the year is field 3 and the second field 8, and version 2 adds a double
    // as field 9. In version 3 the year is field 2 and the second field 7. Other versions fail as
    // not filled.
    uint16_t next = 2;
    if (version == 1 || version == 2)
        filled = filled && packet.F_setFieldByte(next++, 3);
    else if (version != 3)
        filled = false;
    // The chain stops at the first field that refuses its value, and the single test of filled
    // below covers them all.
    filled = filled && packet.F_setFieldWord(next, year) &&
             packet.F_setFieldByte(next + 1, part(fields.month)) &&
             packet.F_setFieldByte(next + 2, part(fields.day)) &&
             packet.F_setFieldByte(next + 3, part(fields.hour)) &&
             packet.F_setFieldByte(next + 4, part(fields.minute)) && packet.F_setFieldFloat(next + 5, second);
    if (version == 2)
        filled = filled && packet.F_setFieldDouble(next + 6, 0.0);
    if (!filled)
    {
        P_send(E_error, MessageId::utcInitFailed);
        return false;
    }
    // A nonzero write error is told with the system's reason; otherwise the general message has to
    // do.
    if (!output.F_writePacket(channel->F_getId(), packet.F_getData(), packet.F_getSize()))
    {
        if (output.F_getWriteError() != 0)
            P_send(E_error, MessageId::outputWriteFailed,
                   {m_outputPath, Platform::F_systemErrorText(output.F_getWriteError())});
        else
            P_send(E_error, MessageId::utcWriteFailed);
        return false;
    }
    return true;
}

} // namespace Application_Tabulon
