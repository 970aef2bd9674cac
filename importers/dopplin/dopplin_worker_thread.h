#pragma once

#include "foundation/date_time.h"
#include "foundation/date_time_span.h"
#include "foundation/process_interfaces.h"
#include "foundation/thread.h"
#include "importers/dopplin/dopplin_messages.h"
#include "platform/event.h"
#include "platform/temporary_file.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Storage_Qdf
{
class CQdfChannel;
class CQdfFile;
} // namespace Storage_Qdf

namespace Application_Dopplin
{

class CDopplinManager;

// How the last conversion ended; none before the first.
enum class E_runResult
{
    none,
    succeeded,
    failed,
    stopped,
    empty,     // the whole input was read and no packet written
    incomplete // the output was written, but the input was cut short or cut while it was read
};

// The conversion of one PD6 file into a QDF file with DVL bottom-track, water-track and UTC channels,
// on its own thread. Every run ends with progress 100 and ends the program's command loop.
class CDopplinWorkerThread : public Tools::CThread
{
  public:
    using TNotification = Communication_Interface::IImporterNotification;

    static constexpr const char* c_bottomTrackName = "DVL_BT";
    static constexpr const char* c_waterTrackName = "DVL_WT";
    static constexpr const char* c_utcName = "UTC";
    static constexpr uint16_t c_bottomTrackId = 0;
    static constexpr uint16_t c_waterTrackId = 1;
    static constexpr uint16_t c_utcId = 2;

    CDopplinWorkerThread(TNotification& notifier, CDopplinManager* manager);
    ~CDopplinWorkerThread() override;

    void P_setPaths(const std::string& inputPath, const std::string& outputPath);

    bool F_start() override;
    // Sets the stop event and yields once; true when the thread no longer runs.
    bool F_stop() override;
    bool InitInstance() override;
    int Run() override;

    E_runResult F_getRunResult() const { return m_runResult.load(); }

  protected:
    void P_requestStop() override { m_stopEvent.P_set(); }
    // An exception that escaped the run: reported, the run failed, the command loop ended.
    void P_onException(const std::string& text) override;

  private:
    // The sentence kinds met by the scan.
    struct _S_kindsFound
    {
        bool m_waterTrack = false;
        bool m_bottomTrack = false;
    };
    enum class E_writeResult
    {
        written,
        skipped,
        failed
    };

    bool F_scanSentences(std::FILE* input, _S_kindsFound& kinds);
    bool F_createOutputFile(const _S_kindsFound& kinds);
    void P_deleteOutputFile();
    struct _S_ensemble;
    struct _S_sentenceLine;

    // The loop over the lines; false when a packet could not be written.
    bool F_convertLines(std::FILE* input, uint64_t inputLength);
    // A line that is no part of an ensemble (blank, a health line, a sentence this importer does not
    // read), counted.
    bool F_passesOver(const std::string& line, uint32_t lineNumber);
    // One sentence of an ensemble, taken or rejected with its reason; false when a packet could not be
    // written.
    bool F_convertSentence(_S_ensemble& ensemble, const _S_sentenceLine& line);
    bool F_convertWaterTrack(_S_ensemble& ensemble, const _S_sentenceLine& line);
    bool F_convertBottomDistance(_S_ensemble& ensemble, const _S_sentenceLine& line);
    // A rejection that breaks the ensemble.
    void P_rejectInEnsemble(_S_ensemble& ensemble, const _S_sentenceLine& line, const std::string& reason);
    // Why a sentence that needs its ensemble's time stamp cannot be taken.
    static std::string F_withoutTimeStamp(const _S_ensemble& ensemble, const _S_sentenceLine& line);
    // Why a sentence's fields do not read: a value beyond any measured one, or the fields expected.
    static std::string F_doesNotRead(const _S_sentenceLine& line, const char* fields);
    // The warnings on what the end of the input left out.
    void P_reportEndOfInput(std::FILE* input, uint64_t inputLength, bool lineEnded, uint32_t lineNumber,
                            const _S_ensemble& ensemble);
    // A rejected line: the first ones reported with their number and reason, the others counted.
    void P_reject(uint32_t id, uint32_t lineNumber, const std::string& reason);
    bool F_getPacketDate(const Tools_DateTime::CDateTime& timeStamp,
                         Tools_DateTime::CDateTimeSpan& packetDate);
    E_writeResult F_writeDvlPacket(Storage_Qdf::CQdfChannel* channel, Tools_DateTime::CDateTimeSpan& lastDate,
                                   const Tools_DateTime::CDateTime& timeStamp, int32_t x, int32_t y,
                                   int32_t z, double speedOfSound, double range);
    bool F_writeUtcPacket();
    // Appends a packet to the output; a failure is reported with the system's reason.
    bool F_writePacket(const Storage_Qdf::CQdfChannel& channel, const void* data, uint32_t size);
    void P_send(int level, uint32_t id, const TMessageInserts& inserts = {});
    void P_endRun();

    TNotification& m_notifier;
    CDopplinManager* m_manager;
    Platform::CEvent m_stopEvent{true, false};
    std::string m_inputPath;
    std::string m_outputPath;
    uint32_t m_framesToDetectVersion = 1000;
    std::atomic<E_runResult> m_runResult{E_runResult::none};

    // The state of one run.
    std::unique_ptr<Storage_Qdf::CQdfFile> m_output;
    // The output is written here and takes its final name once complete.
    Platform::CTemporaryFile m_temporary;
    Storage_Qdf::CQdfChannel* m_bottomTrack = nullptr;
    Storage_Qdf::CQdfChannel* m_waterTrack = nullptr;
    Storage_Qdf::CQdfChannel* m_utc = nullptr;
    Tools_DateTime::CDateTime m_referenceTime;
    Tools_DateTime::CDateTimeSpan m_lastBottomTrackDate;
    Tools_DateTime::CDateTimeSpan m_lastWaterTrackDate;
    uint64_t m_linesRead = 0;
    uint64_t m_linesRejected = 0;
    uint64_t m_bottomTrackPackets = 0;
    uint64_t m_waterTrackPackets = 0;
    uint64_t m_healthLines = 0;
    // Sentences of the sentence form that the importer does not read, by identifier (":RA"): their
    // count and the first line.
    std::map<std::string, std::pair<uint64_t, uint32_t>> m_unknownSentences;
    // The last line of the input that was converted, and its number.
    std::string m_lastLine;
    uint32_t m_lastLineNumber = 0;
    bool m_canceled = false;
    // The input ended before its length at the opening, or inside its last line.
    bool m_inputCut = false;
};

} // namespace Application_Dopplin
