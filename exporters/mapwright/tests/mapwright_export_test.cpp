// Mapwright's export of QDF files shaped like the engine's results to GIS files, each read back by
// GDAL's own ogrinfo.
#include "exporters/common/tests/fixtures/exporter_test_support.h"
#include "exporters/common/tests/fixtures/result_file_writer.h"
#include "exporters/mapwright/mapwright_worker_thread.h"
#include "platform/file_lock.h"
#include "platform/tests/support/special_outputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <sstream>
#include <tuple>

using namespace Exporters_Test;
using Application_Exporters::E_exportResult;
using Application_Mapwright::_S_mapwrightParameters;
using Application_Mapwright::CMapwrightWorkerThread;
using Storage_Qdf::_S_qdfFieldLayout;

namespace
{

const std::string c_program = MAPWRIGHT_PROGRAM;

Tools_DateTime::CDateTime F_origin()
{
    Tools_DateTime::CDateTime origin;
    origin.P_setDateTime(2021, 1, 15, 9, 30, 15, 5000000);
    return origin;
}

// A program from the PATH; empty when there is none.
std::string F_programOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
    {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

// ogrinfo from the PATH; a missing one fails the test that needs it.
std::string F_ogrinfo()
{
    const std::string found = F_programOnPath("ogrinfo");
    if (found.empty())
        ADD_FAILURE() << "ogrinfo (Debian package gdal-bin) is not installed";
    return found.empty() ? "ogrinfo" : found;
}

// What ogrinfo reads of a file: the feature count and each feature's point, in order, as a GIS reader
// takes it: in the axis order of the layer's reference (a first axis that the reference says is a
// latitude is one), the height of a 3D geometry. Where a format keeps coordinates in fields, they
// are taken: "X", "Y" and "Z" (the spreadsheets), or "Z" alone (a 2D geometry's height); a height
// the file keeps nowhere is NaN.
struct _S_readBack
{
    long long featureCount = -1;
    std::vector<std::array<double, 3>> points;
    std::string text;
};

_S_readBack F_readBack(const std::string& path, const std::vector<std::string>& openOptions = {})
{
    _S_readBack back;
    std::vector<std::string> options;
    for (const std::string& option : openOptions)
        options.insert(options.end(), {"-oo", option});
    std::vector<std::string> summary{F_ogrinfo(), "-ro", "-al", "-so"};
    summary.insert(summary.end(), options.begin(), options.end());
    summary.push_back(path);
    std::smatch match;
    const _S_childRun counted = F_runChild(summary);
    if (std::regex_search(counted.output, match, std::regex("Feature Count: ([0-9]+)")))
        back.featureCount = std::stoll(match[1]);
    // The first data axis is the reference's first, and that one points north.
    const std::size_t north = counted.output.find("\",north,");
    const bool latitudeFirst =
        counted.output.find("Data axis to CRS axis mapping: 1,") != std::string::npos &&
        north != std::string::npos && north < counted.output.find("\",east,");
    std::vector<std::string> all{F_ogrinfo(), "-ro", "-al", "-q"};
    all.insert(all.end(), options.begin(), options.end());
    all.push_back(path);
    back.text = F_runChild(all).output;
    const std::regex point("POINT (Z )?\\(([-0-9.e+]+) ([-0-9.e+]+)( ([-0-9.e+]+))?\\)");
    const auto field = [](const std::string& block, const char* name)
    {
        std::smatch found;
        return std::regex_search(
                   block, found,
                   std::regex(std::string("\\n  ") + name + " \\((Real|String)\\) = ([-0-9.e+]+)"))
                   ? std::stod(found[2])
                   : std::nan("");
    };
    std::size_t start = back.text.find("OGRFeature(");
    while (start != std::string::npos)
    {
        const std::size_t next = back.text.find("OGRFeature(", start + 1);
        const std::string block = back.text.substr(start, next - start);
        std::array<double, 3> read{field(block, "X"), field(block, "Y"), std::nan("")};
        if (std::regex_search(block, match, point))
        {
            read = {std::stod(match[2]), std::stod(match[3]),
                    match[5].matched ? std::stod(match[5]) : std::nan("")};
            if (latitudeFirst)
                std::swap(read[0], read[1]);
        }
        if (std::isnan(read[2]))
            read[2] = field(block, "Z");
        back.points.push_back(read);
        start = next;
    }
    return back;
}

// The largest differences of the points read from the trajectory's: in plan (metres), in height
// (metres) and in either angle (degrees).
struct _S_differences
{
    double plan = 0.0;
    double height = 0.0;
    double degrees = 0.0;
};

_S_differences F_largestDifferences(const std::vector<std::array<double, 3>>& read,
                                    const std::vector<std::array<double, 3>>& truth)
{
    double plan = 0.0;
    double height = 0.0;
    double degrees = 0.0;
    for (std::size_t i = 0; i < std::min(read.size(), truth.size()); ++i)
    {
        const double north = (read[i][1] - truth[i][1]) * 111195.0;
        const double east = std::remainder(read[i][0] - truth[i][0], 360.0) * 111195.0 *
                            std::cos(truth[i][1] * 3.14159265358979 / 180.0);
        plan = std::max(plan, std::hypot(north, east));
        height = std::isnan(read[i][2]) ? INFINITY : std::max(height, std::fabs(read[i][2] - truth[i][2]));
        degrees = std::max({degrees, std::fabs(read[i][1] - truth[i][1]),
                            std::fabs(std::remainder(read[i][0] - truth[i][0], 360.0))});
    }
    return {plan, height, degrees};
}

// Runs the command with the folder on a full disk: a tmpfs of 1 MiB mounted over the folder in a
// mount namespace of the child's own where the system lets the test mount one, else a file-size
// limit of 1 MiB for the child (SIGXFSZ ignored, so that a write past it fails with EFBIG). An
// earlier output of the name given is put in the folder first. After the command the script
// prints "--- files", the folder's entries, "--- earlier" and the earlier output's content.
struct _S_fullDiskRun
{
    _S_childRun run;
    bool tmpfs = false;
};

_S_fullDiskRun F_runOnFullDisk(const std::string& folder, const std::string& earlier,
                               const std::vector<std::string>& command)
{
    static const char* const c_script = R"sh(mode=$1; folder=$2; earlier=$3; shift 3
if [ "$mode" = tmpfs ]; then mount -t tmpfs -o size=1m tmpfs "$folder" || exit 99
else trap '' XFSZ; ulimit -f 2048 || exit 99; fi
printf earlier > "$folder/$earlier"
"$@"; code=$?
echo "--- files"; ls -A "$folder"; echo "--- earlier"; cat "$folder/$earlier"; echo
exit $code)sh";
    const std::string unshare = F_programOnPath("unshare");
    static const bool canMount =
        !unshare.empty() && F_runChild({unshare, "--mount", "--propagation", "private", "/bin/sh", "-c",
                                        "mount -t tmpfs -o size=1m tmpfs \"$0\"", folder})
                                    .exitCode == 0;
    _S_fullDiskRun result;
    result.tmpfs = canMount;
    std::vector<std::string> arguments;
    if (canMount)
        arguments = {unshare, "--mount", "--propagation", "private"};
    arguments.insert(arguments.end(),
                     {"/bin/sh", "-c", c_script, "sh", canMount ? "tmpfs" : "limit", folder, earlier});
    arguments.insert(arguments.end(), command.begin(), command.end());
    result.run = F_runChild(arguments);
    return result;
}

class MapwrightExportTest : public ::testing::Test
{
  protected:
    MapwrightExportTest() : m_folder("mapwright") {}

    E_exportResult F_export(_S_mapwrightParameters parameters,
                            std::function<void(const std::string& folder)> writtenHook = {})
    {
        if (parameters.inputPath.empty())
            parameters.inputPath = m_folder.F_path("result.qdf");
        if (parameters.channel.empty())
            parameters.channel = F_navigationChannel("demo");
        if (parameters.format.empty())
            parameters.format = "GeoJSON";
        if (parameters.outputPath.empty())
            parameters.outputPath = m_folder.F_path("track.geojson");
        m_notifier = std::make_unique<CRecordingNotifier>();
        CMapwrightWorkerThread worker(*m_notifier);
        worker.P_setSettingsPath(m_folder.F_path("Mapwright.conf.xml"));
        worker.P_setParameters(parameters);
        worker.P_setWrittenHook(std::move(writtenHook));
        EXPECT_TRUE(F_runToEnd(worker));
        return worker.F_getResult();
    }
    std::size_t F_countOf(const std::string& text) const
    {
        std::size_t count = 0;
        for (const std::string& message : m_notifier->F_messages())
            count += message == text;
        return count;
    }
    void P_writeChannel(std::span<const _S_qdfFieldLayout> layout,
                        const std::vector<std::vector<double>>& rows)
    {
        CResultFileWriter writer(m_folder.F_path("result.qdf"));
        ASSERT_TRUE(writer.F_declare(201, 1, layout));
        ASSERT_EQ(writer.F_addChannel("NAV", 201), 0);
        for (const auto& row : rows)
            ASSERT_TRUE(writer.F_writeValues(0, row));
    }

    CScratchFolder m_folder;
    std::unique_ptr<CRecordingNotifier> m_notifier;
};

constexpr std::uint8_t D = Storage_Qdf::CQdfFieldDef::typeDate;
constexpr std::uint8_t F = Storage_Qdf::CQdfFieldDef::typeFloat;
constexpr std::uint8_t R = Storage_Qdf::CQdfFieldDef::typeDouble;

// Every format the GUI offers and the others the program is known for, through the program itself on
// three trajectories (the demo at sea, an aircraft at 78 degrees north, 9 km up, a line across 180
// degrees), each read back by GDAL's ogrinfo as a GIS reader reads it: every point within 1 mm of the
// trajectory in plan and in height, whatever the output's name. DGN and PCIDSK, which cannot hold
// them, are refused with the reason and write nothing.
TEST_F(MapwrightExportTest, EveryFormatKeepsTheTrajectoryToAMillimetreOrIsRefused)
{
    std::vector<std::array<double, 3>> demo;
    for (const _S_trajectoryPoint& point : F_demoTrajectory(200))
        demo.push_back({point.longitude, point.latitude, point.ellipsoidHeight});
    ASSERT_TRUE(F_writeSmoothedResult(m_folder.F_path("demo.qdf"), F_demoTrajectory(200), F_origin()));
    const _S_qdfFieldLayout layout[] = {
        {"date", D, 1, 0, "d"},
        {"lat", R, 1, Storage_Qdf::natureLatitude, "d"},
        {"lon", R, 1, Storage_Qdf::natureLongitude, "d"},
        {"alt", R, 1, Storage_Qdf::natureAltitude, "d"},
    };
    std::vector<std::vector<double>> rows;
    std::vector<std::array<double, 3>> flight;
    for (int i = 0; i < 150; ++i)
    {
        flight.push_back({15.61234567891 + 0.00213456789 * i, 78.21234567891 + 0.00098765432 * i,
                          9123.4567891 - 3.21987654 * i});
        rows.push_back({i * 1e7, flight.back()[1], flight.back()[0], flight.back()[2]});
    }
    P_writeChannel(layout, rows);
    // A survey line across 180 degrees of longitude, 3 m apart, at 65 degrees south.
    std::vector<std::array<double, 3>> line;
    {
        CResultFileWriter writer(m_folder.F_path("antimeridian.qdf"));
        ASSERT_TRUE(writer.F_declare(201, 1, layout));
        ASSERT_EQ(writer.F_addChannel("NAV", 201), 0);
        for (int i = 0; i < 100; ++i)
        {
            const double longitude = 179.99631234567 + 0.0000637654321 * i;
            line.push_back({longitude > 180 ? longitude - 360 : longitude, -65.12345678912 + 1e-7 * i,
                            12.3456 + 0.01 * i});
            ASSERT_TRUE(writer.F_writeValues(0, {i * 1e7, line.back()[1], longitude, line.back()[2]}));
        }
    }
    std::filesystem::create_directories(m_folder.F_path("a.zip"));
    const struct
    {
        const char* format;
        const char* file;
        std::vector<std::string> openOptions;
    } formats[] = {
        {"ESRI Shapefile", "track.shp", {}},
        {"DXF", "track.dxf", {}},
        {"GeoJSON", "track.geojson", {}},
        {"Geoconcept", "track.gxt", {}},
        {"GML", "track.gml", {}},
        {"GMT", "track.gmt", {}},
        {"KML", "track.kml", {}},
        {"MapInfo File", "track.tab", {}},
        {"CSV", "track.csv", {"X_POSSIBLE_NAMES=X", "Y_POSSIBLE_NAMES=Y", "Z_POSSIBLE_NAMES=Z"}},
        {"ODS", "track.ods", {}},
        {"XLSX", "track.xlsx", {}},
        {"OGR_GMT", "track2.gmt", {}},
        // FIDs from 1 only; a library that writes the file by its name.
        {"OpenFileGDB", "track.gdb", {}},
        {"netCDF", "track.nc", {}},
        // Names that GDAL would parse for archives.
        {"ODS", "ODS.ods", {}},
        {"XLSX", "XLSX.xlsx", {}},
        {"XLSX", "xlsx-export.xlsx", {}},
        {"ODS", "a.zip/track.zip.ods", {}},
    };
    for (const auto& [input, channel, truth] :
         {std::tuple{"demo.qdf", "demo-nav", &demo}, std::tuple{"result.qdf", "NAV", &flight},
          std::tuple{"antimeridian.qdf", "NAV", &line}})
        for (const auto& format : formats)
        {
            SCOPED_TRACE(std::string(format.format) + " " + input);
            const std::string output = m_folder.F_path(format.file);
            // A data set that is a folder (FileGDB's) is not replaced: the earlier one goes first.
            if (std::filesystem::path(output).extension() == ".gdb")
                std::filesystem::remove_all(output);
            const _S_childRun run = F_runChild(
                {c_program, "/remote", "/c", channel, "/f", format.format, m_folder.F_path(input), output});
            EXPECT_EQ(run.exitCode, 0) << run.output;
            const _S_readBack back = F_readBack(output, format.openOptions);
            EXPECT_EQ(back.featureCount, static_cast<long long>(truth->size())) << back.text.substr(0, 2000);
            ASSERT_EQ(back.points.size(), truth->size()) << back.text.substr(0, 2000);
            const auto [plan, height, degrees] = F_largestDifferences(back.points, *truth);
            EXPECT_LE(plan, 1e-3);
            EXPECT_LE(height, 1e-3);
            EXPECT_LE(degrees, 1e-8);
            std::printf("%-16s %-16s largest difference: plan %.2e m (%.1e deg), height %.2e m\n",
                        format.format, input, plan, degrees, height);
            // The attributes as each format keeps them.
            if (std::string(format.format) == "ESRI Shapefile" && truth == &demo)
            {
                EXPECT_NE(back.text.find("DateTime (String) = 2021-01-15T09:30:15.500"), std::string::npos);
                EXPECT_NE(back.text.find("DateTime (String) = 2021-01-15T09:30:35.400"), std::string::npos);
                EXPECT_NE(back.text.find("StdDevX (Real) = 0.0500000"), std::string::npos);
                EXPECT_NE(back.text.find("CovXY (Real) = 0.00039999"), std::string::npos);
            }
            // FileGDB's FIDs count from 1, as it gives them to ogr2ogr's features.
            if (std::string(format.format) == "OpenFileGDB")
            {
                EXPECT_NE(back.text.find("OGRFeature(Points):1\n  Id (Integer) = 0\n"), std::string::npos)
                    << back.text.substr(0, 500);
            }
            if (std::string(format.format) == "MapInfo File" || std::string(format.format) == "ODS")
            {
                EXPECT_NE(back.text.find("Id (Integer) = 0"), std::string::npos) << "the points count from 0";
                EXPECT_NE(back.text.find("Id (Integer) = " + std::to_string(truth->size() - 1)),
                          std::string::npos);
            }
            if (std::string(format.format) == "GeoJSON" && truth == &demo)
            {
                const std::string text = F_readFile(output);
                EXPECT_NE(text.find("\"DateTime\": \"2021-01-15T09:30:15.500\""), std::string::npos);
                EXPECT_NE(text.find("\"DateTime\": \"2021-01-15T09:30:35.400\""), std::string::npos);
                EXPECT_NE(text.find("\"StdDevZ\": 0.1"), std::string::npos);
            }
        }
    for (const auto& [format, file, reason] :
         {std::tuple{"DGN", "track.dgn",
                     "DGN keeps coordinates as 32-bit integers on one scale for the three axes"},
          std::tuple{
              "PCIDSK", "track.pix",
              "GDAL's PCIDSK layers keep longitude before latitude but declare the reference in its "
              "authority's order, latitude first, so every reader that applies the reference swaps the "
              "axes."}})
    {
        const _S_childRun refused = F_runChild({c_program, "/remote", "/c", "demo-nav", "/f", format,
                                                m_folder.F_path("demo.qdf"), m_folder.F_path(file)});
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_NE(refused.output.find(std::string("message error \"the format ") + format +
                                      " cannot be written: " + reason),
                  std::string::npos)
            << refused.output;
        EXPECT_FALSE(std::filesystem::exists(m_folder.F_path(file)));
    }
    // A layer that declares latitude first over longitude-first points, as GDAL's PDS4 writes them,
    // fails its reading back: a GIS reader that applies the reference finds every point far away.
    const _S_childRun swapped = F_runChild({c_program, "/remote", "/c", "demo-nav", "/f", "PDS4",
                                            m_folder.F_path("demo.qdf"), m_folder.F_path("track.xml")});
    if (swapped.output.find("failed to load the output driver") == std::string::npos)
    {
        EXPECT_EQ(swapped.exitCode, 2);
        std::smatch plan;
        ASSERT_TRUE(std::regex_search(
            swapped.output, plan,
            std::regex("the format PDS4 does not keep the trajectory: of 200 points "
                       "written, 200 read back, which differ by up to ([0-9.]+) m in plan")))
            << swapped.output;
        EXPECT_GT(std::stod(plan[1]), 1e6);
        EXPECT_FALSE(std::filesystem::exists(m_folder.F_path("track.xml")));
    }
    // Nothing is left beside the outputs.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.F_folder()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

// Every vector format of the installed GDAL that the command line accepts: written and proved by its
// reading back, or refused with a reason and the earlier output kept.
TEST_F(MapwrightExportTest, EveryVectorFormatOfGdalIsWrittenOrRefused)
{
    ASSERT_TRUE(F_writeSmoothedResult(m_folder.F_path("result.qdf"), F_demoTrajectory(50), F_origin()));
    const _S_childRun formats = F_runChild({F_ogrinfo(), "--formats"});
    const std::regex writer("\\n  (.+) -(raster,)?vector[^(]*\\(rw\\+");
    int written = 0;
    int refused = 0;
    for (auto it = std::sregex_iterator(formats.output.begin(), formats.output.end(), writer);
         it != std::sregex_iterator(); ++it)
    {
        const std::string format = (*it)[1];
        SCOPED_TRACE(format);
        const std::string output = m_folder.F_path("all/out." + std::to_string(written + refused));
        std::filesystem::create_directories(m_folder.F_path("all"));
        std::ofstream(output) << "earlier";
        const _S_childRun run = F_runChild(
            {c_program, "/remote", "/c", "demo-nav", "/f", format, m_folder.F_path("result.qdf"), output});
        if (run.exitCode == 0)
        {
            ++written;
            EXPECT_NE(F_readFile(output), "earlier") << run.output;
            continue;
        }
        ++refused;
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_EQ(run.output.rfind("message error \"", 0), 0u) << run.output;
        EXPECT_EQ(F_readFile(output), "earlier") << run.output;
    }
    std::printf("%d formats written and read back within 1 mm, %d refused\n", written, refused);
    EXPECT_GE(written, 8);
}

// A format that GDAL refuses to write such a layer in: GDAL's own reason, then the program's message;
// the earlier output stays.
TEST_F(MapwrightExportTest, ARefusalOfGdalGivesItsReason)
{
    ASSERT_TRUE(F_writeSmoothedResult(m_folder.F_path("result.qdf"), F_demoTrajectory(50), F_origin()));
    for (const auto& [format, file, reason] :
         {std::tuple{"S57", "track.000", "message error \"CreateLayer() not supported by this dataset.\""},
          std::tuple{"WAsP", "track.map", "message error \"unsupported geometry type 3D Point.\""},
          std::tuple{
              "Selafin", "track.slf",
              "message error \"Selafin format can only handle Point layers whereas input is 3D Point.\""},
          std::tuple{"Interlis 2", "track.xtf", ": Model file not specified.\""}})
    {
        SCOPED_TRACE(format);
        const std::string output = m_folder.F_path(file);
        std::ofstream(output) << "earlier";
        const _S_childRun run = F_runChild(
            {c_program, "/remote", "/c", "demo-nav", "/f", format, m_folder.F_path("result.qdf"), output});
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(reason), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("unknown error"), std::string::npos) << run.output;
        EXPECT_EQ(F_readFile(output), "earlier");
    }
}

TEST_F(MapwrightExportTest, PositionsAreTakenAsTheirNaturesSay)
{
    const _S_qdfFieldLayout layout[] = {
        {"date", D, 1, 0, "d"},
        {"lat", R, 1, Storage_Qdf::natureLatitude, "d"},
        {"lon", R, 1, Storage_Qdf::natureLongitude, "d"},
        {"depth", F, 1, Storage_Qdf::natureImmersion, "d"},
    };
    P_writeChannel(layout,
                   {{0, 43, 190, 12.5}, {1e7, 95, 5, 1}, {2e7, -43, -5, 2}, {3e7, 43, 5, std::nan("")}});
    _S_mapwrightParameters parameters;
    parameters.channel = "NAV";
    // Points left out make the run incomplete (exit code 4); the others are written.
    ASSERT_EQ(F_export(parameters), E_exportResult::incomplete);
    EXPECT_EQ(F_countOf("1 position standard deviation field are missing."), 1u);
    EXPECT_EQ(F_countOf("1 position cross variance field are missing."), 1u);
    EXPECT_EQ(
        F_countOf("0 no valid UTC data has been found in the first 200 packets of the input file. Time field "
                  "will be empty."),
        1u);
    EXPECT_EQ(F_countOf("1 2 point(s) with a latitude beyond 90 degrees or a value that is not a number were "
                        "skipped, the first at file time 1.000 s."),
              1u);
    const _S_readBack back = F_readBack(m_folder.F_path("track.geojson"));
    ASSERT_EQ(back.points.size(), 2u);
    EXPECT_EQ(back.points[0], (std::array<double, 3>{-170, 43, -12.5}));
    EXPECT_EQ(back.points[1], (std::array<double, 3>{-5, -43, -2}));
    EXPECT_EQ(back.text.find("StdDevX"), std::string::npos);
    EXPECT_NE(F_readFile(m_folder.F_path("track.geojson")).find("\"DateTime\": \"\""), std::string::npos);
}

TEST_F(MapwrightExportTest, AChannelWithoutAltitudeGivesPointsAtZero)
{
    const _S_qdfFieldLayout layout[] = {
        {"date", D, 1, 0, "d"},
        {"name", Storage_Qdf::CQdfFieldDef::typeChar, 4, 0, "d"},
        {"lat", R, 1, Storage_Qdf::natureLatitude, "d"},
        {"lon", R, 1, Storage_Qdf::natureLongitude, "d"},
        {"lat2", R, 1, Storage_Qdf::natureLatitude, "d"},
        {"lon2", R, 1, Storage_Qdf::natureLongitude, "d"},
    };
    P_writeChannel(layout, {{0, 0, 43, 5, 44, 6}});
    _S_mapwrightParameters parameters;
    parameters.channel = "NAV";
    parameters.utcOrigin = F_origin();
    ASSERT_EQ(F_export(parameters), E_exportResult::succeeded);
    EXPECT_EQ(F_countOf("1 no altitude or depth field found, positioning will be only available in 2D."), 1u);
    EXPECT_EQ(F_readBack(m_folder.F_path("track.geojson")).points,
              (std::vector<std::array<double, 3>>{{5, 43, 0}}));

    // The latitude named on the command line.
    parameters.latitudeField = "lat2";
    ASSERT_EQ(F_export(parameters), E_exportResult::succeeded);
    EXPECT_EQ(F_readBack(m_folder.F_path("track.geojson")).points,
              (std::vector<std::array<double, 3>>{{6, 44, 0}}));
    parameters.latitudeField = "lon";
    EXPECT_EQ(F_export(parameters), E_exportResult::failed);
    EXPECT_EQ(F_countOf("2 the field lon cannot be used to extract positioning data."), 1u);
    parameters.latitudeField = "none";
    EXPECT_EQ(F_export(parameters), E_exportResult::failed);
    EXPECT_EQ(F_countOf("2 cannot find the field none in the channel."), 1u);
}

TEST_F(MapwrightExportTest, RefusedExportsLeaveEarlierFilesAsTheyWere)
{
    ASSERT_TRUE(F_writeSmoothedResult(m_folder.F_path("result.qdf"), F_demoTrajectory(300), F_origin()));
    const std::string before = F_readFile(m_folder.F_path("result.qdf"));

    _S_mapwrightParameters parameters;
    parameters.format = "No Such Driver";
    EXPECT_EQ(F_export(parameters), E_exportResult::failed);
    EXPECT_EQ(F_countOf("2 failed to load the output driver No Such Driver: GDAL has no driver of that name "
                        "that writes vector files."),
              1u);

    // An input that cannot be opened: the system's reason.
    parameters.inputPath = m_folder.F_path("missing.qdf");
    EXPECT_EQ(F_export(parameters), E_exportResult::failed);
    EXPECT_EQ(
        F_countOf("2 failed to open input file " + parameters.inputPath + ": No such file or directory."),
        1u);
    parameters.inputPath.clear();

    // The input under its own name, or as the stem of a shapefile's parts.
    parameters.format = "GeoJSON";
    parameters.outputPath = m_folder.F_path("result.qdf");
    EXPECT_EQ(F_export(parameters), E_exportResult::failed);
    EXPECT_EQ(F_countOf("2 the output file " + parameters.outputPath + " is the input file " +
                        m_folder.F_path("result.qdf") + ", it is not replaced."),
              1u);
    std::filesystem::create_hard_link(m_folder.F_path("result.qdf"), m_folder.F_path("track.dbf"));
    parameters.format = "ESRI Shapefile";
    parameters.outputPath = m_folder.F_path("track.shp");
    EXPECT_EQ(F_export(parameters), E_exportResult::failed);
    EXPECT_EQ(F_countOf("2 the output file " + m_folder.F_path("track.dbf") + " is the input file " +
                        m_folder.F_path("result.qdf") + ", it is not replaced."),
              1u);
    std::filesystem::remove(m_folder.F_path("track.dbf"));
    EXPECT_EQ(F_readFile(m_folder.F_path("result.qdf")), before);
    EXPECT_FALSE(std::filesystem::exists(m_folder.F_path("track.shp")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.F_folder()), {}), 1);
}

// Damaged or cut inputs: the points the file still holds are exported, none with a wrong date, and
// what was lost is said, file, bytes and reason; the export ends incomplete (exit code 4).
TEST_F(MapwrightExportTest, DamagedInputsAreExportedAsFarAsSoundAndTheLossesSaid)
{
    std::ofstream(m_folder.F_path("track.geojson")) << "earlier";
    for (const _S_damagedResult& damaged : F_writeDamagedResults(m_folder.F_folder().string(), F_origin()))
    {
        SCOPED_TRACE(damaged.name);
        _S_mapwrightParameters parameters;
        parameters.inputPath = damaged.path;
        EXPECT_EQ(F_export(parameters), E_exportResult::incomplete);
        std::vector<std::string> warnings;
        for (const std::string& message : m_notifier->F_messages())
            if (message.rfind("1 the input file ", 0) == 0)
                warnings.push_back(message.substr(2));
        EXPECT_EQ(warnings, damaged.warnings);
        EXPECT_EQ(F_pointsDatedIn(F_readFile(m_folder.F_path("track.geojson"))), damaged.kept);
    }
}

// The first UTC packet damaged (an hour of 25), the next one 30 s on, beyond the 200 packets the search
// walks: every point dated as in the sound file, from the packets after it, and the export incomplete.
TEST_F(MapwrightExportTest, AFirstUtcPacketDamagedIsPassedOverForTheNextOnes)
{
    const std::vector<_S_trajectoryPoint> points = F_demoTrajectory(1200);
    ASSERT_TRUE(F_writeSmoothedResult(m_folder.F_path("result.qdf"), points, F_origin(), "demo",
                                      {300, [](std::size_t k, _S_utcPacketFields& f)
                                       {
                                           if (k == 0)
                                               f.hour = 25;
                                       }}));
    EXPECT_EQ(F_export({}), E_exportResult::incomplete);
    std::vector<std::size_t> all(points.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    EXPECT_EQ(F_pointsDatedIn(F_readFile(m_folder.F_path("track.geojson"))), all);
    EXPECT_EQ(
        F_countOf("1 the input file " + m_folder.F_path("result.qdf") +
                  " holds 1 record of its channel UTC, from 0.000 s to 0.000 s, whose UTC date and time no "
                  "clock gives (damaged values in sound packets): they are passed over, and the next UTC "
                  "packet gives the file's UTC origin."),
        1u);
}

TEST_F(MapwrightExportTest, WindowAndDecimationChooseThePoints)
{
    ASSERT_TRUE(F_writeSmoothedResult(m_folder.F_path("result.qdf"), F_demoTrajectory(100), F_origin()));
    // A window that ends before it begins is refused, naming both bounds.
    const _S_childRun empty =
        F_runChild({c_program, "/remote", "/c", "demo-nav", "/f", "GeoJSON", "/dec", "10", "/from", "1",
                    "/to", "-1", m_folder.F_path("result.qdf"), m_folder.F_path("w.geojson")});
    EXPECT_EQ(empty.exitCode, 255);
    EXPECT_EQ(empty.error,
              "command line syntax is not valid.\n/from is after /to: the window holds no time\n");
    EXPECT_FALSE(std::filesystem::exists(m_folder.F_path("w.geojson")));
    // A window that holds no point writes nothing: the earlier output stays, the warnings say why,
    // and the run ends with 4.
    for (const auto& [bound, value, why] :
         {std::tuple{"/to", "-5", "the value of the /to argument is lower than the timestamp of the first"},
          std::tuple{"/from", "1e6",
                     "the value of the /from argument is greater than the timestamp of the last"}})
    {
        SCOPED_TRACE(bound);
        std::ofstream(m_folder.F_path("w.geojson")) << "earlier";
        const _S_childRun run =
            F_runChild({c_program, "/remote", "/c", "demo-nav", "/f", "GeoJSON", "/dec", "10", bound, value,
                        m_folder.F_path("result.qdf"), m_folder.F_path("w.geojson")});
        EXPECT_EQ(run.exitCode, 4);
        EXPECT_NE(run.output.find(std::string("message warning \"") + why), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("message warning \"no point of the channel lies in the window of /from and "
                                  "/to: nothing is written, the output file " +
                                  m_folder.F_path("w.geojson") + " is kept as it was.\""),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(F_readFile(m_folder.F_path("w.geojson")), "earlier");
    }

    const _S_childRun ten = F_runChild({c_program, "/remote", "/c", "demo-nav", "/f", "GeoJSON", "/dec", "10",
                                        m_folder.F_path("result.qdf"), m_folder.F_path("w.geojson")});
    EXPECT_EQ(ten.exitCode, 0);
    EXPECT_EQ(F_readBack(m_folder.F_path("w.geojson")).featureCount, 10);

    const _S_childRun bad =
        F_runChild({c_program, "/c", "demo-nav", "/f", "GeoJSON", "/dec", "-3", "in", "out"});
    EXPECT_EQ(bad.exitCode, 255);
    // The bad count, then the paths that it leaves one too many.
    EXPECT_EQ(bad.error,
              "command line syntax is not valid.\n/dec: a count from 1 expected, not '-3'\n"
              "command line syntax is not valid.\nan input and an output expected, 4 given: '/dec', "
              "'-3', 'in', 'out'\n");
    const _S_childRun noFormat = F_runChild({c_program, "/c", "demo-nav", "in", "out"});
    EXPECT_EQ(noFormat.exitCode, 255);
    EXPECT_EQ(noFormat.output.rfind("Usage : Mapwright [/version] [/remote] [/autostart {on|off}]\n", 0), 0u);
}

// A channel that gives no point to write, with no window given (a result that holds its UTC packet
// alone, one cut inside its first navigation packet, one whose every point is damaged), writes
// nothing: the shapefile's earlier parts stay, a warning says why, the run ends with 4. A run on an
// output that another run writes is refused and leaves the parts as they were.
TEST_F(MapwrightExportTest, NoPointToWriteOrAnOutputInUseKeepsTheEarlierFiles)
{
    ASSERT_TRUE(F_writeSmoothedResult(m_folder.F_path("result.qdf"), F_demoTrajectory(100), F_origin()));
    ASSERT_TRUE(F_writeSmoothedResult(m_folder.F_path("utc-only.qdf"), {}, F_origin()));
    std::ofstream(m_folder.F_path("cut.qdf"), std::ios::binary)
        << F_readFile(m_folder.F_path("result.qdf"))
               .substr(0, F_readFile(m_folder.F_path("utc-only.qdf")).size() + 40);
    std::vector<_S_trajectoryPoint> damaged = F_demoTrajectory(10);
    for (_S_trajectoryPoint& point : damaged)
        point.latitude = std::nan("");
    ASSERT_TRUE(F_writeSmoothedResult(m_folder.F_path("damaged.qdf"), damaged, F_origin()));
    const std::string output = m_folder.F_path("track.shp");
    const auto run = [&](const char* input)
    {
        for (const char* part : {"track.shp", "track.shx", "track.dbf"})
            std::ofstream(m_folder.F_path(part)) << "earlier " << part;
        return F_runChild(
            {c_program, "/remote", "/c", "demo-nav", "/f", "ESRI Shapefile", m_folder.F_path(input), output});
    };
    const auto expectEarlier = [&]
    {
        for (const char* part : {"track.shp", "track.shx", "track.dbf"})
            EXPECT_EQ(F_readFile(m_folder.F_path(part)), std::string("earlier ") + part);
        EXPECT_FALSE(std::filesystem::exists(m_folder.F_path("track.prj")));
    };
    for (const char* input : {"utc-only.qdf", "cut.qdf", "damaged.qdf"})
    {
        SCOPED_TRACE(input);
        const _S_childRun none = run(input);
        EXPECT_EQ(none.exitCode, 4);
        EXPECT_NE(
            none.output.find("message warning \"the channel demo-nav holds no point to export: nothing is "
                             "written, the output file " +
                             output + " is kept as it was.\""),
            std::string::npos)
            << none.output;
        expectEarlier();
    }
    Platform::CFileLock other;
    std::string error;
    ASSERT_EQ(other.F_acquire(m_folder.F_path(".track.shp.lock"), error),
              Platform::CFileLock::E_result::acquired);
    const _S_childRun busy = run("result.qdf");
    EXPECT_EQ(busy.exitCode, 2);
    EXPECT_NE(busy.output.find("message error \"the output file " + output +
                               " is being written by another run (process " + std::to_string(::getpid()) +
                               "): it is not replaced.\""),
              std::string::npos)
        << busy.output;
    expectEarlier();
}

// A device or a FIFO is written as it stands, a link through to its file; a link that leads nowhere
// is refused with the reason, and so is a data set of several files for a device. None is replaced.
TEST_F(MapwrightExportTest, DevicesPipesAndLinksAreWrittenNeverReplaced)
{
    ASSERT_TRUE(F_writeSmoothedResult(m_folder.F_path("result.qdf"), F_demoTrajectory(100), F_origin()));
    const std::string input = m_folder.F_path("result.qdf");
    Platform_Test::P_checkSpecialOutputs(
        m_folder.F_path("out"),
        [&](const std::string& path)
        {
            const _S_childRun run =
                F_runChild({c_program, "/remote", "/c", "demo-nav", "/f", "GeoJSON", input, path});
            return Platform_Test::_S_specialRun{run.exitCode, run.output};
        },
        [](const std::string& path) { return "failed to create the output file " + path + ": "; },
        [](const std::string& written)
        { EXPECT_EQ(F_pointsDatedIn(written).size(), 100u) << written.substr(0, 500); });
    const _S_childRun parts =
        F_runChild({c_program, "/remote", "/c", "demo-nav", "/f", "ESRI Shapefile", input, "/dev/null"});
    EXPECT_EQ(parts.exitCode, 2);
    EXPECT_NE(
        parts.output.find("failed to write the output file /dev/null: a device or a pipe takes one file, "
                          "and the output is a folder of files"),
        std::string::npos)
        << parts.output;
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    // A data set for a device is written in the temporary folder: the next such run removes what a
    // killed one left there.
    const std::string temporary = m_folder.F_path("tmp");
    const std::string left = temporary + "/.null.partial-123456-abcdef";
    std::filesystem::create_directories(left);
    std::ofstream(left + "/null") << "left";
    const _S_childRun next = F_runChild({"/usr/bin/env", "TMPDIR=" + temporary, c_program, "/remote", "/c",
                                         "demo-nav", "/f", "GeoJSON", input, "/dev/null"});
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_NE(next.output.find("1 temporary files left by interrupted runs were removed, 4 bytes freed."),
              std::string::npos)
        << next.output;
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
}

// On a full disk every format's export fails with the system's reason and leaves the earlier output
// as it was, nothing beside it: the formats whose writers do not check their writes included.
TEST_F(MapwrightExportTest, AFullDiskFailsTheExportAndKeepsTheEarlierOutput)
{
    // About 5 MB of GeoJSON, well beyond the 1 MiB of the disk.
    ASSERT_TRUE(F_writeSmoothedResult(m_folder.F_path("result.qdf"), F_demoTrajectory(20000), F_origin()));
    const std::string disk = m_folder.F_path("disk");
    const struct
    {
        const char* format;
        const char* file;
    } formats[] = {
        {"GeoJSON", "track.geojson"},
        {"KML", "track.kml"},
        {"GML", "track.gml"},
        {"ESRI Shapefile", "track.shp"},
    };
    for (const auto& format : formats)
    {
        SCOPED_TRACE(format.format);
        std::filesystem::remove_all(disk);
        std::filesystem::create_directory(disk);
        const std::string output = disk + "/" + format.file;
        const _S_fullDiskRun full = F_runOnFullDisk(disk, format.file,
                                                    {c_program, "/remote", "/c", "demo-nav", "/f",
                                                     format.format, m_folder.F_path("result.qdf"), output});
        const std::string reason = full.tmpfs ? "No space left on device" : "File too large";
        EXPECT_EQ(full.run.exitCode, 2) << full.run.output << full.run.error;
        // GDAL's shapefile writer reports its own failures (a write, or a seek past the limit); the
        // other writers' are caught under them.
        if (std::string(format.format) == "ESRI Shapefile")
            EXPECT_NE(full.run.output.find("message error \"failed to "), std::string::npos)
                << full.run.output;
        else
            EXPECT_NE(full.run.output.find("message error \"failed to write the output file " + output +
                                           ": " + reason + ".\""),
                      std::string::npos)
                << full.run.output;
        EXPECT_NE(full.run.output.find("the export did not complete: the output file " + output +
                                       " was not written."),
                  std::string::npos)
            << full.run.output;
        EXPECT_NE(full.run.output.find(std::string("--- files\n") + format.file + "\n--- earlier\nearlier\n"),
                  std::string::npos)
            << full.run.output;
    }
}

// A data set that GDAL reads back short of what was written, however the write was spoilt (its tail
// lost, a block of it never written, a byte flipped): a verdict that names the format, never a crash;
// the earlier output stays and nothing is left beside it.
TEST_F(MapwrightExportTest, ASpoiltWriteEndsInAVerdictAndKeepsTheEarlierOutput)
{
    ASSERT_TRUE(F_writeSmoothedResult(m_folder.F_path("result.qdf"), F_demoTrajectory(300), F_origin()));
    enum class E_spoil
    {
        tailLost,
        blockDropped,
        byteFlipped,
    };
    const struct
    {
        const char* format;
        const char* output;
        const char* spoilt; // the file of the data set that is spoilt
        E_spoil spoil;
    } cases[] = {
        {"ESRI Shapefile", "track.shp", "track.shp", E_spoil::tailLost},
        {"DXF", "track.dxf", "track.dxf", E_spoil::tailLost},
        {"GML", "track.gml", "track.gml", E_spoil::tailLost},
        {"CSV", "track.csv", "track.csv", E_spoil::tailLost},
        {"GMT", "track.gmt", "track.gmt", E_spoil::tailLost},
        {"MapInfo File", "track.tab", "track.map", E_spoil::blockDropped},
        {"XLSX", "track.xlsx", "data.xlsx", E_spoil::blockDropped},
        {"ODS", "track.ods", "data.ods", E_spoil::byteFlipped},
        {"XLSX", "track.xlsx", "data.xlsx", E_spoil::byteFlipped},
    };
    for (const auto& spoilt : cases)
    {
        SCOPED_TRACE(std::string(spoilt.format) + " " + std::to_string(static_cast<int>(spoilt.spoil)));
        std::filesystem::remove_all(m_folder.F_path("out"));
        std::filesystem::create_directory(m_folder.F_path("out"));
        const std::string output = m_folder.F_path("out/" + std::string(spoilt.output));
        std::ofstream(output) << "earlier";
        _S_mapwrightParameters parameters;
        parameters.format = spoilt.format;
        parameters.outputPath = output;
        bool spoiled = false;
        const E_exportResult result = F_export(
            parameters,
            [&](const std::string& folder)
            {
                const std::filesystem::path file = std::filesystem::path(folder) / spoilt.spoilt;
                std::string bytes = F_readFile(file.string());
                ASSERT_GT(bytes.size(), 4096u);
                // A block of 512 bytes, MapInfo's own, where a write that never reached the disk leaves
                // zeros.
                if (spoilt.spoil == E_spoil::tailLost)
                    bytes.resize(bytes.size() * 3 / 5);
                else if (spoilt.spoil == E_spoil::blockDropped)
                    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 1024 * 512), 512,
                                '\0');
                else
                    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0xFF);
                std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
                spoiled = true;
            });
        EXPECT_TRUE(spoiled);
        EXPECT_EQ(result, E_exportResult::failed);
        EXPECT_EQ(CMapwrightWorkerThread::F_exitCodeOf(result), 2);
        std::string verdict;
        for (const std::string& message : m_notifier->F_messages())
            if (message.rfind("2 ", 0) == 0 && message.find(spoilt.format) != std::string::npos)
                verdict = message;
        EXPECT_FALSE(verdict.empty()) << ::testing::PrintToString(m_notifier->F_messages());
        std::printf("%-14s %-13s %s\n", spoilt.format,
                    std::array{"tail lost", "block dropped", "byte flipped"}[static_cast<int>(spoilt.spoil)],
                    verdict.c_str());
        EXPECT_EQ(F_readFile(output), "earlier");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.F_path("out")), {}), 1);
    }
}

// A data set whose attributes were spoilt while its points were kept (an "Id", a date's year, a
// standard deviation, one record's attributes blanked): the reading back compares the attributes too,
// so the export fails with the point and the attribute named, and the earlier output stays.
TEST_F(MapwrightExportTest, AnAttributeSpoiltEndsInAVerdictAndKeepsTheEarlierOutput)
{
    ASSERT_TRUE(F_writeSmoothedResult(m_folder.F_path("result.qdf"), F_demoTrajectory(300), F_origin()));
    // Replaces the text's first occurrence of what from its 100th feature on (the point 99).
    const auto replaced = [](std::string text, const std::string& what, const std::string& by)
    {
        std::size_t at = 0;
        for (int n = 0; n < 100 && at != std::string::npos; ++n)
            at = text.find("\"Feature\"", at + 1);
        at = text.find(what, at);
        if (at != std::string::npos)
            text.replace(at, what.size(), by);
        return text;
    };
    const struct
    {
        const char* format;
        const char* output;
        const char* spoilt;
        std::function<std::string(std::string)> spoil;
        const char* verdict;
    } cases[] = {
        {"GeoJSON", "track.geojson", "track.geojson",
         [&](std::string text) { return replaced(text, "\"Id\": 100,", "\"Id\": 101,"); },
         "the first at point 100: \"Id\" reads 101 for 100"},
        {"GeoJSON", "track.geojson", "track.geojson",
         [&](std::string text) { return replaced(text, "\"2021-", "\"7026-"); },
         "the first at point 99: \"DateTime\" reads \"7026-"},
        {"GeoJSON", "track.geojson", "track.geojson",
         [&](std::string text) { return replaced(text, "\"StdDevX\": 0.", "\"StdDevX\": 0, \"x\": 0."); },
         "the first at point 99: \"StdDevX\" reads 0 for 0.0"},
        // The dBASE record of the point 7 (after its 32-byte head, 6 fields of 32 bytes and the head's
        // end) blanked but for its deletion flag.
        {"ESRI Shapefile", "track.shp", "track.dbf",
         [](std::string bytes)
         {
             const std::size_t header = static_cast<unsigned char>(bytes[8]) |
                                        static_cast<std::size_t>(static_cast<unsigned char>(bytes[9])) << 8;
             const std::size_t record = static_cast<unsigned char>(bytes[10]) |
                                        static_cast<std::size_t>(static_cast<unsigned char>(bytes[11])) << 8;
             std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(header + 7 * record + 1), record - 1,
                         ' ');
             return bytes;
         },
         "the first at point 7: \"Id\" reads nothing for 7"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.format) + " " + c.verdict);
        std::filesystem::remove_all(m_folder.F_path("out"));
        std::filesystem::create_directory(m_folder.F_path("out"));
        const std::string output = m_folder.F_path("out/" + std::string(c.output));
        std::ofstream(output) << "earlier";
        _S_mapwrightParameters parameters;
        parameters.format = c.format;
        parameters.outputPath = output;
        bool spoilt = false;
        const E_exportResult result =
            F_export(parameters,
                     [&](const std::string& folder)
                     {
                         const std::string file = (std::filesystem::path(folder) / c.spoilt).string();
                         const std::string bytes = F_readFile(file);
                         const std::string changed = c.spoil(bytes);
                         ASSERT_NE(changed, bytes);
                         std::ofstream(file, std::ios::binary | std::ios::trunc) << changed;
                         spoilt = true;
                     });
        EXPECT_TRUE(spoilt);
        EXPECT_EQ(result, E_exportResult::failed);
        std::string verdict;
        for (const std::string& message : m_notifier->F_messages())
            if (message.find("does not keep the attributes") != std::string::npos)
                verdict = message;
        EXPECT_NE(verdict.find(c.verdict), std::string::npos)
            << ::testing::PrintToString(m_notifier->F_messages());
        EXPECT_EQ(F_readFile(output), "earlier");
    }
}

} // namespace
