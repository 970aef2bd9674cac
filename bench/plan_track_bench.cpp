// The plan view's track load: the thinning alone, and a whole load of a long QDF track (read,
// projection, geodesic distance, thinning, chunks).
#include "business/project/qdf_data_file.h"
#include "business/time/processing_time_reference.h"
#include "business/views/plan_layer_qdf_track.h"
#include "business/views/plan_sheet.h"
#include "gui/views/plan_data_query.h"
#include "gui/views/plan_line_decimator.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// A wandering track: 1 m steps with a slowly turning heading.
std::vector<std::pair<double, double>> F_track(std::size_t count)
{
    // The fixed seed gives the same sequence on every call, so runs stay comparable and a shorter
    // track is the start of a longer one.
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 0.02);
    std::vector<std::pair<double, double>> points(count);
    double x = 0.0;
    double y = 0.0;
    double heading = 0.0;
    for (auto& point : points)
    {
        heading += noise(random);
        x += std::cos(heading);
        y += std::sin(heading);
        point = {x, y};
    }
    return points;
}

// Times the decimator alone: the track is built before the clock starts. The benchmark's argument
// is the tolerance, and each iteration takes a new decimator so that none inherits state from the
// one before.
void BM_Decimator(benchmark::State& state)
{
    const std::vector<std::pair<double, double>> points = F_track(1000000);
    std::size_t kept = 0;
    for (auto _ : state)
    {
        Algorithm_Positioning::CLine2dDecimator<double, int64_t> decimator;
        decimator.m_tolerance = static_cast<double>(state.range(0));
        // The square is a separate field and must follow the tolerance: 10 goes with 100.
        decimator.m_tolerance2 = decimator.m_tolerance * decimator.m_tolerance;
        kept = 0;
        double x = 0, y = 0, z = 0;
        int64_t key = 0;
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            // The point's index serves as its key. Draining after each point accepts none, one or
            // several outputs per input.
            decimator.F_addPoint(points[i].first, points[i].second, 0.0, static_cast<int64_t>(i));
            while (decimator.F_getPoint(x, y, z, key))
                ++kept;
        }
        // The second drain counts whatever P_finish releases, which kept would otherwise miss.
        decimator.P_finish();
        while (decimator.F_getPoint(x, y, z, key))
            ++kept;
        benchmark::DoNotOptimize(kept);
    }
    state.counters["kept"] = static_cast<double>(kept);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_Decimator)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The track file's folder and path, in a form the signal handler may read.
char g_trackFolder[4096];
char g_trackPath[4096];

// The file goes first because rmdir refuses a folder that is not empty. An empty path means
// nothing to remove, so a second call, or one before the folder exists, does nothing. It keeps to
// unlink, rmdir and plain stores because P_onSignal calls it too.
void P_removeTrack() noexcept
{
    if (g_trackPath[0] != '\0')
        ::unlink(g_trackPath);
    if (g_trackFolder[0] != '\0')
        ::rmdir(g_trackFolder);
    g_trackPath[0] = g_trackFolder[0] = '\0';
}

extern "C" void P_removeTrackAtExit()
{
    P_removeTrack();
}

extern "C" void P_onSignal(int signal)
{
    P_removeTrack();
    // With the default action restored, raising the signal again ends the process by that signal,
    // and its parent sees the real cause.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// One hour at 200 Hz in a new folder of the temporary folder (TMPDIR), written when BM_TrackLoad
// first runs and removed at every end of the program (an interrupt included); empty when it cannot
// be written, error telling why.
const std::string& F_trackFile(std::string& error)
{
    static std::string failure;
    // The static initialiser runs once, so the file is written once however often the library
    // calls BM_TrackLoad. A failure is remembered as well: later calls return the same empty path
    // and message.
    static const std::string path = []
    {
        std::error_code code;
        const std::filesystem::path parent = std::filesystem::temp_directory_path(code);
        if (code)
        {
            failure = "no temporary folder: " + code.message();
            return std::string();
        }
        const std::string pattern = (parent / "plan-bench-XXXXXX").string();
        // The literal's size is 11 with its terminator, so a pattern of up to 4085 characters
        // passes. mkdtemp keeps the length, so this one check covers both copies into the
        // 4096-byte arrays.
        if (pattern.size() + sizeof "/track.qdf" > sizeof g_trackFolder)
        {
            failure = "the temporary folder's path is too long";
            return std::string();
        }
        // Registered before the folder is made, so it never exists without its cleanup.
        std::atexit(P_removeTrackAtExit);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            std::signal(signal, P_onSignal);
        std::memcpy(g_trackFolder, pattern.c_str(), pattern.size() + 1);
        if (!::mkdtemp(g_trackFolder))
        {
            failure = "cannot create a folder in " + parent.string() + ": " + std::strerror(errno);
            g_trackFolder[0] = '\0';
            return std::string();
        }
        const std::string file = std::string(g_trackFolder) + "/track.qdf";
        // Recorded before the file is opened, so that a partly written one is removed too.
        std::memcpy(g_trackPath, file.c_str(), file.size() + 1);
        Storage_Qdf::CQdfFile qdf;
        // A failed open leaves def null, and the && chain below then stops at its first term.
        Storage_Qdf::CQdfPacketDef* def = qdf.F_open(file, 1) ? qdf.F_addPacketDef(7, 1) : nullptr;
        bool written =
            def && def->F_addField("date", "Date", 1, Storage_Qdf::CQdfFieldDef::typeDate, 11) &&
            def->F_addField("latitude", "Latitude", 1, Storage_Qdf::CQdfFieldDef::typeDouble, 1) &&
            def->F_addField("longitude", "Longitude", 1, Storage_Qdf::CQdfFieldDef::typeDouble, 2) &&
            qdf.F_addChannel(1, "POS", "positions", 7);
        Storage_Qdf::_S_qdfHeader header;
        header.P_setCreator("bench", "1.0", "track.qdf");
        written = written && qdf.F_writeHeader(header);
        const std::vector<std::pair<double, double>> points = F_track(720000);
        std::vector<uint8_t> payload(24);
        for (std::size_t i = 0; written && i < points.size(); ++i)
        {
            // A y of 111000 adds 1/20 of a degree, giving a latitude of 45.05.
            const double latitude = 45.0 + points[i].second / 111000.0 / 20.0;
            const double longitude = 3.0 + points[i].first / 78000.0 / 20.0;
            uint64_t bits = 0;
            // The three 8-byte values sit at offsets 0, 8 and 16, in the order the fields were
            // added. At 200 Hz a packet lasts 5 ms, so a step of 50000 makes the date's unit 100
            // ns.
            Storage_Qdf::P_putLe64(payload.data(), static_cast<uint64_t>(i) * 50000);
            std::memcpy(&bits, &latitude, 8);
            Storage_Qdf::P_putLe64(payload.data() + 8, bits);
            std::memcpy(&bits, &longitude, 8);
            Storage_Qdf::P_putLe64(payload.data() + 16, bits);
            written = qdf.F_writePacket(1, payload.data(), 24);
        }
        // F_close stands on the left so that it runs even after a failed write, and its own
        // failure counts too.
        written = qdf.F_close() && written;
        if (!written)
        {
            failure = "cannot write " + file;
            P_removeTrack();
            return std::string();
        }
        return file;
    }();
    error = failure;
    return path;
}

void BM_TrackLoad(benchmark::State& state)
{
    std::string error;
    const std::string& path = F_trackFile(error);
    if (path.empty())
    {
        state.SkipWithError(error.c_str());
        return;
    }
    Business_Processing::CProcessingTimeReference reference;
    Business_Processing::CQdfDataFile dataFile(path, {}, reference);
    Business_Plan::CPlanSheet sheet;
    // These names must match the channel and fields that F_trackFile defines.
    const Business_Plan::CPlanLayerQdfTrack* layer =
        sheet.F_addQdfTrackLayer(&dataFile, "POS", "latitude", "longitude");
    std::size_t points = 0;
    for (auto _ : state)
    {
        // A new cache for each iteration, so that no load profits from the one before.
        Application::CQdfFileCache cache;
        Application_Base_View_Plan::S_planQueryRequest request;
        request.layer = layer;
        request.resolution = 1.0;
        // The window of a view framed on the whole track.
        request.clipSet = true;
        request.clipXmin = request.clipYmin = -1e12;
        request.clipXmax = request.clipYmax = 1e12;
        request.projectReference = Business_Positioning::CSpatialReference(
            "WGS84 / World mercator", 2,
            "+proj=merc +lon_0=0 +k=1 +x_0=0 +y_0=0 +ellps=WGS84 +datum=WGS84 +units=m +no_defs");
        Application_Base_View_Plan::CBaseViewPlanDataQuery query(cache, nullptr, dataFile, request);
        bool canceled = false;
        if (!query.F_load(canceled))
            state.SkipWithError("load failed");
        points = 0;
        // Taking the chunks out is part of the timed work; their counts add up to the points left
        // after thinning.
        while (auto chunk = query.F_popChunk())
            points += chunk->count;
        benchmark::DoNotOptimize(points);
    }
    state.counters["kept"] = static_cast<double>(points);
    // The rate is per packet in the file, not per point kept, so 720000 must equal the count
    // F_trackFile writes.
    state.SetItemsProcessed(state.iterations() * 720000);
}
BENCHMARK(BM_TrackLoad)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
