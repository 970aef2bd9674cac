#pragma once

#include "foundation/process_interfaces.h"
#include "foundation/thread.h"
#include "platform/event.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace Application_Exporters
{

// How the last export ended.
enum class E_exportResult
{
    none,      // no export has ended yet
    succeeded, // the output is complete
    // the output holds what the input still had: input data were lost on the way (a file cut
    // short, damage passed), each loss warned
    incomplete,
    failed,  // an error was reported; no output was written
    stopped, // "stop" or Ctrl-C ended it; no output was written
    // the time window held no packet of the channel: nothing was written, the earlier output stays
    emptyWindow,
    // no window was given and no record was left to write (a channel without one, every record left
    // out as damaged or by a filter): nothing was written, the earlier output stays
    noRecord,
};

// True when the export ended with an output to keep.
inline bool F_hasOutput(E_exportResult result)
{
    return result == E_exportResult::succeeded || result == E_exportResult::incomplete;
}

// The base of the exporters' worker threads: the notifier, the stop event and the end of every job.
//
// Run calls F_export and, whatever it answers or throws, reports progress 100 and ends the
// program's command loop, so that a program never waits for a command after its job, even when
// the job failed at its very start.
class CExporterWorkerThread : public Tools::CThread
{
  public:
    explicit CExporterWorkerThread(Communication_Interface::IExporterNotification& notifier);

    int Run() final;
    // Signals the stop event; true when the thread no longer runs.
    bool F_stop() override;

    E_exportResult F_getResult() const { return m_result.load(); }
    // The exit code of a program whose job ended so: 0 success or no job, 2 failure, 3 stopped,
    // 4 incomplete, an empty window or no record.
    static int F_exitCodeOf(E_exportResult result);

  protected:
    // The export itself, on the worker thread.
    virtual E_exportResult F_export() = 0;

    void P_requestStop() override { m_stopEvent.P_set(); }
    // Tested without waiting.
    bool F_isStopSignalled() const { return m_stopEvent.F_isSet() || F_isStopRequested(); }

    void P_sendMessage(int level, const std::string& text) { m_notifier.P_onMessage(level, text); }
    // Progress as position x 100 / end, at most once a second.
    void P_reportProgress(std::uint64_t position, std::uint64_t end);

    Communication_Interface::IExporterNotification& F_getNotifier() const { return m_notifier; }

  private:
    Communication_Interface::IExporterNotification& m_notifier;
    Platform::CEvent m_stopEvent{true, false};
    std::atomic<E_exportResult> m_result{E_exportResult::none};
    std::chrono::steady_clock::time_point m_lastProgress;
};

} // namespace Application_Exporters
