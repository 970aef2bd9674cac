// The three importers side by side: lines converted per second by Sentrel (NMEA), Dopplin (PD6) and
// Tabulon (generic text), each on a capture-like file of the same number of lines.
//
// Each iteration runs one whole conversion of its importer's worker (settings, scan, output header,
// the line loop, the output's commit) on the benchmark's thread, as the program's worker thread
// runs it: input file in, QDF file out. The files are those of a user:
//   - NMEA: a u-blox receiver's default output at 1 Hz, each second an RMC fix (taken) and a VTG, a
//     GGA, a GSA, three GSV and a GLL sentence (counted and passed over);
//   - PD6: ensembles of ten lines (SA, TS, WI, WS, WE, WD, BI, BS, BE, BD), every one with water and
//     bottom track;
//   - generic text: a depth logger's CSV rows (date, time, depth in centimetres) after a header
//     line.
// lines/s counts the lines of the input over the time of the conversion. The importers must stay
// within a factor of two of each other: a per-line cost that one of them pays and the others do not
// (a wait, a flush) shows here at once.
//
// IMPORTERS_BENCH_LINES overrides the line count (default 200000); --tmpdir=DIR (or IMPORTERS_BENCH_DIR)
// the folder of the files (default: the temporary folder). The folder of the files is created once
// the arguments are read and removed at every end of the program.

#include "bench_arguments.h"
#include "business/text_formats/nmea_sentence.h"
#include "foundation/process_interfaces.h"
#include "importers/dopplin/dopplin_worker_thread.h"
#include "importers/sentrel/sentrel_worker_thread.h"
#include "importers/tabulon/tabulon_worker_thread.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace
{

std::uint64_t g_lines = 200000;
std::filesystem::path g_folder;

// Removes the benchmark's folder at the end of main and on exit.
struct _S_folderRemover
{
    ~_S_folderRemover()
    {
        std::error_code ignored;
        if (!g_folder.empty())
            std::filesystem::remove_all(g_folder, ignored);
    }
} g_folderRemover;

// Counts what the worker reports, so that a failed conversion shows as an error of the benchmark.
class CNotification : public Communication_Interface::IImporterNotification
{
  public:
    void P_onProgress(float) override {}
    void P_onMessage(int level, const std::string& text) override
    {
        if (level == 2 && m_firstError.empty())
            m_firstError = text;
    }
    std::string m_firstError;
};

std::string F_checksummed(const std::string& body)
{
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "*%02X\r\n",
                  Communication_Protocol_Nmea::CNmeaSentence::F_checksum(body));
    return "$" + body + suffix;
}

std::string F_timeOfDay(std::uint64_t second, const char* format)
{
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(second / 3600 % 24),
                  static_cast<unsigned>(second / 60 % 60), static_cast<unsigned>(second % 60));
    return text;
}

// Writes the file once per run of the program.
std::string F_file(const char* name, std::string (*write)())
{
    const std::filesystem::path path = g_folder / name;
    if (!std::filesystem::exists(path))
        std::ofstream(path, std::ios::binary) << write();
    return path.string();
}

std::string F_nmeaText()
{
    // A u-blox receiver's default output, each second: RMC, VTG, GGA, GSA, three GSV and GLL.
    std::string text;
    for (std::uint64_t line = 0; line < g_lines; ++line)
    {
        // Within the day: the file's dates must not go back.
        const std::uint64_t second = line / 8;
        const std::string time = F_timeOfDay(second, "%02u%02u%02u.00");
        const std::string latitude = "4717." + std::to_string(11437 + second % 7);
        const std::string longitude = "00833." + std::to_string(91522 + second % 5);
        switch (line % 8)
        {
        case 0:
            text += F_checksummed("GPRMC," + time + ",A," + latitude + ",N," + longitude +
                                  ",E,0.012,77.52,140524,,,A");
            break;
        case 1:
            text += F_checksummed("GPVTG,77.52,T,,M,0.012,N,0.022,K,A");
            break;
        case 2:
            text += F_checksummed("GPGGA," + time + "," + latitude + ",N," + longitude +
                                  ",E,1,12,0.62,499.6,M,48.0,M,,");
            break;
        case 3:
            text += F_checksummed("GPGSA,A,3,10,23,16,20,26,29,,,,,,,1.04,0.62,0.83");
            break;
        case 4:
            text += F_checksummed("GPGSV,3,1,11,10,63,137,17,16,27,046,43,20,62,296,34,23,42,153,38");
            break;
        case 5:
            text += F_checksummed("GPGSV,3,2,11,26,30,238,40,29,11,075,35,07,05,309,,13,08,050,");
            break;
        case 6:
            text += F_checksummed("GPGSV,3,3,11,15,04,225,,18,01,340,,27,02,003,");
            break;
        default:
            text += F_checksummed("GPGLL," + latitude + ",N," + longitude + ",E," + time + ",A,A");
            break;
        }
    }
    return text;
}

std::string F_pd6Text()
{
    static const char* const c_rest[] = {
        ":WI,  -123,  +456,    -7,   +12,A\r\n",
        ":WS,  +456,  +123,    -7,A\r\n",
        ":WE,  +400,  -250,    -7,A\r\n",
        ":WD,        +0.00,        +0.00,        +0.00,   0.05,  0.00\r\n",
        ":BI,  -234,  +567,    -8,   +10,A\r\n",
        ":BS,  +567,  +234,    -8,A\r\n",
        ":BE,  +500,  -350,    -8,A\r\n",
        ":BD,        +0.00,        +0.00,        +0.00,  12.34,  0.00\r\n",
    };
    std::string text;
    for (std::uint64_t line = 0; line < g_lines;)
    {
        const std::uint64_t ensemble = line / 10;
        text += ":SA, -1.85, +0.42,123.45\r\n";
        char stamp[64];
        // Ten ensembles a second, within the day.
        std::snprintf(stamp, sizeof stamp, ":TS,240514%s%02u,35.0,+12.5,  45.2,1500.0,  0\r\n",
                      F_timeOfDay(ensemble / 10, "%02u%02u%02u").c_str(),
                      static_cast<unsigned>(ensemble % 10 * 10));
        text += stamp;
        line += 2;
        for (const char* rest : c_rest)
            if (line < g_lines)
            {
                text += rest;
                ++line;
            }
    }
    return text;
}

std::string F_csvText()
{
    // One row a second from 2024-05-14 (a month long enough for any line count of a benchmark).
    std::string text = "date,time,depth_cm\r\n";
    for (std::uint64_t line = 1; line < g_lines; ++line)
        text += "2024/05/" + std::to_string(14 + line / 86400) + "," + F_timeOfDay(line, "%02u:%02u:%02u") +
                "," + std::to_string(1200 + line % 100) + "\r\n";
    return text;
}

constexpr const char* c_csvDefinition = R"(<genericTextDefinition columnSeparator="," recordSeparator="\n">
  <tagLine>date,time,depth_cm</tagLine>
  <channel label="DEPTH" description="Depth" type="Depth" version="2"/>
  <channel label="UTC" description="UTC synchronization" type="CommonUtc" version="3"/>
  <record channel="DEPTH">
    <column name="date" type="string"/>
    <column name="time" type="string"/>
    <column name="depth" type="float" divisor="100"/>
    <field name="date" value="$timeStamp"/>
    <field name="latency" value="0"/>
    <field name="rejection" value="0"/>
    <field name="depth" value="$depth"/>
    <field name="depthSd" value="0.02"/>
  </record>
</genericTextDefinition>
)";

std::string F_csvDefinition()
{
    return c_csvDefinition;
}

// Runs the worker's conversion as its thread does, iteration after iteration, and reports lines/s.
template <class TRun> void P_measure(benchmark::State& state, TRun run)
{
    CNotification notification;
    for (auto _ : state)
        run(notification);
    if (!notification.m_firstError.empty())
        state.SkipWithError(notification.m_firstError.c_str());
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(g_lines), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Sentrel(benchmark::State& state)
{
    const std::string input = F_file("receiver.nmea", &F_nmeaText);
    const std::string output = (g_folder / "receiver.qdf").string();
    P_measure(state,
              [&](CNotification& notification)
              {
                  Application_Sentrel::CSentrelWorkerThread worker(notification);
                  worker.P_setRunInputs(input, output, {}, true);
                  worker.InitInstance();
                  worker.Run();
              });
}

void BM_Dopplin(benchmark::State& state)
{
    const std::string input = F_file("dvl.pd6", &F_pd6Text);
    const std::string output = (g_folder / "dvl.qdf").string();
    P_measure(state,
              [&](CNotification& notification)
              {
                  Application_Dopplin::CDopplinWorkerThread worker(notification, nullptr);
                  worker.P_setPaths(input, output);
                  worker.InitInstance();
                  worker.Run();
              });
}

void BM_Tabulon(benchmark::State& state)
{
    const std::string input = F_file("depth.csv", &F_csvText);
    const std::string definition = F_file("depth.xml", &F_csvDefinition);
    const std::string output = (g_folder / "depth.qdf").string();
    P_measure(state,
              [&](CNotification& notification)
              {
                  Application_Tabulon::CTabulonWorkerThread worker(notification, nullptr);
                  worker.P_setPaths(definition, input, output);
                  worker.InitInstance();
                  worker.Run();
              });
}

BENCHMARK(BM_Sentrel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Dopplin)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tabulon)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const char* argument = F_takeFolderArgument(argc, argv);
    std::string folder = argument != nullptr ? argument : "";
    if (folder.empty())
        if (const char* environment = std::getenv("IMPORTERS_BENCH_DIR"))
            folder = environment;
    if (folder.empty())
        folder = std::filesystem::temp_directory_path().string();
    if (const char* lines = std::getenv("IMPORTERS_BENCH_LINES"))
        g_lines = std::strtoull(lines, nullptr, 10);
    std::string pattern = (std::filesystem::path(folder) / "importers-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        std::perror(pattern.c_str());
        return 1;
    }
    g_folder = pattern;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
