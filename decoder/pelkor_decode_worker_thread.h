#pragma once

#include "decoder/decoding_result.h"
#include "decoder/frame_decoder.h"
#include "decoder/output_generator.h"
#include "decoder/pelkor_decode_config_file.h"
#include "decoder/pelkor_decode_messages.h"
#include "decoder/pelkor_file_set.h"
#include "decoder/pelkor_frame.h"
#include "decoder/pelkor_parser.h"
#include "foundation/date_time.h"
#include "foundation/process_interfaces.h"
#include "foundation/thread.h"
#include "platform/event.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Application_PelkorDecode
{

// Output formats of /f.
enum E_outputFormat : int32_t
{
    E_formatText = 0,
    E_formatXml = 1,
    E_formatQdf = 2,
    E_formatScript = 3
};

// Input sorting methods of /sort.
enum E_sortMethod : int32_t
{
    E_sortNone = 0,
    E_sortAlpha = 1,
    E_sortSmart = 2
};

// Clock-drift compensation modes of /cud.
enum E_clockDriftCompensation : int32_t
{
    E_compensationAuto = 0,
    E_compensationNo = 1,
    E_compensationYes = 2
};

// The run parameters that the command line gives the worker.
struct _S_runParameters
{
    std::vector<std::string> m_inputs;
    std::string m_output;
    int32_t m_format = E_formatQdf;
    int32_t m_sortMethod = E_sortSmart;
    uint64_t m_skipOffset = 0;
    uint64_t m_stopOffset = 0; // 0: none
    bool m_decipher = true;
    Tools_DateTime::CDateTime m_utcDate; // invalid: not given
    int16_t m_maxMissed = -1;            // -1: not given
    int32_t m_clockDriftCompensation = E_compensationAuto;
    bool m_syntheticClock = false;
    bool m_imu5msOffset = true;
};

// The one worker thread of the decoder: it reads the settings, performs the decoding run of its
// run parameters and, at the end, reports progress 100 and ends the program's command loop, so that
// the program ends after the run in interactive and in remote mode.
//
// The run (F_decode) orders the inputs, creates the generator of the format, looks for the
// protection scheme of the IMU telegrams, then hands every valid frame of the input stream to the
// generator, resynchronising after bad data, until the data, the /stop offset or a stop request
// ends it. The stop event stays set once seen, so a request during the scheme search also ends the
// decoding pass.
class CPelkorDecodeWorkerThread : public Tools::CThread
{
  public:
    using TNotification = Communication_Interface::IImporterNotification;
    using TSettings = Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile;

    explicit CPelkorDecodeWorkerThread(TNotification& notifier);
    ~CPelkorDecodeWorkerThread() override;

    // Creates the settings and loads the settings file (the program path with ".conf.xml" added);
    // a missing or unreadable file leaves the defaults. Always true.
    bool InitInstance() override;
    // The run and its end steps; answers 0.
    int Run() override;
    // Starts a run unless one is running (false then).
    bool F_start() override;
    // Sets the stop event; true when the thread is no longer running.
    bool F_stop() override;

    // Copied in before each start.
    void P_setRunParameters(const _S_runParameters& parameters) { m_parameters = parameters; }
    const _S_runParameters& F_getRunParameters() const { return m_parameters; }

    // A cipher of the protected IMU telegrams in place of the program's own (CPelkorCipher, keyed
    // by the settings): another maker's operation (not owned).
    void P_setCipher(const IFrameCipher* cipher) { m_cipher = cipher; }

    // How the last run ended.
    E_decodingResult F_getRunResult() const { return m_runResult.load(); }
    // True when the last run passed over input bytes or read an empty input (each warned).
    bool F_isIncomplete() const { return m_incomplete.load(); }
    // The input bytes the last decoding pass passed over, in stream order.
    const TSkippedSpans& F_getSkippedSpans() const { return m_skipped; }

    // The scheme search over the first frames: method 1 (key in the IMU telegrams), 2 (key
    // blocks) or 0 (none found); insSeen tells whether a telegram of the INS family was read.
    // With protectionSeen, the search looks instead, over up to frameLimit IMU telegrams, for the
    // signs of a protected log: a change of the IMU telegrams' key field or key index, or a key
    // block. The file set is closed and rewound afterwards. False after a reported failure.
    bool F_detectCipherMethod(std::uint64_t& frameCount, bool& insSeen, CPelkorFileSet& fileSet, int& method,
                              std::uint64_t frameLimit, bool* protectionSeen = nullptr);
    // The decoding pass: every valid frame to the target. False after a reported failure or
    // when the target answered false; stopped tells whether a stop request ended it.
    bool F_decodeFrames(CPelkorFileSet& fileSet, Communication_Protocol_Pelkor::CPelkorParser& target,
                        bool& stopped);

  protected:
    // The decoding run; its answer is the run's result.
    virtual E_decodingResult F_decode();
    // The generator of the run's format; none after a reported failure.
    std::unique_ptr<COutputGenerator> F_createGenerator() const;
    // The run's decoding of its file set, ordered and checked, into the generator, which it opens
    // and closes: the scheme search, the decoding pass and the frames still held.
    E_decodingResult F_decodeInto(CPelkorFileSet& fileSet, COutputGenerator& generator);
    // Refuses outputs (derived names included) that are inputs or folders, then removes what killed
    // runs left beside the outputs and in the temporary folder.
    bool F_checkOutputs(const COutputGenerator& generator, const std::vector<std::string>& rawLogs);
    // The settings file of the run.
    virtual std::string F_getSettingsPath() const;

    TNotification& F_getNotifier() const { return m_notifier; }
    // The settings of the run; none outside a run.
    TSettings* F_getSettings() const { return m_settings.get(); }
    // Sends the text of the id at the level.
    void P_sendMessage(int level, uint32_t id, const TMessageInserts& inserts = {});
    // A poll of the stop event, which stays set until the next start.
    bool F_isStopSignalled() const { return m_stopEvent.F_isSet(); }

    void P_requestStop() override { m_stopEvent.P_set(); }

  private:
    // Opening, total size and the /skip and /stop checks common to both passes.
    bool F_startPass(CPelkorFileSet& fileSet, std::uint64_t& total);
    // Steps back to the byte after the failed frame's first byte and finds the next frame.
    bool F_recover(CPelkorFileSet& fileSet, std::size_t length);
    // The same in the decoding pass, which keeps the bytes passed over from the frame at position.
    bool F_recover(CPelkorFileSet& fileSet, std::size_t length, std::uint64_t position, const char* reason);
    // The decoding pass's steps: the end of the data (a frame it cuts is warned and kept as a span),
    // the warning on an invalid frame (answers the reason kept with its span), the progress at most
    // every 500 ms, and the losses of the pass (inputs cut while read, the bytes passed over).
    void P_noteEndOfData(CPelkorFileSet& fileSet, std::uint64_t position, std::uint64_t total);
    const char* F_reportInvalidFrame(const Communication_Protocol_Pelkor::_S_frameCheck& check,
                                     std::size_t length, std::uint64_t position);
    void P_reportProgress(std::uint64_t done, std::uint64_t whole, std::uint64_t& lastReport);
    void P_reportPassLosses(const CPelkorFileSet& fileSet);
    // The input file that holds the stream offset, and the empty inputs warned and kept as spans.
    std::string F_pathAt(const std::vector<std::string>& paths, std::uint64_t offset) const;
    void P_noteEmptyInputs(const std::vector<std::string>& paths);

    // The run's messages: to the notifier, and its warnings and errors to the report of the
    // generator too, so that the report says what the console says.
    class CRunNotifier final : public TNotification
    {
      public:
        explicit CRunNotifier(TNotification& notifier) : m_notifier(notifier) {}
        void P_setGenerator(COutputGenerator* generator) { m_generator = generator; }
        void P_onProgress(float percent) override { m_notifier.P_onProgress(percent); }
        void P_onMessage(int level, const std::string& text) override;

      private:
        TNotification& m_notifier;
        COutputGenerator* m_generator = nullptr;
    };

    TNotification& m_notifier;
    CRunNotifier m_runNotifier{m_notifier};
    std::unique_ptr<TSettings> m_settings;
    Platform::CEvent m_stopEvent{true, false};
    _S_runParameters m_parameters;
    const IFrameCipher* m_cipher = nullptr;
    std::atomic<E_decodingResult> m_runResult{E_decodingResult::none};
    std::atomic<bool> m_incomplete{false};
    bool m_quiet = false; // infos and warnings are not sent
    TSkippedSpans m_skipped;
    std::vector<std::uint64_t> m_inputSizes; // of the inputs in decoding order, for F_pathAt
};

} // namespace Application_PelkorDecode
