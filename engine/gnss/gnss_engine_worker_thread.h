#pragma once

#include "business/gnss_engine/gnss_engine.h"
#include "engine/gnss/gnss_state.h"
#include "foundation/date_time.h"
#include "foundation/thread.h"
#include "parameters/gnss_processing_parameters.h"
#include "platform/event.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Application_PelkorIns_Gnss
{

// The eight auto-reset events of the GNSS worker's machine, with its ready and stopped events and the
// stop-pending flag that the entry actions share with the owner.
class CGnssEventTable
{
  public:
    enum E_event : int32_t
    {
        E_initialize = 0,
        E_initFailure = 1,
        E_startForward = 2,
        E_forwardEnd = 3,
        E_startBackward = 4,
        E_backwardEnd = 5,
        E_stopRequest = 6,
        E_deinitialize = 7,
        E_eventCount = 8,
    };

    void P_signal(int32_t event);
    // Waits for any event; when several are set the lowest index is taken (and cleared).
    int32_t F_waitAny();
    bool F_isSet(int32_t event) const;

    Platform::CEvent m_ready{false, false};
    Platform::CEvent m_stopped{true, false};
    std::atomic<bool> m_stopPending{false};
    // Whether the last computation of a processing state answered true.
    std::atomic<bool> m_lastRunSucceeded{false};

  private:
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_events[E_eventCount] = {};
};

// The thread that drives the GNSS engine: its long blocking computation runs here while the passes
// run on the processing worker, which hands each direction over through the events.
class CGNSSEngineWorkerThread : public Tools::CThread
{
  public:
    enum E_level : int32_t
    {
        E_info = 0,
        E_warning = 1,
        E_error = 2,
    };
    // A message with its number in the engine's catalogue (0 for one the catalogue lacks). The sinks
    // are called from the owner's thread, the GNSS thread and the engine's callbacks alike.
    using TMessageSink = std::function<void(E_level level, uint32_t number, const std::string& text)>;
    using TProgressSink = std::function<void(float percent)>;

    // The engine is the processing worker's object (may be null: every engine operation then fails).
    // The stop event is the processing worker's; every wait here also ends when it is set.
    CGNSSEngineWorkerThread(Business_Processing_Gnss::IGnssEngine* engine, Platform::CEvent* stopEvent,
                            TMessageSink messages = nullptr, TProgressSink progress = nullptr);
    ~CGNSSEngineWorkerThread() override;

    bool InitInstance() override;
    int Run() override;

    // Starts the thread and waits for it to reach the ready state; false when it ended first or the
    // stop event was set.
    bool F_start() override;
    // Ends the thread: from the idle state at once, from a processing state once the engine's
    // computation has returned (the engine is asked to stop). False when the thread did not end
    // within the limit.
    bool F_stop() override;
    bool F_stopWithin(std::chrono::milliseconds limit);
    bool F_isReady() const;
    bool F_isEnabled() const { return m_gnssEnabled; }
    void P_setEnabled(bool enabled) { m_gnssEnabled = enabled; }
    bool F_isMerging() const { return m_merging; }
    bool F_isEngineStarted() const { return m_engineStarted; }
    int32_t F_getCurrentState() const { return m_currentState; }

    // The passes: a direction starts only from the idle ready state.
    bool F_startForward();
    bool F_startBackward();
    // Polls until the thread is idle in the ready state again; false on the stop event, at the
    // limit, or when the thread has ended.
    bool F_waitUntilReady(std::chrono::milliseconds limit,
                          std::chrono::milliseconds poll = std::chrono::milliseconds(100));
    bool F_lastRunSucceeded() const { return m_events.m_lastRunSucceeded; }

    // Engine operations.
    bool F_startEngine(uint32_t sigilFrequency, uint32_t epochInterval, int32_t dynamicsMode,
                       bool closeCoupling);
    bool F_stopEngine();
    bool F_checkEngineVersion();
    bool F_loadFiles(const Business_Processing_Ins::CGnssProcessingParameters& parameters);
    bool F_unloadFiles();
    bool F_checkRoverFile();
    // The UTC dates of the rover file's first and last epochs; false when the engine cannot tell them.
    bool F_getRoverTimeSpan(Tools_DateTime::CDateTime& first, Tools_DateTime::CDateTime& last);
    bool F_setProcessingPeriod(const Tools_DateTime::CDateTime& start, const Tools_DateTime::CDateTime& end,
                               bool storeOnly);
    bool F_mergeReferenceFiles(const Business_Processing_Ins::CGnssProcessingParameters& parameters,
                               const std::string& mergedPath);

    // The latest position the engine computed (written by the PVT callback before it signals).
    static Business_Processing_Gnss::_S_pvtData F_getLastComputedPvt();

    // Used by the engine's callbacks.
    void P_progressFromEngine(float percent) const
    {
        if (m_progress)
            m_progress(percent);
    }
    void P_messageFromEngine(E_level level, const std::string& text) const { P_report(level, 0, text); }

  protected:
    void P_requestStop() override;

  private:
    void P_report(E_level level, uint32_t number, const std::string& text) const;

    Business_Processing_Gnss::IGnssEngine* m_engine;
    Platform::CEvent* m_stopEvent;
    TMessageSink m_messages;
    TProgressSink m_progress;
    std::atomic<bool> m_engineStarted{false};
    CGnssEventTable m_events;
    std::atomic<bool> m_initialised{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_gnssEnabled{true};
    std::atomic<bool> m_merging{false};
    std::atomic<bool> m_passRequested{false};
    std::unique_ptr<CGnssState> m_states[CGnssState::E_stateCount];
    std::atomic<int32_t> m_currentState{CGnssState::E_init};
};

// The callbacks installed in the engine's statics.
void P_onMergeProgress(double percent);
void P_onEngineMessage(Business_Processing_Gnss::E_messageType type, const std::string& text);
int F_onComputedPvt(Business_Processing_Gnss::_S_pvtData* pvt, Business_Processing_Gnss::_S_sigilData* buffer,
                    int capacity);

} // namespace Application_PelkorIns_Gnss
