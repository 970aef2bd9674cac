#pragma once

#include "decoder/pelkor_decode_config_file.h"
#include "decoder/pelkor_parser.h"
#include "decoder/qdf_report.h"
#include "foundation/date_time_span.h"
#include "foundation/process_interfaces.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_packet.h"
#include "qdf/qdf_records.h"

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform
{
class COutputFileSet;
class CXmlDocument;
} // namespace Platform

namespace Application_PelkorDecode
{

// The base of the family QDF handlers (INS, Haldor, USBL): a telegram parser that writes QDF
// packets through the checks and buffers below, names its output files and reports its messages
// to the notifier and the decoding report.
//
// A packet's date is the first field of its channel's packet definition when that field is a date
// of one element (every packet of the decoder's catalogue begins so): an 8-byte signed count of
// 100 ns ticks. A channel's packets are written in strictly increasing dates; the buffers put
// packets that arrive slightly out of order back in order first.
//
// Writes that fail in the file (a full disk, a read-only target) are never lost in silence: the
// first failure of a channel is reported (message 112, error, then the file with the system's
// reason, message 133, once per file), later ones are counted and reported when the buffers are
// flushed (message 113), and F_hasWriteFailed then answers true, which fails the decoding.
class CQdfHandler : public Communication_Protocol_Pelkor::CPelkorParser
{
  public:
    using TNotification = Communication_Interface::IImporterNotification;
    using TSettings = Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile;
    using TPacket = std::unique_ptr<Storage_Qdf::CQdfPacket>;

    // Most packets a channel's buffer holds.
    static constexpr std::size_t c_bufferCapacity = 64;

    // kind: "ins", "haldor" or "usbl"; it names the output files and types the report's entries.
    // outputFiles, when given, receives every file the handler writes, under a temporary name that
    // takes the final one when the run's set is committed; without it the files are written at their
    // final names.
    CQdfHandler(TNotification& notifier, const std::string& outputPath, const TSettings& settings,
                const std::string& kind, CQdfReport& report, Platform::COutputFileSet* outputFiles = nullptr);
    ~CQdfHandler() override;
    CQdfHandler(const CQdfHandler&) = delete;
    CQdfHandler& operator=(const CQdfHandler&) = delete;

    // The end of the decoding: writes every buffered packet (P_flushBufferedPackets), names the
    // outputs (P_makeOutputFileNames), saves and renders the configuration log and adds one report
    // entry per data file written.
    virtual void P_close() = 0;

    // Writes the packet when its date is strictly later than the channel's last one (the packet's
    // date then becomes the last one). A date that cannot be read gives message 84, an equal date
    // message 86, an earlier one message 85, each a warning naming the channel, and the packet is
    // not written. A channel whose definition does not begin with a date is written unchecked.
    // True when written; never takes the packet.
    virtual bool F_writePacket(Storage_Qdf::CQdfChannel& channel, const Storage_Qdf::CQdfPacket& packet);

    // Keeps the packet in the channel's buffer, in date order (a packet dated like a buffered one
    // goes behind it and is written before it), then writes the oldest packets through F_writePacket
    // until the buffer holds at most c_bufferCapacity. On true the buffer has taken the packet (it
    // is null then); on false nothing was kept: a null packet, a channel whose definition does not
    // begin with a date, or a date that cannot be read (message 84).
    virtual bool F_bufferPacket(Storage_Qdf::CQdfChannel& channel, TPacket& packet);

    // The names of data file index of count: the output path without its extension, "-", the kind,
    // "-" and the index zero-padded to the width trunc(log10(count) + 0.5) + 1 when count is above
    // 1; then the output path's extension, ".conf.xml" and ".conf.html".
    void P_makeOutputFileNames(uint16_t count, uint16_t index, std::string& dataName,
                               std::string& confXmlName, std::string& confHtmlName) const;

    // Writes the buffered packets of every channel, oldest first, through F_writePacket, and empties
    // the buffers. Channels are flushed in the order of their first buffered packet.
    void P_flushBufferedPackets();
    // The same for one channel; nothing when it has no buffer.
    void P_flushChannelPackets(Storage_Qdf::CQdfChannel& channel);
    // Before a channel is destroyed: writes its buffered packets and forgets it, so that a channel
    // later made at the same address starts without a last date.
    void P_releaseChannel(Storage_Qdf::CQdfChannel& channel);

    // The text to the notifier at the level, then into the report (level 1 a warning, 2 an error,
    // any other an info), typed with the kind.
    void P_report(int level, const std::string& text);
    // A warning of a telegram or packet left out (a damaged date, a date out of order): counted as
    // input lost.
    void P_reportLeftOut(const std::string& text);
    // Counts telegrams left out that another message has told of.
    void P_countLeftOut() { ++m_leftOut; }
    // Gives up an output file of the run: it is not written.
    void P_dropOutput(const std::string& finalPath);

    // The date of the last packet written to the channel; false when none was written yet.
    bool F_getLastPacketDate(const Storage_Qdf::CQdfChannel& channel,
                             Tools_DateTime::CDateTimeSpan& date) const;

    // A stopped decoding: the buffered packets are dropped unwritten, and the files the handler
    // still closes are closed without a word (the run's outputs are given up with them).
    void P_abandon();

    // True once a packet could not be written to its file.
    bool F_hasWriteFailed() const { return m_failedWrites != 0; }
    // The telegrams and packets left out so far, each warned.
    std::uint64_t F_getLeftOutCount() const { return m_leftOut; }
    // True when the family's telegrams came but none of its data could be decoded.
    virtual bool F_hasDecodedNoData() const { return false; }
    uint64_t F_getFailedWriteCount() const { return m_failedWrites; }

    const std::string& F_getKind() const { return m_kind; }
    const std::string& F_getOutputPath() const { return m_outputPath; }
    // Packets waiting in the channel's buffer.
    std::size_t F_getBufferedCount(const Storage_Qdf::CQdfChannel& channel) const;

  protected:
    // Forgets an output file that could not be made ready: its channels, and the file, closed.
    template <std::size_t N>
    static void P_abandonOutput(Storage_Qdf::CQdfChannel* (&channels)[N],
                                std::unique_ptr<Storage_Qdf::CQdfFile>& file)
    {
        for (Storage_Qdf::CQdfChannel*& channel : channels)
            channel = nullptr;
        if (file)
            file->F_close();
        file.reset();
    }
    // Releases the channels of an output file (their buffered packets written) and closes it
    // (P_closeDataFile).
    template <std::size_t N>
    void P_closeOutput(Storage_Qdf::CQdfChannel* (&channels)[N], std::unique_ptr<Storage_Qdf::CQdfFile>& file)
    {
        for (Storage_Qdf::CQdfChannel*& channel : channels)
        {
            if (channel != nullptr)
                P_releaseChannel(*channel);
            channel = nullptr;
        }
        if (file)
            P_closeDataFile(*file);
    }
    // Closes a data file, which writes its last buffered bytes: a failure there counts as a packet
    // that could not be written (message 133 with the system's reason). Called before the outputs
    // take their names.
    void P_closeDataFile(Storage_Qdf::CQdfFile& file);
    // A new, empty configuration log; none, with message 76 reported, when it cannot be made.
    std::unique_ptr<Platform::CXmlDocument> F_newConfigurationLog();
    // Saves the configuration log when its document holds an element of that name, then renders it
    // with the style sheet: true when saved. Nothing to save gives false; a failed save reports
    // message saveFailedId with the reason, drops the document and gives false. Only a log this run
    // saved may be rendered and named, never a stale file of that name.
    bool F_saveConfigurationLog(std::unique_ptr<Platform::CXmlDocument>& document, const char* element,
                                uint32_t saveFailedId, const std::string& confXml,
                                const std::string& confHtml, const std::string& styleSheet);
    // The path to write for an output of that final name (its temporary in the run's set); empty
    // when no temporary could be made, with the reason in error.
    std::string F_pathToWrite(const std::string& finalPath, std::string& error);
    // Opens file for writing at the path to write for that final name; false when no temporary could
    // be made or the file not opened, with the reason in error.
    bool F_openToWrite(Storage_Qdf::CQdfFile& file, const std::string& finalPath, std::string& error);
    // Gives an output written under one final name another one; false when that failed.
    bool F_renameOutput(const std::string& finalPath, const std::string& newFinalPath);
    // True when the output of that final name was written by this run.
    bool F_isOutputWritten(const std::string& finalPath) const;
    // The header of a data file of the decoder: the program's description and version, the file's
    // name without its folder and the current local time.
    static void P_fillHeader(Storage_Qdf::_S_qdfHeader& header, const std::string& dataFileName);
    // Appends the packet to the channel's file; a failure is reported and counted (see above).
    // The write of every handler ends here.
    bool F_writeToFile(Storage_Qdf::CQdfChannel& channel, const Storage_Qdf::CQdfPacket& packet);

    TNotification& F_getNotifier() const { return m_notifier; }
    const TSettings& F_getSettings() const { return m_settings; }
    CQdfReport& F_getReport() const { return m_report; }

  private:
    // The packets of one channel, newest at the front.
    struct _S_channelBuffer
    {
        Storage_Qdf::CQdfChannel* m_channel = nullptr;
        std::list<TPacket> m_packets;
    };

    // Writes the oldest packet of the buffer and deletes it.
    void P_writeOldest(_S_channelBuffer& buffer);
    // Message 113 for the failures of a channel not yet reported.
    void P_reportUnreportedFailures(const Storage_Qdf::CQdfChannel& channel);
    // Message 133 with the file and the system's reason for its first write that the system
    // refused (a full disk, a file-size limit), once per file.
    void P_reportFileWriteError(const Storage_Qdf::CQdfFile& file);

    TNotification& m_notifier;
    std::string m_outputPath;
    const TSettings& m_settings;
    std::string m_kind;
    CQdfReport& m_report;
    Platform::COutputFileSet* m_outputFiles;
    std::unordered_map<const Storage_Qdf::CQdfChannel*, int64_t> m_lastDates;
    // In the order of each channel's first buffered packet.
    std::vector<_S_channelBuffer> m_buffers;
    // Failed writes per channel, and how many of them were reported.
    struct _S_failures
    {
        uint64_t m_count = 0;
        uint64_t m_reported = 0;
    };
    std::unordered_map<const Storage_Qdf::CQdfChannel*, _S_failures> m_channelFailures;
    uint64_t m_failedWrites = 0;
    // The files whose write error was told.
    std::set<std::string> m_writeErrorsTold;
    std::uint64_t m_leftOut = 0;
    bool m_abandoned = false;
};

} // namespace Application_PelkorDecode
