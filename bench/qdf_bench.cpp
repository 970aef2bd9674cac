// QDF write and read speed against raw sequential file access of the same bytes.
//
// 10 million packets of 40-byte payload (68 bytes framed), in one channel and in five interleaved
// channels: write, read forwards, read backwards (through CQdfChannel, the five channels side by
// side). In the same run the raw sequential write and read of the same number of bytes give the
// reference, with the library's buffer sizes and touching the bytes as the library must: the raw
// write fills its 65536-byte buffer before each write of it (the library's write unit), the raw
// read reads 32768-byte blocks (the library's read window) and loads a word of every 64-byte cache
// line of them (every byte reaches the processor, with the least work on it). Each QDF
// figure carries its ratio to that reference, and to the plain kernel copy (a raw read that never
// looks at its bytes) for information. Memory is reported as the growth of the resident set during
// the run (it must not grow with the file).
//
// QDF_BENCH_PACKETS overrides the packet count; QDF_BENCH_DIR the folder of the files (default:
// the temporary folder).

#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Storage_Qdf;

namespace
{

constexpr std::uint32_t kPayloadSize = 40;
constexpr std::uint32_t kPacketBytes = kPayloadSize + 28;

std::uint64_t g_packets = 10000000;
std::filesystem::path g_folder;
double g_rawWriteMBps = 0;
double g_rawReadMBps = 0;
double g_rawCopyMBps = 0;

std::string F_path(const char* name)
{
    return (g_folder / name).string();
}

double F_cpuSeconds(bool system)
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const timeval& time = system ? usage.ru_stime : usage.ru_utime;
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

long F_residentKiB()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Runs body once per iteration, timing it, and reports MB/s, packets/s, the ratio to the raw
// reference (when given) and the resident-set growth.
template <class TBody>
void P_measure(benchmark::State& state, std::uint64_t bytes, std::uint64_t packets, double* rawMBps,
               double referenceMBps, TBody body, double copyMBps = 0)
{
    const long residentBefore = F_residentKiB();
    const double userBefore = F_cpuSeconds(false);
    const double systemBefore = F_cpuSeconds(true);
    double seconds = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        if (!body())
        {
            state.SkipWithError("operation failed");
            return;
        }
        const auto stop = std::chrono::steady_clock::now();
        seconds = std::chrono::duration<double>(stop - start).count();
        state.SetIterationTime(seconds);
    }
    const double mbps = static_cast<double>(bytes) / seconds / 1e6;
    state.counters["MB/s"] = mbps;
    state.counters["packets/s"] = static_cast<double>(packets) / seconds;
    if (rawMBps)
        *rawMBps = mbps;
    if (referenceMBps > 0)
        state.counters["ratio_to_raw"] = mbps / referenceMBps;
    if (copyMBps > 0)
        state.counters["ratio_to_copy"] = mbps / copyMBps;
    state.counters["rss_growth_KiB"] = static_cast<double>(F_residentKiB() - residentBefore);
    // Per packet, in nanoseconds: the library's own work (user) and the system's (copies).
    state.counters["user_ns/pkt"] = (F_cpuSeconds(false) - userBefore) * 1e9 / static_cast<double>(packets);
    state.counters["sys_ns/pkt"] = (F_cpuSeconds(true) - systemBefore) * 1e9 / static_cast<double>(packets);
}

void P_fillPayload(std::uint8_t* payload, std::uint64_t counter)
{
    std::memset(payload, 0, kPayloadSize);
    std::memcpy(payload, &counter, sizeof counter);
}

bool F_writeQdf(const std::string& path, int channels)
{
    CQdfFile file;
    if (!file.F_open(path, 1))
        return false;
    CQdfPacketDef* def = file.F_addPacketDef(0, 3);
    if (!def || !def->F_addField("date", "Date", 1, CQdfFieldDef::typeDate, 0))
        return false;
    for (int i = 0; i < 8; ++i)
    {
        if (!def->F_addField("value" + std::to_string(i), "Value", 1, CQdfFieldDef::typeFloat, 0))
            return false;
    }
    for (int c = 0; c < channels; ++c)
    {
        if (!file.F_addChannel(static_cast<std::uint16_t>(c + 1), "CH" + std::to_string(c), "benchmark", 0))
            return false;
    }
    if (!file.F_writeHeader(_S_qdfHeader()))
        return false;
    std::uint8_t payload[kPayloadSize];
    std::uint16_t channel = 1;
    for (std::uint64_t i = 0; i < g_packets; ++i)
    {
        P_fillPayload(payload, i);
        if (!file.F_writePacket(channel, payload, kPayloadSize))
            return false;
        // The channels in turn (a counter: a division per packet would cost more than the write).
        channel = channel == channels ? 1 : static_cast<std::uint16_t>(channel + 1);
    }
    return file.F_close();
}

// Reads every channel of the file, forwards from the start or backwards from the end. The
// channels are read side by side, one packet of each in turn, as a reader merging sensors by time
// does, so the file is crossed once whatever the number of channels.
bool F_readQdf(const std::string& path, bool backwards)
{
    CQdfFile file;
    if (!file.F_open(path, 0) || !file.F_readHeader())
        return false;
    std::uint8_t payload[kPayloadSize];
    std::uint32_t count = 0;
    std::uint64_t packets = 0;
    std::vector<CQdfChannel*> active = file.F_getChannels();
    if (backwards)
    {
        for (CQdfChannel* channel : active)
            channel->P_setPosition(file.F_getEndPosition());
        // The last packets belong to the last channels: start with the channel written last.
        std::reverse(active.begin(), active.end());
    }
    while (!active.empty())
    {
        for (std::size_t i = 0; i < active.size();)
        {
            const bool read = backwards ? active[i]->F_readPreviousPacket(payload, sizeof payload, count)
                                        : active[i]->F_readNextPacket(payload, sizeof payload, count);
            if (read)
            {
                ++packets;
                ++i;
            }
            else
                active.erase(active.begin() + static_cast<long>(i));
        }
        benchmark::DoNotOptimize(payload);
    }
    return packets == g_packets;
}

void BM_RawWrite(benchmark::State& state)
{
    const std::uint64_t bytes = g_packets * kPacketBytes;
    std::vector<std::uint8_t> buffer(CQdfFile::kWriteBufferSize);
    P_measure(state, bytes, g_packets, &g_rawWriteMBps, 0, [&] {
        const int handle = ::open(F_path("raw.bin").c_str(), O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC, 0644);
        if (handle < 0)
            return false;
        for (std::uint64_t done = 0; done < bytes;)
        {
            const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), bytes - done));
            // The bytes of a writer are new each time.
            std::memset(buffer.data(), static_cast<int>(done >> 16), chunk);
            if (::write(handle, buffer.data(), chunk) != static_cast<ssize_t>(chunk))
                return false;
            done += chunk;
        }
        return ::close(handle) == 0;
    });
}

// Reads the raw file in blocks of the library's read window; when touch is set every cache line
// read is loaded (a sum of one 64-bit word per 64 bytes), as any reader of the data must.
bool F_readRaw(bool touch)
{
    const std::uint64_t bytes = g_packets * kPacketBytes;
    std::vector<std::uint64_t> buffer(CQdfFile::kReadBlockSize / sizeof(std::uint64_t));
    const int handle = ::open(F_path("raw.bin").c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    std::uint64_t done = 0;
    std::uint64_t sum = 0;
    for (ssize_t got; (got = ::read(handle, buffer.data(), CQdfFile::kReadBlockSize)) > 0;)
    {
        done += static_cast<std::uint64_t>(got);
        if (touch)
        {
            for (std::size_t i = 0; i < static_cast<std::size_t>(got) / sizeof(std::uint64_t); i += 8)
                sum += buffer[i];
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    benchmark::DoNotOptimize(sum);
    ::close(handle);
    return done == bytes;
}

void BM_RawRead(benchmark::State& state)
{
    P_measure(state, g_packets * kPacketBytes, g_packets, &g_rawReadMBps, 0, [] { return F_readRaw(true); });
}

// Not the ratio reference: the raw read that never looks at its bytes, i.e. the kernel's copy alone.
void BM_RawReadCopyOnly(benchmark::State& state)
{
    P_measure(state, g_packets * kPacketBytes, g_packets, &g_rawCopyMBps, 0, [] { return F_readRaw(false); });
}

void BM_QdfWrite(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    const std::string path = F_path(channels == 1 ? "one.qdf" : "five.qdf");
    P_measure(state, g_packets * kPacketBytes, g_packets, nullptr, g_rawWriteMBps,
              [&] { return F_writeQdf(path, channels); });
}

void BM_QdfReadForward(benchmark::State& state)
{
    const std::string path = F_path(state.range(0) == 1 ? "one.qdf" : "five.qdf");
    P_measure(
        state, g_packets * kPacketBytes, g_packets, nullptr, g_rawReadMBps, [&] { return F_readQdf(path, false); },
        g_rawCopyMBps);
}

void BM_QdfReadBackward(benchmark::State& state)
{
    const std::string path = F_path(state.range(0) == 1 ? "one.qdf" : "five.qdf");
    P_measure(
        state, g_packets * kPacketBytes, g_packets, nullptr, g_rawReadMBps, [&] { return F_readQdf(path, true); },
        g_rawCopyMBps);
}

} // namespace

int main(int argc, char** argv)
{
    if (const char* packets = std::getenv("QDF_BENCH_PACKETS"))
        g_packets = std::strtoull(packets, nullptr, 10);
    std::string pattern = ((std::getenv("QDF_BENCH_DIR") ? std::filesystem::path(std::getenv("QDF_BENCH_DIR"))
                                                          : std::filesystem::temp_directory_path()) /
                           "qdf-bench-XXXXXX")
                              .string();
    if (!::mkdtemp(pattern.data()))
    {
        std::perror("qdf_bench: cannot create its folder");
        return 1;
    }
    g_folder = pattern;

    // Registered in this order so that the raw references exist before the ratios and every read
    // finds the file its write produced.
    auto configure = [](benchmark::internal::Benchmark* b) {
        b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    };
    configure(benchmark::RegisterBenchmark("raw/write", BM_RawWrite));
    configure(benchmark::RegisterBenchmark("raw/read", BM_RawRead));
    configure(benchmark::RegisterBenchmark("raw/read_copy_only", BM_RawReadCopyOnly));
    for (int channels : {1, 5})
    {
        const std::string suffix = "/channels:" + std::to_string(channels);
        configure(benchmark::RegisterBenchmark(("qdf/write" + suffix).c_str(), BM_QdfWrite)->Arg(channels));
        configure(benchmark::RegisterBenchmark(("qdf/read_forward" + suffix).c_str(), BM_QdfReadForward)->Arg(channels));
        configure(benchmark::RegisterBenchmark(("qdf/read_backward" + suffix).c_str(), BM_QdfReadBackward)->Arg(channels));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(g_folder, error);
    return 0;
}
