// QDF write and read speed against raw sequential file access of the same bytes.
//
// 10 million packets of 40-byte payload (68 bytes framed), in one channel and in five interleaved
// channels: write, read forwards, read backwards (through CQdfChannel, the five channels side by
// side) and the batch read of the first channel (CQdfChannel::F_readNextPackets, 256 packets a call,
// as the engine's IMU reader takes its channel: in the file of five channels, the IMU's packets
// among those of four other sensors, so it delivers a fifth of the file's packets). Every repetition
// of a QDF figure first runs its raw reference on the same number of bytes, with the library's
// buffer sizes and touching the bytes as the library must: the raw write fills its 65536-byte buffer
// before each write of it (the library's write unit), the raw read reads 32768-byte blocks (the
// library's read window) and loads a word of every 64-byte cache line of them (every byte reaches the
// processor, with the least work on it). ratio_to_raw is the QDF speed over that reference's speed in
// the same repetition (both cross the whole file), so a slow or fast moment of the machine weighs on
// both; reads also give ratio_to_copy, against the plain kernel copy (a raw read that never looks at
// its bytes) of the same repetition, for information. packets/s and MB/s count the packets a read
// delivered (and their framed bytes), as counted by the read itself. Memory is reported as the
// growth of the resident set during the run (it must not grow with the file).
//
// Every write goes to a fresh file (the previous one is removed first, untimed), so that no write
// pays for freeing the pages of the last one. On a disk the page cache's write-back still weighs on
// the writes: give a RAM-backed folder (--tmpdir=/dev/shm) for figures of the code alone, and
// repetitions (--benchmark_repetitions=N) to see their spread: the minimum and maximum of every
// counter are reported beside the mean and median.
//
// QDF_BENCH_PACKETS overrides the packet count; --tmpdir=DIR (or QDF_BENCH_DIR) the folder of the
// files (default: the temporary folder). The files are created once the arguments are read, under
// unique names, and removed at every end of the program (an interrupt included).

#include "bench_arguments.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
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
constexpr std::uint32_t kBatchPackets = 256;

std::uint64_t g_packets = 10000000;

// The benchmark's files: made with mkostemp once the arguments are read, removed by the destructor
// at the end of main or exit, and by the signal handler on an interrupt.
class CTempFiles
{
  public:
    enum E_file
    {
        raw,
        one,
        five,
        count
    };

    ~CTempFiles() { P_removeAll(); }

    bool F_create(const std::filesystem::path& folder)
    {
        static const char* const names[count] = {"qdf-bench-raw-", "qdf-bench-one-", "qdf-bench-five-"};
        for (int f = 0; f < count; ++f)
        {
            const std::string pattern = (folder / (std::string(names[f]) + "XXXXXX")).string();
            if (pattern.size() >= sizeof m_paths[f])
                return false;
            std::memcpy(m_paths[f], pattern.c_str(), pattern.size() + 1);
            const int handle = ::mkostemp(m_paths[f], O_CLOEXEC);
            if (handle < 0)
            {
                m_paths[f][0] = '\0';
                return false;
            }
            ::close(handle);
        }
        return true;
    }
    // unlink only: safe in a signal handler.
    void P_removeAll()
    {
        for (char* path : m_paths)
        {
            if (path[0] != '\0')
                ::unlink(path);
            path[0] = '\0';
        }
    }
    std::string F_path(E_file file) const { return m_paths[file]; }
    // Removes the file and creates it anew, empty, under the same name.
    bool F_renew(E_file file)
    {
        if (m_paths[file][0] == '\0')
            return false;
        ::unlink(m_paths[file]);
        m_written[file] = false;
        const int handle = ::open(m_paths[file], O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        return handle >= 0 && ::close(handle) == 0;
    }
    bool m_written[count] = {false, false, false};

  private:
    char m_paths[count][4096] = {};
};

CTempFiles g_files;

extern "C" void P_onSignal(int signal)
{
    g_files.P_removeAll();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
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
    if (FILE* statm = std::fopen("/proc/self/statm", "re"))
    {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Writers start from a fresh file, made before the clock starts.
template <class TBody> bool F_time(TBody& body, double& seconds, int fresh = -1)
{
    if (fresh >= 0 && !g_files.F_renew(static_cast<CTempFiles::E_file>(fresh)))
        return false;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = body();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ok;
}

// Runs body once per iteration (one per repetition), timing it, and reports MB/s and packets/s of
// the packets the body delivered (it adds them to delivered; a writer writes every packet), and
// file_MB/s of the file's bytes.
// When given, reference (and copy) run first in the same iteration, and ratio_to_raw (and
// ratio_to_copy) are body's speed over theirs in it. Also reported: the resident-set growth and the
// CPU time per packet of the whole iteration (references included when present). A writer body or
// reference names the file it writes (fresh, referenceFresh), made anew before its clock starts.
template <class TBody, class TReference = bool (*)(), class TCopy = bool (*)()>
void P_measure(benchmark::State& state, std::uint64_t& delivered, TBody body, TReference reference = nullptr,
               TCopy copy = nullptr, int fresh = -1, int referenceFresh = -1)
{
    const std::uint64_t bytes = g_packets * kPacketBytes;
    const long residentBefore = F_residentKiB();
    const double userBefore = F_cpuSeconds(false);
    const double systemBefore = F_cpuSeconds(true);
    double seconds = 0;
    double referenceSeconds = 0;
    double copySeconds = 0;
    std::uint64_t packets = 0;
    for (auto _ : state)
    {
        delivered = 0;
        if ((reference && !F_time(reference, referenceSeconds, referenceFresh)) ||
            (copy && !F_time(copy, copySeconds)) || !F_time(body, seconds, fresh))
        {
            state.SkipWithError("operation failed");
            return;
        }
        packets = delivered;
        state.SetIterationTime(seconds);
    }
    state.counters["MB/s"] = static_cast<double>(packets * kPacketBytes) / seconds / 1e6;
    state.counters["file_MB/s"] = static_cast<double>(bytes) / seconds / 1e6;
    state.counters["packets/s"] = static_cast<double>(packets) / seconds;
    state.counters["delivered"] = static_cast<double>(packets);
    if (reference)
    {
        state.counters["raw_MB/s"] = static_cast<double>(bytes) / referenceSeconds / 1e6;
        state.counters["ratio_to_raw"] = referenceSeconds / seconds;
    }
    if (copy)
        state.counters["ratio_to_copy"] = copySeconds / seconds;
    state.counters["rss_growth_KiB"] = static_cast<double>(F_residentKiB() - residentBefore);
    state.counters["user_ns/pkt"] =
        (F_cpuSeconds(false) - userBefore) * 1e9 / static_cast<double>(std::max<std::uint64_t>(packets, 1));
    state.counters["sys_ns/pkt"] =
        (F_cpuSeconds(true) - systemBefore) * 1e9 / static_cast<double>(std::max<std::uint64_t>(packets, 1));
}

void P_fillPayload(std::uint8_t* payload, std::uint64_t counter)
{
    std::memset(payload, 0, kPayloadSize);
    std::memcpy(payload, &counter, sizeof counter);
}

CTempFiles::E_file F_fileOf(int channels)
{
    return channels == 1 ? CTempFiles::one : CTempFiles::five;
}

bool F_writeQdf(int channels)
{
    CQdfFile file;
    if (!file.F_open(g_files.F_path(F_fileOf(channels)), 1))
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
    const bool ok = file.F_close();
    g_files.m_written[F_fileOf(channels)] = ok;
    return ok;
}

// The file the reads need, written (untimed) when no write benchmark made it in this run.
bool F_haveQdf(int channels)
{
    return g_files.m_written[F_fileOf(channels)] || F_writeQdf(channels);
}

enum class E_read
{
    forward,
    backward,
    batch,
};

// The packets of the first channel of a file of that many channels (written in turn).
std::uint64_t F_firstChannelPackets(int channels)
{
    return (g_packets + static_cast<std::uint64_t>(channels) - 1) / static_cast<std::uint64_t>(channels);
}

// Reads every channel of the file, forwards from the start or backwards from the end, one packet
// a call: the channels side by side, one packet of each in turn, as a reader merging sensors by time
// does, so the file is crossed once whatever the number of channels. The batch read takes the first
// channel only, as the engine's IMU feed does (in the file of five channels, the IMU's packets among
// those of four other sensors): the file is crossed once as well. The packets' counters are checked.
bool F_readQdf(int channels, E_read how, std::uint64_t& delivered)
{
    CQdfFile file;
    if (!file.F_open(g_files.F_path(F_fileOf(channels)), 0) || !file.F_readHeader())
        return false;
    std::vector<std::uint8_t> payloads(std::size_t(kBatchPackets) * kPayloadSize);
    std::uint32_t count = 0;
    std::uint64_t packets = 0;
    std::uint64_t sum = 0;
    std::vector<CQdfChannel*> active = file.F_getChannels();
    if (how == E_read::batch)
        active.resize(1);
    if (how == E_read::backward)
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
            std::uint32_t read = 0;
            if (how == E_read::batch)
                read = active[i]->F_readNextPackets(payloads.data(), kPayloadSize, kBatchPackets);
            else if (how == E_read::backward
                         ? active[i]->F_readPreviousPacket(payloads.data(), kPayloadSize, count)
                         : active[i]->F_readNextPacket(payloads.data(), kPayloadSize, count))
                read = 1;
            for (std::uint32_t k = 0; k < read; ++k)
            {
                std::uint64_t counter = 0;
                std::memcpy(&counter, payloads.data() + std::size_t(k) * kPayloadSize, sizeof counter);
                sum += counter;
            }
            packets += read;
            if (read == (how == E_read::batch ? kBatchPackets : 1))
                ++i;
            else
                active.erase(active.begin() + static_cast<long>(i));
        }
        benchmark::DoNotOptimize(payloads.data());
    }
    // Channel 1 holds the counters 0, n, 2n, ... of the n channels.
    const std::uint64_t expected = how == E_read::batch ? F_firstChannelPackets(channels) : g_packets;
    const std::uint64_t step = how == E_read::batch ? static_cast<std::uint64_t>(channels) : 1;
    delivered = packets;
    return packets == expected && sum == step * (expected * (expected - 1) / 2) && !file.F_isDamaged();
}

bool F_writeRaw()
{
    const std::uint64_t bytes = g_packets * kPacketBytes;
    std::vector<std::uint8_t> buffer(CQdfFile::kWriteBufferSize);
    const int handle =
        ::open(g_files.F_path(CTempFiles::raw).c_str(), O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC, 0644);
    if (handle < 0)
        return false;
    for (std::uint64_t done = 0; done < bytes;)
    {
        const std::size_t chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), bytes - done));
        // The bytes of a writer are new each time.
        std::memset(buffer.data(), static_cast<int>(done >> 16), chunk);
        if (::write(handle, buffer.data(), chunk) != static_cast<ssize_t>(chunk))
        {
            ::close(handle);
            return false;
        }
        done += chunk;
    }
    const bool ok = ::close(handle) == 0;
    g_files.m_written[CTempFiles::raw] = ok;
    return ok;
}

// Reads the raw file in blocks of the library's read window; when touch is set every cache line
// read is loaded (a sum of one 64-bit word per 64 bytes), as any reader of the data must.
bool F_readRaw(bool touch)
{
    const std::uint64_t bytes = g_packets * kPacketBytes;
    std::vector<std::uint64_t> buffer(CQdfFile::kReadBlockSize / sizeof(std::uint64_t));
    const int handle = ::open(g_files.F_path(CTempFiles::raw).c_str(), O_RDONLY | O_CLOEXEC);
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

// The raw file the reads need, written (untimed) when the raw write did not run before.
bool F_haveRaw()
{
    return g_files.m_written[CTempFiles::raw] || F_writeRaw();
}

bool F_readRawTouching()
{
    return F_readRaw(true);
}

bool F_readRawCopyOnly()
{
    return F_readRaw(false);
}

// No reference.
bool (*const F_none)() = nullptr;

// The raw passes deliver every packet's bytes.
template <bool (*T_pass)()> bool F_rawPass(std::uint64_t& delivered)
{
    delivered = g_packets;
    return T_pass();
}

void BM_RawWrite(benchmark::State& state)
{
    std::uint64_t delivered = 0;
    P_measure(
        state, delivered, [&delivered] { return F_rawPass<F_writeRaw>(delivered); }, F_none, F_none,
        CTempFiles::raw);
}

void BM_RawRead(benchmark::State& state)
{
    if (!F_haveRaw())
        return state.SkipWithError("cannot write the raw file");
    std::uint64_t delivered = 0;
    P_measure(state, delivered, [&delivered] { return F_rawPass<F_readRawTouching>(delivered); });
}

// The raw read that never looks at its bytes, i.e. the kernel's copy alone.
void BM_RawReadCopyOnly(benchmark::State& state)
{
    if (!F_haveRaw())
        return state.SkipWithError("cannot write the raw file");
    std::uint64_t delivered = 0;
    P_measure(state, delivered, [&delivered] { return F_rawPass<F_readRawCopyOnly>(delivered); });
}

void BM_QdfWrite(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    std::uint64_t delivered = 0;
    P_measure(
        state, delivered,
        [channels, &delivered]
        {
            delivered = g_packets;
            return F_writeQdf(channels);
        },
        F_writeRaw, F_none, F_fileOf(channels), CTempFiles::raw);
}

void P_measureRead(benchmark::State& state, E_read how)
{
    const int channels = static_cast<int>(state.range(0));
    if (!F_haveRaw() || !F_haveQdf(channels))
        return state.SkipWithError("cannot write the files to read");
    std::uint64_t delivered = 0;
    P_measure(
        state, delivered, [channels, how, &delivered] { return F_readQdf(channels, how, delivered); },
        F_readRawTouching, F_readRawCopyOnly);
}

void BM_QdfReadForward(benchmark::State& state)
{
    P_measureRead(state, E_read::forward);
}

void BM_QdfReadBackward(benchmark::State& state)
{
    P_measureRead(state, E_read::backward);
}

void BM_QdfReadBatch(benchmark::State& state)
{
    P_measureRead(state, E_read::batch);
}

} // namespace

int main(int argc, char** argv)
{
    // Registered in this order so that every read finds the file its write produced (a read whose
    // write was filtered out writes the file first, untimed).
    // The spread of the repetitions: their extremes beside the mean and median.
    auto configure = [](benchmark::internal::Benchmark* b)
    {
        b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        b->ComputeStatistics("min", [](const std::vector<double>& v)
                             { return *std::min_element(v.begin(), v.end()); });
        b->ComputeStatistics("max", [](const std::vector<double>& v)
                             { return *std::max_element(v.begin(), v.end()); });
    };
    configure(benchmark::RegisterBenchmark("raw/write", BM_RawWrite));
    configure(benchmark::RegisterBenchmark("raw/read", BM_RawRead));
    configure(benchmark::RegisterBenchmark("raw/read_copy_only", BM_RawReadCopyOnly));
    for (int channels : {1, 5})
    {
        const std::string suffix = "/channels:" + std::to_string(channels);
        configure(benchmark::RegisterBenchmark(("qdf/write" + suffix).c_str(), BM_QdfWrite)->Arg(channels));
        configure(benchmark::RegisterBenchmark(("qdf/read_forward" + suffix).c_str(), BM_QdfReadForward)
                      ->Arg(channels));
        configure(benchmark::RegisterBenchmark(("qdf/read_backward" + suffix).c_str(), BM_QdfReadBackward)
                      ->Arg(channels));
        configure(benchmark::RegisterBenchmark(("qdf/read_batch" + suffix).c_str(), BM_QdfReadBatch)
                      ->Arg(channels));
    }
    const char* folderArgument = F_takeFolderArgument(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    if (const char* packets = std::getenv("QDF_BENCH_PACKETS"))
        g_packets = std::strtoull(packets, nullptr, 10);
    if (g_packets == 0)
    {
        std::fprintf(stderr, "qdf_bench: QDF_BENCH_PACKETS must be a count above 0\n");
        return 1;
    }
    const char* folder = folderArgument ? folderArgument : std::getenv("QDF_BENCH_DIR");
    std::error_code error;
    const std::filesystem::path where =
        folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path(error);
    if (error)
    {
        std::fprintf(stderr, "qdf_bench: no temporary folder: %s\n", error.message().c_str());
        return 1;
    }
    std::signal(SIGINT, P_onSignal);
    std::signal(SIGTERM, P_onSignal);
    std::signal(SIGHUP, P_onSignal);
    if (!g_files.F_create(where))
    {
        std::perror("qdf_bench: cannot create its files");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_files.P_removeAll();
    return 0;
}
