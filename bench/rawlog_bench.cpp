// Raw-log reading speed against a plain read of the same bytes.
//
// A log of IMU telegrams (Imu 0x10, 43 bytes) with one navigation telegram (OrvikNav 0x22, 90
// bytes) every tenth frame, 256 MB by default, is read through the input file set frame by frame,
// each frame validated and dispatched to a parser that handles nothing; the plain read reads the
// same file in 1 MiB blocks. Both run in the same process on the same (cached) file, and the frame
// figure carries its ratio to the plain read.
//
// RAWLOG_BENCH_MB overrides the size; RAWLOG_BENCH_DIR the folder of the file (default: the
// temporary folder).

#include "decoder/pelkor_file_set.h"
#include "decoder/pelkor_frame.h"
#include "decoder/pelkor_parser.h"
#include "platform/file.h"
#include "decoder/tests/telegram_fixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace P = Communication_Protocol_Pelkor;

std::string g_path;
std::uint64_t g_size = 0;
double g_plainMBps = 0;

void P_writeLog(std::uint64_t megabytes)
{
    const char* folder = std::getenv("RAWLOG_BENCH_DIR");
    g_path = ((folder != nullptr ? std::filesystem::path(folder) : std::filesystem::temp_directory_path()) /
              "rawlog-bench.bin")
                 .string();
    std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
    std::vector<std::uint8_t> block;
    std::uint32_t counter = 0;
    const std::uint64_t target = megabytes * 1000000;
    while (g_size < target)
    {
        block.clear();
        for (int i = 0; i < 10000; ++i, ++counter)
        {
            const std::uint32_t timeTag = (counter * 50) % 864000000u;
            PelkorTest::P_append(block, PelkorTest::F_imuV10(static_cast<std::uint16_t>(counter % 6000), timeTag));
            if (counter % 10 == 0)
                PelkorTest::P_append(block, PelkorTest::F_orvikNavV22(timeTag));
        }
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
        g_size += block.size();
    }
}

// One pass of 1 MiB reads; the bytes read.
std::uint64_t F_plainRead()
{
    Platform::CFile file(g_path, Platform::CFile::modeRead);
    std::vector<std::uint8_t> buffer(1 << 20);
    std::uint64_t total = 0;
    for (std::size_t got; (got = file.Read(buffer.data(), buffer.size())) > 0;)
    {
        benchmark::DoNotOptimize(buffer.data());
        total += got;
    }
    return total;
}

// One decoding pass: frames read, validated and dispatched; the bytes of the valid frames.
std::uint64_t F_frameRead(std::uint64_t& frames)
{
    Application_PelkorDecode::CPelkorFileSet set(nullptr, {g_path}, 4096, 4096, 200, 10, 5.0);
    P::CPelkorParser parser;
    std::uint8_t frame[P::c_frameBufferSize];
    std::size_t length = 0;
    std::uint64_t total = 0;
    frames = 0;
    while (set.F_readFrame(frame, length))
    {
        P::_S_frameCheck check;
        if (!P::F_validateFrame(P::insGenerationIII, frame, length, check))
            break;
        const std::uint64_t position = total;
        parser.F_parse(frame, length, static_cast<std::uint32_t>(position), static_cast<std::uint32_t>(position >> 32));
        total += length;
        ++frames;
    }
    return total;
}

void BM_PlainRead(benchmark::State& state)
{
    double seconds = 0;
    std::uint64_t bytes = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        bytes += F_plainRead();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    g_plainMBps = static_cast<double>(bytes) / 1e6 / seconds;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["MB/s"] = g_plainMBps;
}

void BM_FrameReadValidateDispatch(benchmark::State& state)
{
    std::uint64_t bytes = 0;
    std::uint64_t frames = 0;
    double seconds = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        bytes += F_frameRead(frames);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (bytes / state.iterations() != g_size)
        state.SkipWithError("the log was not read to its end");
    const double megabytesPerSecond = static_cast<double>(bytes) / 1e6 / seconds;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["MB/s"] = megabytesPerSecond;
    state.counters["frames/s"] = static_cast<double>(frames) * static_cast<double>(state.iterations()) / seconds;
    state.counters["ratio_to_plain_%"] = g_plainMBps > 0 ? 100.0 * megabytesPerSecond / g_plainMBps : 0.0;
}

// The plain read runs first, so that the ratio is taken against this run's figure.
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_FrameReadValidateDispatch)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const char* megabytes = std::getenv("RAWLOG_BENCH_MB");
    P_writeLog(megabytes != nullptr ? std::strtoull(megabytes, nullptr, 10) : 256);
    F_plainRead(); // into the page cache
    std::printf("log: %s, %.1f MB\n", g_path.c_str(), static_cast<double>(g_size) / 1e6);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(g_path);
    return 0;
}
