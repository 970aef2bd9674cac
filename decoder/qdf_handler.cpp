/*
 * Writes packets to QDF channels so that the dates of dated packets strictly increase within a
 * channel, and manages the output files around them. A packet either goes straight to
 * F_writePacket or first through F_bufferPacket, which sorts late arrivals by date and hands the
 * oldest on once the channel's buffer overflows or is flushed. F_writePacket refuses a date not
 * later than the last one recorded for the channel, then F_writeToFile writes and counts failures.
 * Buffers, last dates and failure counts are keyed by channel address, so P_releaseChannel must
 * run before a channel goes away. Flushing has to precede closing the file or the buffered packets
 * miss it.
 */
#include "decoder/qdf_handler.h"

#include "foundation/version_info.h"

#include "decoder/pelkor_decode_messages.h"
#include "decoder/program_path.h"
#include "decoder/style_sheet_rendering.h"
#include "platform/output_file_set.h"
#include "platform/output_paths.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_field_def.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace Application_PelkorDecode
{

namespace
{

constexpr std::uint8_t c_dateType = 8;

enum class E_date
{
    none,       // the definition does not begin with a date of one element
    unreadable, // the packet is too short for it
    read
};

// Reads the date only when the first field is a single element of the date type; the value is a
// little-endian 64-bit integer. The output date is set only for the answer read.
E_date F_readPacketDate(const Storage_Qdf::CQdfPacketDef& definition, const Storage_Qdf::CQdfPacket& packet,
                        int64_t& date)
{
    const Storage_Qdf::CQdfFieldDef* field =
        definition.F_getFieldCount() > 0 ? definition.F_getFieldDef(0) : nullptr;
    if (field == nullptr || field->F_getType() != c_dateType || field->F_getCount() != 1)
        return E_date::none;
    std::uint32_t offset = 0;
    const std::uint8_t* data = packet.F_getData();
    // The size is compared with the offset before the subtraction, which would wrap for a shorter
    // packet: size 3 with offset 4 stops at the first test, size 10 with offset 4 leaves 6 bytes
    // and fails the second.
    if (!definition.F_getFieldOffset(0, offset) || data == nullptr || packet.F_getSize() < offset ||
        packet.F_getSize() - offset < 8)
        return E_date::unreadable;
    date = static_cast<int64_t>(Storage_Qdf::F_getLe64(data + offset));
    return E_date::read;
}

} // namespace

CQdfHandler::CQdfHandler(TNotification& notifier, const std::string& outputPath, const TSettings& settings,
                         const std::string& kind, CQdfReport& report, Platform::COutputFileSet* outputFiles)
    : m_notifier(notifier), m_outputPath(outputPath), m_settings(settings), m_kind(kind), m_report(report),
      m_outputFiles(outputFiles)
{
}

// With an output file set the caller gets the reserved path, otherwise the final path itself.
// Callers take an empty answer as failure, with the reason in error.
std::string CQdfHandler::F_pathToWrite(const std::string& finalPath, std::string& error)
{
    return m_outputFiles ? m_outputFiles->F_reserve(finalPath, error) : finalPath;
}

bool CQdfHandler::F_openToWrite(Storage_Qdf::CQdfFile& file, const std::string& finalPath, std::string& error)
{
    const std::string path = F_pathToWrite(finalPath, error);
    if (path.empty())
        return false;
    if (file.F_open(path, 1))
        return true;
    // errno is read straight after the failed open, before another call can overwrite it.
    error = std::strerror(errno);
    return false;
}

bool CQdfHandler::F_renameOutput(const std::string& finalPath, const std::string& newFinalPath)
{
    if (m_outputFiles)
        return m_outputFiles->F_rename(finalPath, newFinalPath);
    std::error_code error;
    std::filesystem::rename(finalPath, newFinalPath, error);
    return !error;
}

// With an output file set it is the temporary file that is looked for, since the output is still
// under that name; an empty temporary path counts as not written.
bool CQdfHandler::F_isOutputWritten(const std::string& finalPath) const
{
    const std::string path = m_outputFiles ? m_outputFiles->F_getTemporaryPath(finalPath) : finalPath;
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Nothing is flushed here: packets still buffered are destroyed unwritten.
CQdfHandler::~CQdfHandler() = default;

// The text goes both to the notifier and to the report under this handler's kind; a level that is
// neither warning nor error is entered as information.
void CQdfHandler::P_report(int level, const std::string& text)
{
    m_notifier.P_onMessage(level, text);
    if (level == E_warning)
        m_report.P_addWarning(m_kind, text);
    else if (level == E_error)
        m_report.P_addError(m_kind, text);
    else
        m_report.P_addInfo(m_kind, text);
}

void CQdfHandler::P_reportLeftOut(const std::string& text)
{
    ++m_leftOut;
    P_report(E_warning, text);
}

void CQdfHandler::P_dropOutput(const std::string& finalPath)
{
    if (m_outputFiles)
    {
        m_outputFiles->P_drop(finalPath);
        return;
    }
    std::error_code error;
    std::filesystem::remove(finalPath, error);
}

// Only a channel's first failure is reported at once, so that a full disk does not give one
// message per packet. Later ones are just counted until P_reportUnreportedFailures: of 5 failures,
// 1 is told here and 4 in the later summary.
bool CQdfHandler::F_writeToFile(Storage_Qdf::CQdfChannel& channel, const Storage_Qdf::CQdfPacket& packet)
{
    if (channel.F_writePacket(packet))
        return true;
    ++m_failedWrites;
    _S_failures& failures = m_channelFailures[&channel];
    if (failures.m_count++ == 0)
    {
        failures.m_reported = 1;
        P_report(E_error, F_formatMessage(MessageId::packetWriteFailed, {channel.F_getName()}));
        P_reportFileWriteError(channel.F_getFile());
    }
    return false;
}

void CQdfHandler::P_reportFileWriteError(const Storage_Qdf::CQdfFile& file)
{
    const std::string path = Platform::CTemporaryFile::F_finalPathOf(file.F_getPath());
    // The zero test comes first, so a file without an error is not marked as told and a later real
    // error still gets its message. After that, one message per final path.
    if (file.F_getWriteError() == 0 || !m_writeErrorsTold.insert(path).second)
        return;
    P_report(E_error, F_formatMessage(MessageId::outputWriteFailed,
                                      {path, Platform::F_systemErrorText(file.F_getWriteError())}));
}

void CQdfHandler::P_closeDataFile(Storage_Qdf::CQdfFile& file)
{
    // The order of the tests matters: an open file is closed even after P_abandon, which merely
    // silences a failing close.
    if (!file.F_isOpen() || file.F_close() || m_abandoned)
        return;
    ++m_failedWrites;
    P_reportFileWriteError(file);
}

void CQdfHandler::P_reportUnreportedFailures(const Storage_Qdf::CQdfChannel& channel)
{
    const auto found = m_channelFailures.find(&channel);
    if (found == m_channelFailures.end() || found->second.m_count == found->second.m_reported)
        return;
    const uint64_t more = found->second.m_count - found->second.m_reported;
    // Marking all failures as reported keeps a second flush from repeating the same count.
    found->second.m_reported = found->second.m_count;
    P_report(E_error, F_formatMessage(MessageId::morePacketWritesFailed,
                                      {static_cast<unsigned long long>(more), channel.F_getName()}));
}

bool CQdfHandler::F_writePacket(Storage_Qdf::CQdfChannel& channel, const Storage_Qdf::CQdfPacket& packet)
{
    int64_t date = 0;
    switch (F_readPacketDate(channel.F_getPacketDef(), packet, date))
    {
    case E_date::none:
        // Packets without a leading date are written in call order, with no check.
        break;
    case E_date::unreadable:
        P_reportLeftOut(F_formatMessage(MessageId::packetDateInconsistent, {channel.F_getName()}));
        return false;
    case E_date::read:
    {
        const auto last = m_lastDates.find(&channel);
        // With 100 as the last date, 101 passes, 100 is refused as duplicated and 90 as
        // antichronological. A channel's first dated packet always passes.
        if (last != m_lastDates.end() && date <= last->second)
        {
            P_reportLeftOut(F_formatMessage(date == last->second ? MessageId::packetDateDuplicated
                                                                 : MessageId::packetDateAntiChronological,
                                            {channel.F_getName()}));
            return false;
        }
        // Recorded before the write, so a packet whose file write fails still bars equal and
        // earlier dates.
        m_lastDates[&channel] = date;
        break;
    }
    }
    return F_writeToFile(channel, packet);
}

// True means the packet was taken over, not that it is in the file: its date may still be refused
// when it leaves the buffer. On false the caller keeps the packet, and only an unreadable date has
// been reported.
bool CQdfHandler::F_bufferPacket(Storage_Qdf::CQdfChannel& channel, TPacket& packet)
{
    if (!packet)
        return false;
    int64_t date = 0;
    switch (F_readPacketDate(channel.F_getPacketDef(), *packet, date))
    {
    case E_date::none:
        return false;
    case E_date::unreadable:
        P_reportLeftOut(F_formatMessage(MessageId::packetDateInconsistent, {channel.F_getName()}));
        return false;
    case E_date::read:
        break;
    }
    auto found =
        std::find_if(m_buffers.begin(), m_buffers.end(),
                     [&channel](const _S_channelBuffer& buffer) { return buffer.m_channel == &channel; });
    if (found == m_buffers.end())
    {
        m_buffers.push_back(_S_channelBuffer{&channel, {}});
        // push_back may reallocate the vector, so the iterator is taken anew.
        found = m_buffers.end() - 1;
    }
    std::list<TPacket>& packets = found->m_packets;
    // Before the first packet strictly earlier, so that equal dates stay in arrival order towards
    // the tail and the later arrival is written first.
    auto place = std::find_if(packets.begin(), packets.end(),
                              [&](const TPacket& buffered)
                              {
                                  // The answer can be ignored, because only packets with a
                                  // readable date enter the list.
                                  int64_t bufferedDate = 0;
                                  F_readPacketDate(channel.F_getPacketDef(), *buffered, bufferedDate);
                                  return bufferedDate < date;
                              });
    // The list runs from newest to oldest. With 30, 20, 10 buffered, a second 20 lands just before
    // the 10; it is then written ahead of the first 20, which F_writePacket refuses as a
    // duplicate.
    packets.insert(place, std::move(packet));
    // When the buffer is full and the new packet is the oldest, it is itself the one written here.
    while (packets.size() > c_bufferCapacity)
        P_writeOldest(*found);
    return true;
}

// The buffer must not be empty; each caller checks this first.
void CQdfHandler::P_writeOldest(_S_channelBuffer& buffer)
{
    // The packet is deleted whatever the write answers: a refused date was reported as a warning,
    // a failed file write as an error.
    TPacket oldest = std::move(buffer.m_packets.back());
    buffer.m_packets.pop_back();
    F_writePacket(*buffer.m_channel, *oldest);
}

void CQdfHandler::P_flushChannelPackets(Storage_Qdf::CQdfChannel& channel)
{
    const auto found =
        std::find_if(m_buffers.begin(), m_buffers.end(),
                     [&channel](const _S_channelBuffer& buffer) { return buffer.m_channel == &channel; });
    if (found == m_buffers.end())
        return;
    while (!found->m_packets.empty())
        P_writeOldest(*found);
    P_reportUnreportedFailures(channel);
}

// Drops the buffered packets unwritten, so a later flush finds nothing to write.
void CQdfHandler::P_abandon()
{
    m_abandoned = true;
    m_buffers.clear();
}

// Visits only channels that have had a packet buffered; their emptied entries stay for further
// use.
void CQdfHandler::P_flushBufferedPackets()
{
    for (_S_channelBuffer& buffer : m_buffers)
    {
        while (!buffer.m_packets.empty())
            P_writeOldest(buffer);
        P_reportUnreportedFailures(*buffer.m_channel);
    }
}

void CQdfHandler::P_fillHeader(Storage_Qdf::_S_qdfHeader& header, const std::string& dataFileName)
{
    Application::CVersionInfo version;
    version.P_load();
    header.P_setCreator(version.F_getFileDescription(), version.F_getFileVersion(),
                        std::filesystem::path(dataFileName).filename().string());
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the handler's own structure rather than a shared static one. A clock or
    // conversion failure marks the creation date invalid instead of leaving a made-up one.
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr)
    {
        header.P_setInvalidCreationDate();
        return;
    }
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    header.P_setCreationDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec);
}

void CQdfHandler::P_releaseChannel(Storage_Qdf::CQdfChannel& channel)
{
    // The flush comes first because it needs the buffer and the last date erased below. Without
    // the erasing, a new channel allocated at the same address would inherit the old date and have
    // its earlier packets refused.
    P_flushChannelPackets(channel);
    m_buffers.erase(std::remove_if(m_buffers.begin(), m_buffers.end(),
                                   [&channel](const _S_channelBuffer& buffer)
                                   { return buffer.m_channel == &channel; }),
                    m_buffers.end());
    m_lastDates.erase(&channel);
    m_channelFailures.erase(&channel);
}

std::size_t CQdfHandler::F_getBufferedCount(const Storage_Qdf::CQdfChannel& channel) const
{
    const auto found =
        std::find_if(m_buffers.begin(), m_buffers.end(),
                     [&channel](const _S_channelBuffer& buffer) { return buffer.m_channel == &channel; });
    return found == m_buffers.end() ? 0 : found->m_packets.size();
}

// Gives the date last accepted by F_writePacket; packets still buffered do not count. On false,
// date is left untouched.
bool CQdfHandler::F_getLastPacketDate(const Storage_Qdf::CQdfChannel& channel,
                                      Tools_DateTime::CDateTimeSpan& date) const
{
    const auto found = m_lastDates.find(&channel);
    if (found == m_lastDates.end())
        return false;
    date = Tools_DateTime::CDateTimeSpan(found->second);
    return true;
}

void CQdfHandler::P_makeOutputFileNames(uint16_t count, uint16_t index, std::string& dataName,
                                        std::string& confXmlName, std::string& confHtmlName) const
{
    const std::string extension = F_getPathExtension(m_outputPath);
    std::string stem = m_outputPath.substr(0, m_outputPath.size() - extension.size()) + "-" + m_kind;
    if (count > 1)
    {
        // log10 is rounded to the nearest integer, then one is added: 3 files give one digit, 4 to
        // 31 give two, so index 3 of 12 becomes -03.
        const std::size_t width = static_cast<std::size_t>(std::log10(static_cast<double>(count)) + 0.5) + 1;
        const std::string digits = std::to_string(index);
        stem += '-';
        // Guards the unsigned subtraction below against an index longer than the width.
        if (digits.size() < width)
            stem.append(width - digits.size(), '0');
        stem += digits;
    }
    dataName = stem + extension;
    confXmlName = stem + ".conf.xml";
    confHtmlName = stem + ".conf.html";
}

// The answer concerns the XML log alone: a page that cannot be rendered still gives true. False
// without a message means there was no document, or no such element under its root.
bool CQdfHandler::F_saveConfigurationLog(std::unique_ptr<Platform::CXmlDocument>& document,
                                         const char* element, uint32_t saveFailedId,
                                         const std::string& confXml, const std::string& confHtml,
                                         const std::string& styleSheet)
{
    if (!document || document->F_getRoot().F_getChildren(element).empty())
        return false;
    std::string error;
    const std::string xmlPath = F_pathToWrite(confXml, error);
    if (xmlPath.empty() || !Storage_Xml::F_saveIndented(*document, xmlPath, &error))
    {
        P_report(E_warning, F_formatMessage(saveFailedId, {error}));
        if (m_outputFiles)
            m_outputFiles->P_drop(confXml);
        // The caller's pointer becomes null, so another save of this log stops at the first test.
        document.reset();
        return false;
    }
    // The page's temporary is made only for a sheet that exists: an empty one would be committed
    // as the page. A failed rendering gives it up.
    if (!F_hasStyleSheet(styleSheet))
        return true;
    // The page is rendered from the XML file just saved, which is why the XML comes first.
    const std::string htmlPath = F_pathToWrite(confHtml, error);
    if (!htmlPath.empty() && !P_resolveStyleSheetPath(htmlPath, xmlPath, styleSheet) && m_outputFiles)
        m_outputFiles->P_drop(confHtml);
    return true;
}

// Null after a failure, which F_saveConfigurationLog accepts as nothing to save.
std::unique_ptr<Platform::CXmlDocument> CQdfHandler::F_newConfigurationLog()
{
    auto document = std::make_unique<Platform::CXmlDocument>();
    if (document->F_createNew("configurationLog"))
        return document;
    P_report(E_warning,
             F_formatMessage(MessageId::configurationLogNotCreated, {std::string("out of memory")}));
    return nullptr;
}

} // namespace Application_PelkorDecode
