// The decoder with a stand-in decoding run: the first word of the first input file says how the run
// ends. "succeed" succeeds, "fail" fails with a message, "wait" runs until a stop request or 60 s.
// Each run first sends "decoding <output>" so that a test can wait for it.
#include "decoder/pelkor_decode_app.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace
{

using namespace Application_PelkorDecode;

class CStubWorker : public CPelkorDecodeWorkerThread
{
  public:
    using CPelkorDecodeWorkerThread::CPelkorDecodeWorkerThread;
    ~CStubWorker() override { P_stopAndJoin(); }

  protected:
    E_decodingResult F_decode() override
    {
        const _S_runParameters& parameters = F_getRunParameters();
        F_getNotifier().P_onMessage(E_info, "decoding " + parameters.m_output);
        std::string word;
        std::ifstream(parameters.m_inputs.front()) >> word;
        if (word == "succeed")
            return E_decodingResult::succeeded;
        if (word == "wait")
        {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (std::chrono::steady_clock::now() < end)
            {
                if (F_isStopSignalled())
                    return E_decodingResult::stopped;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return E_decodingResult::succeeded;
        }
        F_getNotifier().P_onMessage(E_error, "stand-in decoding failed");
        return E_decodingResult::failed;
    }
};

} // namespace

int main(int argc, char** argv)
{
    CPelkorDecodeApp application(argc, argv);
    application.P_setWorkerFactory([](CPelkorDecodeWorkerThread::TNotification& notifier)
                                   { return std::make_unique<CStubWorker>(notifier); });
    return application.F_run();
}
