/*
 * Answers the engine interface from values that a test sets in public fields, and counts selected
 * calls for the test to read afterwards. A run executes on the caller's thread:
 * F_startRizeVarcessing builds each epoch and passes it to the callback kept by
 * F_registerAsyncCallback, so registration has to precede a run that delivers epochs. Runs end
 * through the global stop flag, the exit event or the callback's answer, not through
 * F_stopRizeVarcessing. The run list is guarded by a mutex and the run's progress is atomic, so
 * another thread can read both during a run; the settings are plain fields, to be set before it
 * starts.
 */
#pragma once

#include "business/gnss_engine/gnss_engine.h"

#include <atomic>
#include <chrono>
#include <list>
#include <mutex>
#include <string>
#include <vector>

namespace Engine_Test
{

using namespace Business_Processing_Gnss;
using namespace std::chrono_literals;

// An engine that computes a fixed number of epochs per run the way the adapter hands them over:
// each epoch goes through the registered callback, and the SIGIL stop flag ends the run.
class CScriptedEngine : public IGnssEngine
{
  public:
    enum E_runMode
    {
        E_epochs,    // deliver m_epochs epochs, then return
        E_untilStop, // deliver epochs until the processing side or a stop ends the run
        E_hang,      // never deliver anything; only the exit event ends the run
    };

    _GnssEngineResults F_init() override
    {
        // Counted before the result is returned, so failed initialisations count too.
        ++m_initCalls;
        return m_initResult;
    }
    _GnssEngineResults F_setParameters(bool, _ReceiverDynamicsMode) override { return m_parametersResult; }
    bool F_deInit() override
    {
        ++m_deInitCalls;
        return true;
    }
    bool F_getVersion(unsigned& major, unsigned& minor, unsigned& build) const override
    {
        // Filled in even when m_versionKnown is false; only the return value tells the caller
        // whether to use them.
        major = 2, minor = 4, build = 3;
        return m_versionKnown;
    }
    bool F_gnssEngineIsAvailable() const override { return m_available; }
    bool F_loadRoverFile(const std::string&, bool, double, double, double, const std::string&) override
    {
        return true;
    }
    bool F_loadBaseStationFile(const std::string&, const std::string&, bool, bool, double, double, double,
                               double, double, double, const std::string&) override
    {
        return true;
    }
    bool F_fetchBaseStationFile(const std::string&, bool, bool, double&, double&, double&, double&, double&,
                                double&) override
    {
        return true;
    }
    bool F_loadEphemerisFile(const std::string&) override { return true; }
    bool F_loadClockFile(const std::string&) override { return true; }
    bool F_unloadFiles() override
    {
        ++m_unloads;
        // Sticky: once an unload has met a run in progress, later unloads between runs leave it
        // true.
        m_unloadedInRun = m_unloadedInRun || m_inRun;
        return true;
    }
    bool F_setElevationMask(int32_t) override
    {
        ++m_elevationMaskCalls;
        return m_elevationMaskSucceeds;
    }
    bool F_setRoverAntennaOffset(const std::string&, double, double, double) override { return true; }
    bool F_sendSpecificCommands(const std::string& command, std::string& reply, bool) const override
    {
        // The reply is written on refusal as well: "x bad" gives "$R? refused" and false, "x"
        // gives "$R: x" and true.
        reply = command.find("bad") != std::string::npos ? "$R? refused" : "$R: " + command;
        return command.find("bad") == std::string::npos;
    }
    bool F_registerAsyncCallback(TAsyncCallback callback) override
    {
        m_callback = callback;
        return true;
    }
    bool F_unregisterAsyncCallback() override { return false; }
    bool F_startRizeVarcessing(bool backward) override
    {
        {
            // Held for the entry alone, so F_runs can be called while the run goes on. A hanging
            // run is recorded too.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_runs.push_back(backward);
        }
        m_inRun = true;
        if (m_mode == E_hang)
        {
            // The event pointer is loaded again for each 5 ms wait. The stop flag is not consulted
            // in this mode.
            while (!GetGnssEngineGlobalData().m_exitEvent.load()->F_wait(5ms))
            {
            }
            m_inRun = false;
            return false;
        }
        // With m_epochs at 3 the epochs are 0, 1 and 2; at 0 the run returns true without a
        // callback.
        for (int epoch = 0; m_mode == E_untilStop || epoch < m_epochs; ++epoch)
        {
            _S_pvtData pvt;
            // The latitude carries the epoch's index, which lets a receiver tell the epochs of a
            // run apart.
            pvt.latitude = epoch;
            pvt.valid = 1;
            // The position lives for this iteration only, so a receiver that needs it later must
            // copy it.
            const int answer = m_callback(&pvt, nullptr, 0);
            // Checked after the callback, so the epoch that ends the run is not counted: a
            // negative answer to the third one leaves 2 delivered.
            if (GetGnssEngineGlobalData().m_sigilStop || answer < 0)
                break;
            ++m_delivered;
        }
        m_inRun = false;
        return true;
    }
    bool F_stopRizeVarcessing() override { return false; }
    _GnssEngineResults F_mergeReferencesFiles(bool) override { return m_mergeResult; }
    bool F_stopMerge() override { return true; }
    bool F_saveMergedFile(const std::string&) override
    {
        ++m_saves;
        return m_saveSucceeds;
    }
    bool F_setEpochInterval(uint32_t) override { return true; }
    bool F_setSigilFrequency(uint32_t) override { return true; }
    bool F_checkRoverFileOrigin() const override { return true; }
    uint32_t F_getGnssEngineTechError(std::string& text) const override
    {
        text = "kit said no";
        return 4;
    }
    bool F_getPvtCalculationResult(std::string&) override { return true; }
    bool F_getRoverTimeLimit(Tools_DateTime::CDateTime&, Tools_DateTime::CDateTime&, uint32_t&) const override
    {
        return false;
    }
    bool F_getAntennaNames(std::list<std::string>&) const override { return false; }

    // Whether a computed position waits for the processing side to take it.
    static bool F_positionIsHandedOut()
    {
        return GetGnssEngineGlobalData().F_isEventSet(CGnssEngineGlobalData::E_computedPvtAvailable);
    }

    std::vector<bool> F_runs()
    {
        // The copy is made under the lock. Entries are in starting order, true for a backward run.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_runs;
    }

    E_runMode m_mode = E_epochs;
    int m_epochs = 3;
    bool m_versionKnown = true;
    bool m_available = true;
    _GnssEngineResults m_initResult = E_success;
    _GnssEngineResults m_parametersResult = E_success;
    std::atomic<int> m_initCalls{0};
    std::atomic<int> m_deInitCalls{0};
    // Adds up over successive runs; no run resets it.
    std::atomic<int> m_delivered{0};
    std::atomic<bool> m_inRun{false};
    std::atomic<int> m_unloads{0};
    // The files were unloaded while a computation read them.
    std::atomic<bool> m_unloadedInRun{false};
    _GnssEngineResults m_mergeResult = E_success;
    bool m_saveSucceeds = true;
    int m_saves = 0;
    int m_elevationMaskCalls = 0;
    bool m_elevationMaskSucceeds = true;

  protected:
    TAsyncCallback m_callback = nullptr;

  private:
    std::mutex m_mutex;
    std::vector<bool> m_runs;
};

} // namespace Engine_Test
