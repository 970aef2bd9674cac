// The decoding worker's frame loop: a stop request ends the pass within the frames between two polls
// of the stop event, a pass with no request hands every frame on, and damage where the reading
// buffer ends loses only the damaged bytes.
#include "capturing_notifier.h"
#include "decoder/pelkor_decode_worker_thread.h"
#include "decoder/pelkor_file.h"
#include "decoder/readable_generators.h"
#include "telegram_fixtures.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using Application_PelkorDecode::CPelkorDecodeWorkerThread;
using Application_PelkorDecode::CPelkorFileSet;

namespace
{

namespace P = Communication_Protocol_Pelkor;

class CWorker : public CPelkorDecodeWorkerThread
{
  public:
    using CPelkorDecodeWorkerThread::CPelkorDecodeWorkerThread;
    using CPelkorDecodeWorkerThread::F_createGenerator;
    using CPelkorDecodeWorkerThread::F_decodeInto;
    void P_askToStop() { P_requestStop(); }
};

// Asks the worker to stop when a message holds the text given.
class CStoppingNotifier : public PelkorTest::CCapturingNotifier
{
  public:
    explicit CStoppingNotifier(std::string text) : m_text(std::move(text)) {}
    void P_onMessage(int level, const std::string& text) override
    {
        CCapturingNotifier::P_onMessage(level, text);
        if (m_worker != nullptr && text.find(m_text) != std::string::npos)
            m_worker->P_askToStop();
    }
    CWorker* m_worker = nullptr;

  private:
    std::string m_text;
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

// The stream offset of every frame it is handed.
class CPositionRecorder : public P::CPelkorParser
{
  public:
    bool F_onUnhandledTelegram(const std::uint8_t*, std::size_t, std::uint32_t low,
                               std::uint32_t high) override
    {
        m_positions.push_back((std::uint64_t{high} << 32) | low);
        return true;
    }
    std::vector<std::uint64_t> m_positions;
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

TEST(DecodingLoop, StopDuringTheProtectionSearchStopsTheRunAndWritesNothing)
{
    // INS telegrams of no protection scheme, then one that fails its checksum, at whose warning the
    // user stops the run, then more: the search has found no scheme when it ends.
    PelkorTest::CTempDirectory folder;
    PelkorTest::T_bytes log = PelkorTest::F_configurationCycle();
    PelkorTest::T_bytes damaged = PelkorTest::F_configurationCycle();
    damaged[damaged.size() / 3 - 1] ^= 0xFF;
    PelkorTest::P_append(log, damaged);
    PelkorTest::P_append(log, PelkorTest::F_configurationCycle());
    const std::string output = (folder.F_folder() / "out.txt").string();
    CStoppingNotifier notifier("checksum error");
    CWorker worker(notifier);
    notifier.m_worker = &worker;
    Application_PelkorDecode::_S_runParameters parameters;
    parameters.m_inputs = {folder.F_write("run.log", log)};
    parameters.m_output = output;
    parameters.m_format = Application_PelkorDecode::E_formatText;
    worker.P_setRunParameters(parameters);
    ASSERT_TRUE(worker.InitInstance());
    CPelkorFileSet files(&notifier, parameters.m_inputs, 4096, 4096, 200, 10, 5.0);
    const std::unique_ptr<Application_PelkorDecode::COutputGenerator> generator = worker.F_createGenerator();
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(worker.F_decodeInto(files, *generator), Application_PelkorDecode::E_decodingResult::stopped);
    // The log alone: no output, no temporary.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.F_folder()),
                            std::filesystem::directory_iterator()),
              1);
    // No "failed to find the crypto method": what the search saw before the stop decides nothing.
    EXPECT_EQ(notifier.m_messages,
              (std::vector<std::pair<int, std::string>>{
                  {1, "checksum error at byte offset " +
                          std::to_string(PelkorTest::F_configurationCycle().size()) + "."},
                  {0, "next frame detected, 11 bytes skipped."},
                  {1, "the decoding was stopped: the output files of " + output + " were not written."}}));
}

// A text output that asks the worker to stop as it is handed the frame given, after the loop's last
// poll of the stop event when that frame is the last one.
class CStoppingTextGenerator : public Application_PelkorDecode::CTextGenerator
{
  public:
    CStoppingTextGenerator(const TSettings& settings, TNotification& notifier, CWorker& worker,
                           std::uint64_t stopAt)
        : CTextGenerator(settings, notifier), m_worker(worker), m_stopAt(stopAt)
    {
    }
    bool F_parse(const std::uint8_t* frame, std::size_t length, std::uint32_t low,
                 std::uint32_t high) override
    {
        if (++m_frames == m_stopAt)
            m_worker.P_askToStop();
        return CTextGenerator::F_parse(frame, length, low, high);
    }

  private:
    CWorker& m_worker;
    std::uint64_t m_stopAt;
    std::uint64_t m_frames = 0;
};

// A stop that reaches the worker with the run's last frame, when the loop polls no more, still stops
// the run: its output is not written and the earlier one stays.
TEST(DecodingLoop, AStopWithTheLastFrameStopsTheRun)
{
    PelkorTest::CTempDirectory folder;
    PelkorTest::T_bytes log = PelkorTest::F_configurationCycle();
    PelkorTest::P_append(log, PelkorTest::F_imuLog(0, 0, 500));
    const std::string output = (folder.F_folder() / "out.txt").string();
    std::ofstream(output) << "earlier";
    PelkorTest::CCapturingNotifier notifier;
    CWorker worker(notifier);
    Application_PelkorDecode::_S_runParameters parameters;
    parameters.m_inputs = {folder.F_write("run.log", log)};
    parameters.m_output = output;
    parameters.m_format = Application_PelkorDecode::E_formatText;
    parameters.m_decipher = false;
    worker.P_setRunParameters(parameters);
    ASSERT_TRUE(worker.InitInstance());
    CPelkorFileSet files(&notifier, parameters.m_inputs, 4096, 4096, 200, 10, 5.0);
    Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile settings;
    CStoppingTextGenerator generator(settings, notifier, worker, 3 + 500);
    EXPECT_EQ(worker.F_decodeInto(files, generator), Application_PelkorDecode::E_decodingResult::stopped);
    std::ifstream kept(output);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "earlier");
    ASSERT_FALSE(notifier.m_messages.empty());
    EXPECT_EQ(notifier.m_messages.back(),
              (std::pair<int, std::string>{1, "the decoding was stopped: the output files of " + output +
                                                  " were not written."}));
}

TEST(DecodingLoop, DamageAtTheReadAheadEdgesLosesOnlyTheDamagedBytes)
{
    // Imu frames over several read-ahead buffers; at the first two buffer edges a run of bytes
    // without "$" lies across the edge, at the next two the frame across the edge has a bad
    // checksum, at the fifth a frame ends exactly on it.
    constexpr std::uint64_t c_edge = Storage_Pelkor::CPelkorFile::c_readAheadSize;
    PelkorTest::T_bytes log = PelkorTest::F_configurationCycle();
    std::vector<std::uint64_t> good; // the offsets of the frames left whole
    std::vector<std::uint64_t> starts{0};
    for (std::size_t frame = 0; frame < 3; ++frame)
        starts.push_back(starts.back() + log[starts.back() + 1]);
    good.assign(starts.begin(), starts.end() - 1);
    std::uint16_t counter = 0;
    std::vector<std::size_t> damagedEdges;
    while (log.size() < 6 * c_edge)
    {
        const std::uint64_t at = log.size();
        const std::uint64_t edge = (at / c_edge + 1) * c_edge;
        const std::size_t edgeIndex = static_cast<std::size_t>(edge / c_edge);
        PelkorTest::T_bytes frame = PelkorTest::F_imuV10(counter, counter * 100u);
        ++counter;
        const bool across = at < edge && at + frame.size() > edge;
        const bool clean = std::find(frame.begin() + 1, frame.end(), P::c_syncByte) == frame.end();
        if (across && clean && (edgeIndex == 1 || edgeIndex == 2))
        {
            damagedEdges.push_back(edgeIndex);
            log.insert(log.end(), static_cast<std::size_t>(edge + 7 - at), std::uint8_t{0});
            continue;
        }
        if (across && clean && (edgeIndex == 3 || edgeIndex == 4))
        {
            damagedEdges.push_back(edgeIndex);
            frame[frame.size() - 1] ^= 0x01;
        }
        else if (edgeIndex == 5 && at + frame.size() + 43 > edge && at + frame.size() < edge)
        {
            // The gap to the edge is filled so that the next frame starts on it.
            damagedEdges.push_back(edgeIndex);
            log.insert(log.end(), static_cast<std::size_t>(edge - at - frame.size()), std::uint8_t{0});
            continue;
        }
        else
            good.push_back(log.size());
        PelkorTest::P_append(log, frame);
    }
    ASSERT_EQ(damagedEdges, (std::vector<std::size_t>{1, 2, 3, 4, 5}));
    ASSERT_GT(good.size(), 9000u);

    PelkorTest::CTempDirectory folder;
    const std::string whole = folder.F_write("whole.log", log);
    // The same bytes in three files cut inside frames.
    const std::size_t cuts[] = {100003, 200001};
    const std::string first = folder.F_write(
        "a.log", PelkorTest::T_bytes(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(cuts[0])));
    const std::string second =
        folder.F_write("b.log", PelkorTest::T_bytes(log.begin() + static_cast<std::ptrdiff_t>(cuts[0]),
                                                    log.begin() + static_cast<std::ptrdiff_t>(cuts[1])));
    const std::string third = folder.F_write(
        "c.log", PelkorTest::T_bytes(log.begin() + static_cast<std::ptrdiff_t>(cuts[1]), log.end()));
    const std::uint64_t stopInside = good[5000] + 3;
    const struct
    {
        std::vector<std::string> paths;
        std::uint64_t skip;
        std::uint64_t stop;
    } cases[] = {{{whole}, 0, 0},
                 {{first, second, third}, 0, 0},
                 {{whole}, good[100], stopInside},
                 {{first, second, third}, good[3000], 0}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << test.paths.size() << " files, skip " << test.skip << ", stop " << test.stop);
        PelkorTest::CCapturingNotifier notifier;
        CWorker worker(notifier);
        Application_PelkorDecode::_S_runParameters parameters;
        parameters.m_skipOffset = test.skip;
        parameters.m_stopOffset = test.stop;
        worker.P_setRunParameters(parameters);
        CPelkorFileSet files(&notifier, test.paths, 4096, 4096, 200, 10, 5.0);
        CPositionRecorder target;
        bool stopped = false;
        EXPECT_TRUE(worker.F_decodeFrames(files, target, stopped));
        EXPECT_FALSE(stopped);
        std::vector<std::uint64_t> expected;
        for (const std::uint64_t position : good)
            if (position >= test.skip && (test.stop == 0 || position <= test.stop))
                expected.push_back(position);
        EXPECT_EQ(target.m_positions, expected);
    }
}
