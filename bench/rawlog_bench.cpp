// Raw-log reading speed of the decoder against a plain read of the same bytes.
//
// A recording of IMU telegrams (Imu 0x10, 43 bytes) with one navigation telegram (OrvikNav 0x22,
// 90 bytes) every tenth frame, 256 MB by default, is cut into several input files at byte counts
// that fall inside frames, as a logger that splits its files by size leaves them.
// - BM_FrameRead: the frame reading alone, in place, as the decoding loop reads; every frame comes
//   out counted, its bytes summed into the stream length and its last byte looked at.
// - BM_FrameReadCopying: the same with the copying read, which only the scheme search before the
//   decoding uses.
// - BM_DecodingPass: the decoding worker's own loop (CPelkorDecodeWorkerThread::F_decodeFrames, its
//   stop polls and progress included) into a parser whose handlers take nothing, so that every frame
//   comes out through F_onUnhandledTelegram, which counts it.
// - BM_QdfDecoding: the same loop into the QDF back-end: the INS handler finds its required
//   information in the first frames, dates every telegram and writes the INS data file and the
//   report beside the inputs (removed after each pass).
// The plain read, the reference of the ratios, reads the same files in turn in blocks of the file
// reader's read-ahead size into one reused page-aligned buffer and adds up its 64-bit words, so that it
// brings every byte to the processor as a reader must. Each iteration makes one plain pass and one pass of
// the benchmark's own, so the ratio of a repetition compares passes made under the same load.
//
// RAWLOG_BENCH_MB overrides the size, RAWLOG_BENCH_FILES the number of files (default 4),
// RAWLOG_BENCH_DIR their folder (default: the temporary folder). The recording is written by the
// first benchmark that runs (none is for --benchmark_list_tests); the files get unique names and
// are removed however the program ends, an interrupting signal included.

#include "decoder/pelkor_decode_worker_thread.h"
#include "decoder/pelkor_file.h"
#include "decoder/pelkor_file_set.h"
#include "decoder/pelkor_frame.h"
#include "decoder/pelkor_parser.h"
#include "decoder/qdf_generator.h"
#include "decoder/tests/telegram_fixtures.h"
#include "platform/file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

namespace P = Communication_Protocol_Pelkor;

// ---------------------------------------------------------------------------------------------
// Temporary input files

constexpr std::size_t c_maxFiles = 64;
constexpr std::size_t c_maxPath = 4096;

// The names in a form a signal handler may read: it removes the files and ends as the signal would.
char g_createdPaths[c_maxFiles][c_maxPath];
volatile std::sig_atomic_t g_createdCount = 0;

void P_removeCreated() noexcept
{
    for (std::sig_atomic_t i = 0; i < g_createdCount; ++i)
        ::unlink(g_createdPaths[i]);
    g_createdCount = 0;
}

extern "C" void P_onSignal(int signal)
{
    P_removeCreated();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

extern "C" void P_removeCreatedAtExit()
{
    P_removeCreated();
}

// Removes the files on every way out of main: its return, std::exit (Google Benchmark exits so on
// some errors), an abort or an interrupting signal.
struct CRemoveCreated
{
    CRemoveCreated()
    {
        std::atexit(P_removeCreatedAtExit);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT})
            std::signal(signal, P_onSignal);
    }
    ~CRemoveCreated() { P_removeCreated(); }
    CRemoveCreated(const CRemoveCreated&) = delete;
    CRemoveCreated& operator=(const CRemoveCreated&) = delete;
};

// A new empty file of a unique name in folder, opened for writing; -1 when none can be made.
int F_createUnique(const std::filesystem::path& folder, std::string& path)
{
    if (g_createdCount >= static_cast<std::sig_atomic_t>(c_maxFiles))
    {
        errno = EMFILE;
        return -1;
    }
    std::string name = (folder / "rawlog-bench-XXXXXX").string();
    if (name.size() >= c_maxPath)
    {
        errno = ENAMETOOLONG;
        return -1;
    }
    char* slot = g_createdPaths[g_createdCount];
    std::memcpy(slot, name.c_str(), name.size() + 1);
    // Signals wait while the name is made and recorded, so that none leaves the file behind.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    const int descriptor = ::mkostemp(slot, O_CLOEXEC);
    if (descriptor >= 0)
        g_createdCount = g_createdCount + 1;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    path = slot;
    return descriptor;
}

bool F_writeAll(int descriptor, const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0)
    {
        const ssize_t put = ::write(descriptor, bytes, count);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        count -= static_cast<std::size_t>(put);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The recording

std::vector<std::string> g_paths;
std::uint64_t g_size = 0;
std::uint64_t g_frames = 0;

bool F_haveRecording();

// Writes about megabytes of telegrams as one stream cut into files of equal shares, block by block.
bool F_writeRecording(const std::filesystem::path& folder, std::uint64_t megabytes, std::size_t files)
{
    const std::uint64_t target = megabytes * 1000000;
    const std::uint64_t share = target / files;
    std::vector<std::uint8_t> block;
    std::uint32_t counter = 0;
    std::string path;
    int descriptor = -1;
    std::uint64_t inFile = 0; // bytes in the open file
    bool written = true;
    bool first = true;
    while (written && g_size < target)
    {
        block.clear();
        // The recording starts with the configuration the INS sends at start-up.
        if (first)
        {
            PelkorTest::P_append(block, PelkorTest::F_configurationCycle());
            g_frames += 3;
            first = false;
        }
        for (int i = 0; i < 10000; ++i, ++counter)
        {
            const std::uint32_t timeTag = (counter * 50) % 864000000u;
            PelkorTest::P_append(block,
                                 PelkorTest::F_imuV10(static_cast<std::uint16_t>(counter % 6000), timeTag));
            ++g_frames;
            if (counter % 10 == 0)
            {
                PelkorTest::P_append(block, PelkorTest::F_orvikNavV22(timeTag));
                ++g_frames;
            }
        }
        // The block goes to the open file up to its share, the rest to the next ones; the last file
        // takes whatever remains.
        for (std::size_t done = 0; written && done < block.size();)
        {
            if (descriptor < 0)
            {
                descriptor = F_createUnique(folder, path);
                if (descriptor < 0)
                {
                    std::fprintf(stderr, "rawlog_bench: cannot create a file in %s: %s\n", folder.c_str(),
                                 std::strerror(errno));
                    return false;
                }
                g_paths.push_back(path);
                inFile = 0;
            }
            const bool last = g_paths.size() == files;
            const std::size_t count =
                last ? block.size() - done
                     : static_cast<std::size_t>(std::min<std::uint64_t>(block.size() - done, share - inFile));
            written = F_writeAll(descriptor, block.data() + done, count);
            done += count;
            inFile += count;
            if (written && !last && inFile == share)
            {
                written = ::close(descriptor) == 0;
                descriptor = -1;
            }
        }
        g_size += block.size();
    }
    const int error = errno;
    if (descriptor >= 0 && ::close(descriptor) != 0)
        written = false;
    if (!written || g_paths.size() != files)
    {
        std::fprintf(stderr, "rawlog_bench: cannot write %s: %s\n", path.c_str(),
                     written ? "too few bytes for the files" : std::strerror(error));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The passes

constexpr std::size_t c_pageSize = 4096;

struct _S_pageFree
{
    void operator()(std::uint64_t* words) const { ::operator delete[](words, std::align_val_t(c_pageSize)); }
};

// One plain pass over the files in order, blockSize bytes at a time into one page-aligned buffer
// (the system's copy into a buffer of the heap's placing runs up to an eighth slower, so that the
// reference would move with the program's allocations), every 64-bit word added up; the bytes read.
std::uint64_t F_plainRead(std::size_t blockSize)
{
    const std::size_t words = blockSize / sizeof(std::uint64_t);
    const std::unique_ptr<std::uint64_t[], _S_pageFree> buffer(static_cast<std::uint64_t*>(
        ::operator new[](words * sizeof(std::uint64_t), std::align_val_t(c_pageSize))));
    std::fill(buffer.get(), buffer.get() + words, std::uint64_t{0});
    std::uint64_t total = 0;
    std::uint64_t sum = 0;
    for (const std::string& path : g_paths)
    {
        Platform::CFile file(path, Platform::CFile::modeRead);
        for (std::size_t got; (got = file.Read(buffer.get(), blockSize)) > 0;)
        {
            for (std::size_t i = 0; i < got / sizeof(std::uint64_t); ++i)
                sum += buffer[i];
            benchmark::DoNotOptimize(buffer.get());
            total += got;
        }
    }
    benchmark::DoNotOptimize(sum);
    return total;
}

// Takes every frame in its fallback, as a consumer that handles none of these telegrams.
class CFrameSink : public P::CPelkorParser
{
  public:
    bool F_onUnhandledTelegram(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                               std::uint32_t positionHigh) override
    {
        const std::uint64_t position = (std::uint64_t{positionHigh} << 32) | positionLow;
        m_inOrder = m_inOrder && position == m_bytes;
        m_bytes += length;
        m_lastByteSum += frame[length - 1];
        ++m_frames;
        return true;
    }

    std::uint64_t m_bytes = 0;
    std::uint64_t m_frames = 0;
    std::uint64_t m_lastByteSum = 0;
    bool m_inOrder = true;
};

// Counts the frames and bytes handed to another parser, with their positions' order.
class CCountingParser : public P::CPelkorParser
{
  public:
    explicit CCountingParser(P::CPelkorParser& target) : m_target(target) {}
    bool F_parse(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                 std::uint32_t positionHigh) override
    {
        const std::uint64_t position = (std::uint64_t{positionHigh} << 32) | positionLow;
        m_inOrder = m_inOrder && position == m_bytes;
        m_bytes += length;
        ++m_frames;
        return m_target.F_parse(frame, length, positionLow, positionHigh);
    }

    P::CPelkorParser& m_target;
    std::uint64_t m_bytes = 0;
    std::uint64_t m_frames = 0;
    bool m_inOrder = true;
};

// Counts the messages of a pass (a clean pass sends none); progress is not looked at.
class CCountingNotifier : public Communication_Interface::IImporterNotification
{
  public:
    void P_onProgress(float) override {}
    void P_onMessage(int, const std::string&) override { ++m_messages; }
    std::uint64_t m_messages = 0;
};

struct _S_passResult
{
    std::uint64_t bytes = 0; // of the frames that came out
    std::uint64_t frames = 0;
    std::uint64_t recoveries = 0;
    bool inOrder = true;
};

Application_PelkorDecode::CPelkorFileSet F_fileSet()
{
    return Application_PelkorDecode::CPelkorFileSet(nullptr, g_paths, 4096, 4096, 200, 10, 5.0);
}

// One pass of frame reading over the files, in place (as the decoding loop reads) or copying (as
// the scheme search reads). A frame that cannot be read goes through the bad-frame recovery: back
// to the byte after its first one, then on to the next plausible frame.
template <bool T_inPlace> _S_passResult F_readPass()
{
    Application_PelkorDecode::CPelkorFileSet set = F_fileSet();
    _S_passResult result;
    if (!set.F_openFirstFile())
        return _S_passResult{0, 0, 0, false};
    std::uint8_t copy[P::c_frameBufferSize];
    const std::uint8_t* frame = copy;
    std::size_t length = 0;
    std::uint64_t lastBytes = 0;
    for (;;)
    {
        const bool usable = T_inPlace ? set.F_readFrameInPlace(frame, length) : set.F_readFrame(copy, length);
        if (!usable && length == 0)
            break; // the end of the data
        if (!usable)
        {
            std::uint64_t skipped = 0;
            ++result.recoveries;
            if (!set.F_seek(1 - static_cast<std::int64_t>(length)) || !set.F_resynchronize(skipped))
                break;
            continue;
        }
        lastBytes += frame[length - 1];
        result.bytes += length;
        ++result.frames;
    }
    benchmark::DoNotOptimize(lastBytes);
    return result;
}

// One pass of the decoding worker's loop over the files into target, which counts the frames and
// bytes it is given; the worker's messages count as recoveries.
template <typename T_counter> _S_passResult F_decodingPass(P::CPelkorParser& target, const T_counter& counts)
{
    Application_PelkorDecode::CPelkorFileSet set = F_fileSet();
    CCountingNotifier notifier;
    Application_PelkorDecode::CPelkorDecodeWorkerThread worker(notifier);
    bool stopped = false;
    const bool decoded = worker.F_decodeFrames(set, target, stopped);
    return _S_passResult{counts.m_bytes, counts.m_frames, notifier.m_messages,
                         counts.m_inOrder && decoded && !stopped};
}

// The decoding loop into a parser that takes nothing, itself the counter (a counting parser in front
// would add a call per frame that the decoder does not make).
_S_passResult F_sinkPass()
{
    CFrameSink sink;
    const _S_passResult result = F_decodingPass(sink, sink);
    benchmark::DoNotOptimize(sink.m_lastByteSum);
    return result;
}

double F_secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ---------------------------------------------------------------------------------------------
// Benchmarks

void BM_PlainRead(benchmark::State& state)
{
    if (!F_haveRecording())
        return state.SkipWithError("no recording");
    std::uint64_t bytes = 0;
    for (auto _ : state)
        bytes += F_plainRead(Storage_Pelkor::CPelkorFile::c_readAheadSize);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// The QDF back-end's messages are not looked at.
class CQuietNotifier : public Communication_Interface::IImporterNotification
{
  public:
    void P_onProgress(float) override {}
    void P_onMessage(int, const std::string&) override {}
};

// One decoding pass into QDF output beside the inputs; the outputs are removed afterwards.
_S_passResult F_qdfPass()
{
    const std::filesystem::path folder = std::filesystem::path(g_paths.front()).parent_path();
    const std::string output = (folder / ("rawlog-bench-" + std::to_string(::getpid()) + ".qdf")).string();
    Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile settings;
    CQuietNotifier notifier;
    _S_passResult result;
    {
        Application_PelkorDecode::CQdfGenerator generator(settings, notifier, Tools_DateTime::CDateTime(),
                                                          65535, 0, false, true);
        if (!generator.F_open(g_paths, output))
            return _S_passResult{0, 0, 0, false};
        CCountingParser counter(generator);
        result = F_decodingPass(counter, counter);
        generator.P_close(Application_PelkorDecode::E_decodingResult::succeeded);
        result.inOrder = result.inOrder && !generator.F_hasOutputFailed();
    }
    const std::filesystem::path stem = std::filesystem::path(output).replace_extension();
    std::error_code ignored;
    for (const char* suffix : {"-ins.qdf", ".log.xml"})
        std::filesystem::remove(stem.string() + suffix, ignored);
    return result;
}

// Each iteration reads the files twice, plainly and by the pass; the iteration time is the pass's.
template <int T_kind> void P_measurePass(benchmark::State& state)
{
    if (!F_haveRecording())
        return state.SkipWithError("no recording");
    std::uint64_t bytes = 0;
    std::uint64_t frames = 0;
    double seconds = 0;
    std::uint64_t plainBytes = 0;
    double plainSeconds = 0;
    bool complete = true;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        plainBytes += F_plainRead(Storage_Pelkor::CPelkorFile::c_readAheadSize);
        plainSeconds += F_secondsSince(start);
        start = std::chrono::steady_clock::now();
        const _S_passResult pass = T_kind == 0   ? F_readPass<true>()
                                   : T_kind == 1 ? F_readPass<false>()
                                   : T_kind == 2 ? F_sinkPass()
                                                 : F_qdfPass();
        const double passSeconds = F_secondsSince(start);
        seconds += passSeconds;
        state.SetIterationTime(passSeconds);
        complete = complete && pass.bytes == g_size && pass.frames == g_frames && pass.recoveries == 0 &&
                   pass.inOrder;
        bytes += pass.bytes;
        frames += pass.frames;
    }
    if (!complete)
    {
        state.SkipWithError("the pass did not bring out every frame of the files in order");
        return;
    }
    const double megabytesPerSecond = static_cast<double>(bytes) / 1e6 / seconds;
    const double plainMegabytesPerSecond = static_cast<double>(plainBytes) / 1e6 / plainSeconds;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["MB/s"] = megabytesPerSecond;
    state.counters["frames/s"] = static_cast<double>(frames) / seconds;
    state.counters["plain_MB/s"] = plainMegabytesPerSecond;
    state.counters["ratio_to_plain_%"] = 100.0 * megabytesPerSecond / plainMegabytesPerSecond;
}

void BM_FrameRead(benchmark::State& state)
{
    P_measurePass<0>(state);
}

void BM_FrameReadCopying(benchmark::State& state)
{
    P_measurePass<1>(state);
}

void BM_DecodingPass(benchmark::State& state)
{
    P_measurePass<2>(state);
}

void BM_QdfDecoding(benchmark::State& state)
{
    P_measurePass<3>(state);
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_FrameRead)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseManualTime();
BENCHMARK(BM_FrameReadCopying)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseManualTime();
BENCHMARK(BM_DecodingPass)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseManualTime();
BENCHMARK(BM_QdfDecoding)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseManualTime();

std::uint64_t F_environmentNumber(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

std::uint64_t g_megabytes = 256;
std::size_t g_fileCount = 4;

// The recording, written when a benchmark first needs it and read once into the page cache; false
// (told on the error stream) when it cannot be written.
bool F_haveRecording()
{
    static const bool written = []
    {
        std::error_code error;
        const char* folder = std::getenv("RAWLOG_BENCH_DIR");
        const std::filesystem::path where =
            folder != nullptr ? std::filesystem::path(folder) : std::filesystem::temp_directory_path(error);
        if (error)
        {
            std::fprintf(stderr, "rawlog_bench: no temporary folder: %s\n", error.message().c_str());
            return false;
        }
        try
        {
            if (!F_writeRecording(where, g_megabytes, g_fileCount))
                return false;
            F_plainRead(1 << 20); // into the page cache
        }
        catch (const std::exception& exception)
        {
            std::fprintf(stderr, "rawlog_bench: %s\n", exception.what());
            return false;
        }
        std::fprintf(stderr, "recording: %zu files in %s, %.1f MB, %llu frames\n", g_paths.size(),
                     std::filesystem::path(g_paths.front()).parent_path().c_str(),
                     static_cast<double>(g_size) / 1e6, static_cast<unsigned long long>(g_frames));
        return true;
    }();
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    g_megabytes = F_environmentNumber("RAWLOG_BENCH_MB", 256);
    const std::uint64_t files = F_environmentNumber("RAWLOG_BENCH_FILES", 4);
    if (g_megabytes == 0 || files == 0 || files > c_maxFiles)
    {
        std::fprintf(stderr,
                     "rawlog_bench: RAWLOG_BENCH_MB must be above 0, RAWLOG_BENCH_FILES from 1 to %zu\n",
                     c_maxFiles);
        return 1;
    }
    g_fileCount = static_cast<std::size_t>(files);
    CRemoveCreated removeCreated;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
