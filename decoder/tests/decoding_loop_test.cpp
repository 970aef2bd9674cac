// The decoding worker's frame loop: a stop request ends the pass within the frames between two polls
// of the stop event, and a pass with no request hands every frame on.
#include "capturing_notifier.h"
#include "decoder/pelkor_decode_worker_thread.h"
#include "telegram_fixtures.h"
#include "test_files.h"

#include <gtest/gtest.h>

using Application_PelkorDecode::CPelkorDecodeWorkerThread;
using Application_PelkorDecode::CPelkorFileSet;

namespace
{

namespace P = Communication_Protocol_Pelkor;

class CWorker : public CPelkorDecodeWorkerThread
{
  public:
    using CPelkorDecodeWorkerThread::CPelkorDecodeWorkerThread;
    void P_askToStop() { P_requestStop(); }
};

// Counts the frames it is handed and asks the worker to stop at the frame given (0: never).
class CStoppingTarget : public P::CPelkorParser
{
  public:
    CStoppingTarget(CWorker& worker, std::uint64_t stopAt) : m_worker(worker), m_stopAt(stopAt) {}
    bool F_onUnhandledTelegram(const std::uint8_t*, std::size_t, std::uint32_t, std::uint32_t) override
    {
        if (++m_frames == m_stopAt)
            m_worker.P_askToStop();
        return true;
    }
    CWorker& m_worker;
    std::uint64_t m_stopAt;
    std::uint64_t m_frames = 0;
};

} // namespace

TEST(DecodingLoop, StopRequestEndsThePassWithinOnePollInterval)
{
    PelkorTest::CTempDirectory folder;
    PelkorTest::T_bytes log = PelkorTest::F_configurationCycle();
    PelkorTest::P_append(log, PelkorTest::F_imuLog(0, 0, 5000));
    const std::string path = folder.F_write("run.log", log);
    constexpr std::uint64_t c_allFrames = 3 + 5000;
    // The loop polls the stop event once every 256 frames, the first frame included.
    constexpr std::uint64_t c_pollInterval = 256;
    const struct
    {
        std::uint64_t stopAt;
        bool stopped;
    } cases[] = {{0, false}, {1000, true}};
    for (const auto& test : cases)
    {
        PelkorTest::CCapturingNotifier notifier;
        CWorker worker(notifier);
        CPelkorFileSet files(&notifier, {path}, 4096, 4096, 200, 10, 5.0);
        CStoppingTarget target(worker, test.stopAt);
        bool stopped = false;
        EXPECT_TRUE(worker.F_decodeFrames(files, target, stopped)) << test.stopAt;
        EXPECT_EQ(stopped, test.stopped) << test.stopAt;
        if (test.stopped)
        {
            EXPECT_GE(target.m_frames, test.stopAt);
            EXPECT_LT(target.m_frames, test.stopAt + c_pollInterval);
        }
        else
            EXPECT_EQ(target.m_frames, c_allFrames);
        EXPECT_TRUE(notifier.m_messages.empty());
    }

    // A request made before the pass ends it before its first frame.
    PelkorTest::CCapturingNotifier notifier;
    CWorker worker(notifier);
    worker.P_askToStop();
    CPelkorFileSet files(&notifier, {path}, 4096, 4096, 200, 10, 5.0);
    CStoppingTarget target(worker, 0);
    bool stopped = false;
    EXPECT_TRUE(worker.F_decodeFrames(files, target, stopped));
    EXPECT_TRUE(stopped);
    EXPECT_EQ(target.m_frames, 0u);
}
