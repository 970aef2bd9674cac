// Raw-log reading speed against a plain read of the same bytes.
//
// A log of IMU telegrams (Imu 0x10, 43 bytes) with one navigation telegram (OrvikNav 0x22, 90
// bytes) every tenth frame, 256 MB by default, is read through the input file set frame by frame,
// each frame validated in place and dispatched to a parser that handles nothing. The plain read,
// the reference of the ratio, reads the same file in blocks of the frame reader's buffer size into
// one reused buffer and adds up its 64-bit words, so that it brings every byte to the processor as
// a reader must. The earlier reference, 1 MiB blocks whose bytes are never looked at (the kernel's
// copy alone), is kept beside it with its own ratio. All run in the same process on the same
// (cached) file; the frame benchmark alternates a plain pass with each frame pass and takes its
// ratio from those plain passes.
//
// RAWLOG_BENCH_MB overrides the size; RAWLOG_BENCH_DIR the folder of the file (default: the
// temporary folder).

#include "decoder/pelkor_file.h"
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
double g_untouchedMBps = 0;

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

// One pass of reads of blockSize bytes into one buffer; the bytes read. With touch, every 64-bit
// word read is added up.
std::uint64_t F_plainRead(std::size_t blockSize, bool touch)
{
    Platform::CFile file(g_path, Platform::CFile::modeRead);
    std::vector<std::uint64_t> buffer(blockSize / sizeof(std::uint64_t));
    std::uint64_t total = 0;
    std::uint64_t sum = 0;
    for (std::size_t got; (got = file.Read(buffer.data(), blockSize)) > 0;)
    {
        if (touch)
        {
            for (std::size_t i = 0; i < got / sizeof(std::uint64_t); ++i)
                sum += buffer[i];
        }
        benchmark::DoNotOptimize(buffer.data());
        total += got;
    }
    benchmark::DoNotOptimize(sum);
    return total;
}

// One decoding pass: frames read, validated and dispatched; the bytes of the valid frames.
std::uint64_t F_frameRead(std::uint64_t& frames)
{
    Application_PelkorDecode::CPelkorFileSet set(nullptr, {g_path}, 4096, 4096, 200, 10, 5.0);
    P::CPelkorParser parser;
    const std::uint8_t* frame = nullptr;
    std::size_t length = 0;
    std::uint64_t total = 0;
    frames = 0;
    while (set.F_readFrameInPlace(frame, length))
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

double F_measurePlainRead(benchmark::State& state, std::size_t blockSize, bool touch)
{
    double seconds = 0;
    std::uint64_t bytes = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        bytes += F_plainRead(blockSize, touch);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double megabytesPerSecond = static_cast<double>(bytes) / 1e6 / seconds;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["MB/s"] = megabytesPerSecond;
    return megabytesPerSecond;
}

void BM_PlainRead(benchmark::State& state)
{
    F_measurePlainRead(state, Storage_Pelkor::CPelkorFile::c_readAheadSize, true);
}

void BM_PlainReadUntouched1MiB(benchmark::State& state)
{
    g_untouchedMBps = F_measurePlainRead(state, 1 << 20, false);
}

// Each iteration reads the log twice, plainly and frame by frame, so that the ratio compares passes
// made under the same load of the machine.
void BM_FrameReadValidateDispatch(benchmark::State& state)
{
    std::uint64_t bytes = 0;
    std::uint64_t frames = 0;
    double seconds = 0;
    std::uint64_t plainBytes = 0;
    double plainSeconds = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        plainBytes += F_plainRead(Storage_Pelkor::CPelkorFile::c_readAheadSize, true);
        plainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        bytes += F_frameRead(frames);
        const double pass = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seconds += pass;
        state.SetIterationTime(pass);
    }
    if (bytes / state.iterations() != g_size)
        state.SkipWithError("the log was not read to its end");
    const double megabytesPerSecond = static_cast<double>(bytes) / 1e6 / seconds;
    const double plainMegabytesPerSecond = static_cast<double>(plainBytes) / 1e6 / plainSeconds;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["MB/s"] = megabytesPerSecond;
    state.counters["frames/s"] = static_cast<double>(frames) * static_cast<double>(state.iterations()) / seconds;
    state.counters["plain_MB/s"] = plainMegabytesPerSecond;
    state.counters["ratio_to_plain_%"] = 100.0 * megabytesPerSecond / plainMegabytesPerSecond;
    state.counters["ratio_to_untouched_%"] = g_untouchedMBps > 0 ? 100.0 * megabytesPerSecond / g_untouchedMBps : 0.0;
}

// The untouched read runs first, so that its ratio is taken against this run's figure.
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PlainReadUntouched1MiB)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_FrameReadValidateDispatch)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    const char* megabytes = std::getenv("RAWLOG_BENCH_MB");
    P_writeLog(megabytes != nullptr ? std::strtoull(megabytes, nullptr, 10) : 256);
    F_plainRead(1 << 20, false); // into the page cache
    std::printf("log: %s, %.1f MB\n", g_path.c_str(), static_cast<double>(g_size) / 1e6);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(g_path);
    return 0;
}
