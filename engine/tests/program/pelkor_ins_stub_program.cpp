// The engine program with stand-ins for the steps still to be built: every one succeeds, and the
// forward pass lasts PELKOR_STUB_PASS_MS milliseconds (0 when unset) unless a stop comes first.
#include "engine/shell/pelkor_ins_app.h"
#include "engine/shell/pelkor_ins_messages.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{

using namespace Application_PelkorIns;

// Runs the program's own shell and manager with a worker whose steps all report success without
// opening a file or calling the filter library. main gives the application a factory for this
// worker before starting it. Steps with results that matter later supply fixed ones, such as a
// frequency of 200 and a time span of 0 to 600 s. Only the forward pass takes time, and it watches
// for a stop while it waits.
class CStubWorker : public CPelkorInsWorkerThread
{
  public:
    using CPelkorInsWorkerThread::CPelkorInsWorkerThread;
    // Stops the thread while this class's overrides still exist; once this destructor has
    // finished, virtual calls would reach the base class instead.
    ~CStubWorker() override { P_stopAndJoin(); }

  protected:
    bool F_checkParameters(TParameters&) override { return true; }
    bool F_openInputFiles(TParameters&) override { return true; }
    bool F_createReaders(TParameters&) override { return true; }
    bool F_searchUtcSynchronisation(TParameters&, bool&) override { return true; }
    bool F_createSensorAdapters(TParameters&) override { return true; }
    bool F_detectImuFrequency(TParameters&, int32_t&, int32_t&, uint32_t& frequency) override
    {
        frequency = 200;
        return true;
    }
    bool F_checkVornaVersion() override { return true; }
    bool F_initializeVorna(TParameters&, int32_t&, int32_t, int32_t, uint32_t, int32_t&) override
    {
        return true;
    }
    bool F_prepareSmoothingData(TParameters&) override { return true; }
    bool F_readFirstImuTime(Business_Processing::CProcessingTime& time) override
    {
        time = Business_Processing::CProcessingTime(Tools_DateTime::CDateTimeSpan(0));
        return true;
    }
    bool F_readLastImuTime(Business_Processing::CProcessingTime& time) override
    {
        // 600 s in ticks of 100 ns. The LL suffix matters, since 6,000,000,000 does not fit in 32
        // bits.
        time = Business_Processing::CProcessingTime(Tools_DateTime::CDateTimeSpan(600 * 10000000LL));
        return true;
    }
    bool F_createOutputs(TParameters&, uint32_t, bool) override { return true; }
    bool F_runForwardPass(TParameters&, int32_t, int32_t, bool& aborted,
                          const Business_Processing::CProcessingTime&,
                          const Business_Processing::CProcessingTime&) override
    {
        P_sendMessage(E_info, 203);
        F_getNotifier().P_onProgress(0.0F);
        const char* duration = std::getenv("PELKOR_STUB_PASS_MS");
        // Text that is not a number gives 0 from atoi, so the pass then ends at once.
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(duration != nullptr ? std::atoi(duration) : 0);
        while (std::chrono::steady_clock::now() < end)
        {
            if (F_isStopSignalled())
            {
                // A stop is not a failure: the step still answers true and reports the stop
                // through this flag alone.
                aborted = true;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    bool F_runSmoothingPass(TParameters&, bool&) override { return true; }
    bool F_writeHeave(TParameters&) override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    CPelkorInsApp application(argc, argv);
    application.P_setWorkerFactory([](CPelkorInsManager::TNotification& notifier, CPelkorInsManager* manager)
                                   { return std::make_unique<CStubWorker>(notifier, manager); });
    return application.F_run();
}
