/*
 * Checks a line decimator, the query that loads a track from a QDF file, and the query's static
 * geometry helpers, against values computed independently. The decimator tests push synthetic
 * points through it and measure how far the input strays from the output. The query tests write
 * fixes to a file in a temporary directory, build a request, load it, and then pop the finished
 * chunks. Expected coordinates come from PROJ and expected distances from GeographicLib, so the
 * query is not compared with itself. Within a test the order is fixed: write the track, load, then
 * read chunks and extent.
 */
#include "gui/views/plan_data_query.h"
#include "gui/views/plan_line_decimator.h"
#include "gui/views/tests/plan_test_support.h"

#include "business/project/qdf_data_file.h"
#include "business/time/processing_time_reference.h"
#include "business/views/plan_layer_qdf_track.h"
#include "business/views/plan_sheet.h"
#include "qdf/tests/qdf_test_support.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <random>

namespace
{
using Application_Base_View_Plan::_S_trackChunk;
using Application_Base_View_Plan::CBaseViewPlanDataQuery;
using Application_Base_View_Plan::S_planQueryRequest;
using PlanTest::c_second;
using PlanTest::S_fix;

// The key carries the order of the points (an index or a time) and ties an output point back to
// its input. F_worstError relies on keys that do not decrease along the list.
struct S_point
{
    double x = 0.0;
    double y = 0.0;
    int64_t key = 0;
};

// Projects p on the line through a and b and clamps the position t to the segment, so beyond an
// end the distance is to that end. For a = (0, 0) and b = (10, 0), p = (5, 3) gives t = 0.5 and 3,
// while p = (13, 4) gives t = 1.3, clamped to 1, and 5. When a and b coincide, t stays 0, which
// avoids a division by zero.
double F_distanceToSegment(const S_point& p, const S_point& a, const S_point& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The largest distance of an input point from the output segment around it (outputs bracket the
// inputs by key).
double F_worstError(const std::vector<S_point>& input, const std::vector<S_point>& output)
{
    // The output must hold at least one point, because output[segment] is read for the first input
    // without a size check.
    double worst = 0.0;
    std::size_t segment = 0;
    for (const S_point& p : input)
    {
        // The segment index moves forward and never back, so the input must be sorted by key. The
        // strict comparison measures an input that was itself kept against the segment ending at
        // it, where its distance is 0.
        while (segment + 1 < output.size() && output[segment + 1].key < p.key)
            ++segment;
        const S_point& a = output[segment];
        // At the last output point b becomes a, and the distance is then measured to that single
        // point.
        const S_point& b = output[std::min(segment + 1, output.size() - 1)];
        worst = std::max(worst, F_distanceToSegment(p, a, b));
    }
    return worst;
}

// Runs the whole input through a new decimator and returns what it kept. The tolerance and its
// square are separate fields that must be set together: 5 goes with 25.
std::vector<S_point> F_decimate(const std::vector<S_point>& input, double tolerance)
{
    Algorithm_Positioning::CLine2dDecimator<double, int64_t> decimator;
    decimator.m_tolerance = tolerance;
    decimator.m_tolerance2 = tolerance * tolerance;
    std::vector<S_point> output;
    // Takes points until F_getPoint reports that none is ready. It is called after each added
    // point, and the height is dropped because the tests work in the plane.
    const auto drain = [&]
    {
        S_point point;
        double z = 0.0;
        while (decimator.F_getPoint(point.x, point.y, z, point.key))
            output.push_back(point);
    };
    for (const S_point& p : input)
    {
        decimator.F_addPoint(p.x, p.y, 0.0, p.key);
        drain();
    }
    // The decimator holds back the latest point until it knows that the data ended. Without this
    // call and the drain after it, the last input point would be lacking from the output.
    decimator.P_finish();
    drain();
    return output;
}

TEST(LineDecimator, KeepsEndsAndStaysWithinTolerance)
{
    // The fixed seed makes the noise repeatable with a given standard library. The random walk and
    // the jitter draw from the same generator in turn, so a draw added before either one changes
    // its points.
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 1.0);
    struct S_case
    {
        const char* name;
        double tolerance;
        std::vector<S_point> points;
    };
    std::vector<S_case> cases;
    std::vector<S_point> walk;
    double x = 0.0;
    double y = 0.0;
    double heading = 0.0;
    for (int64_t i = 0; i < 20000; ++i)
    {
        heading += 0.05 * noise(random);
        x += 2.0 * std::cos(heading);
        y += 2.0 * std::sin(heading);
        walk.push_back({x, y, i});
    }
    cases.push_back({"random walk", 5.0, walk});
    // With radius 500 and 0.002 rad per step, neighbours are about 1 unit apart. The 5000 points
    // span 10 rad, about 1.6 turns, so the path runs over itself.
    std::vector<S_point> circle;
    for (int64_t i = 0; i < 5000; ++i)
        circle.push_back({500.0 * std::cos(i * 0.002), 500.0 * std::sin(i * 0.002), i});
    cases.push_back({"circles", 1.0, circle});
    // The height climbs from 0 to 49, then falls from 50 to 1, and so on, which puts a sharp
    // corner at each multiple of 50. At i = 49, 50 and 51 it is 49, 50 and 49.
    std::vector<S_point> zigzag;
    for (int64_t i = 0; i < 3000; ++i)
        zigzag.push_back(
            {static_cast<double>(i), (i / 50) % 2 == 0 ? static_cast<double>(i % 50) : 50.0 - i % 50, i});
    cases.push_back({"zigzag", 3.0, zigzag});
    // All points lie on y = 0, so their distance from an endless line would be 0 everywhere. It is
    // the distance to the segment that shows a lost turning point, such as x = 100 at i = 100.
    std::vector<S_point> backAndForth;
    for (int64_t i = 0; i < 3000; ++i)
        backAndForth.push_back({static_cast<double>((i / 100) % 2 == 0 ? i % 100 : 100 - i % 100), 0.0, i});
    cases.push_back({"back and forth", 2.0, backAndForth});
    // The noise of 0.3 is far below the tolerance of 10, so no point is needed for its shape, yet
    // the first and the last must still come out.
    std::vector<S_point> jitter;
    for (int64_t i = 0; i < 3000; ++i)
        jitter.push_back({0.3 * noise(random), 0.3 * noise(random), i});
    cases.push_back({"jitter inside the tolerance", 10.0, jitter});

    for (const S_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<S_point> output = F_decimate(c.points, c.tolerance);
        // Fatal on failure, since front(), back() and F_worstError below need a filled output.
        ASSERT_GE(output.size(), 2u);
        EXPECT_EQ(output.front().key, c.points.front().key);
        EXPECT_EQ(output.back().key, c.points.back().key);
        // The relative slack of 1e-9 allows for rounding. The size check that follows is the
        // counterpart: a decimator that kept each point would meet the error bound but not the
        // limit of a quarter, 5000 for the walk of 20000.
        EXPECT_LE(F_worstError(c.points, output), c.tolerance * (1.0 + 1e-9));
        EXPECT_LT(output.size(), c.points.size() / 4);
    }
}

TEST(LineDecimator, StraightLineOutputsOnlyItsEnds)
{
    std::vector<S_point> line;
    for (int64_t i = 0; i < 1000; ++i)
        line.push_back({3.0 * i, 4.0 * i, i});
    // Keeps its default tolerance and is not drained while the points go in, so the checks below
    // see all that a straight run releases before the end: its first point.
    Algorithm_Positioning::CLine2dDecimator<double, int64_t> decimator;
    for (const S_point& p : line)
        decimator.F_addPoint(p.x, p.y, 0.0, p.key);
    S_point first;
    double z = 0.0;
    ASSERT_TRUE(decimator.F_getPoint(first.x, first.y, z, first.key));
    EXPECT_FALSE(decimator.F_hasPoints());
    // The end of the data gives the last point; the first turn gives the corner.
    const std::vector<S_point> output = F_decimate(line, 10.0);
    ASSERT_EQ(output.size(), 2u);
    EXPECT_EQ(output[1].key, 999);
    // The new point lies 500 straight above the last one, at (2997, 4496). A single segment from
    // the origin to it would pass about 277 units from the point with key 999, far over the
    // tolerance of 10, so that point has to stay as the corner.
    line.push_back({3.0 * 999, 4.0 * 999 + 500.0, 1000});
    const std::vector<S_point> turned = F_decimate(line, 10.0);
    ASSERT_EQ(turned.size(), 3u);
    EXPECT_EQ(turned[1].key, 999);
}

// Gives each test its own directory, data file, sheet, layer and cache. The constructor writes no
// track, so a test must call P_writeTrack before it loads.
class PlanDataQuery : public ::testing::Test
{
  protected:
    PlanDataQuery() : m_dataFile(m_dir.F_file("track.qdf"), {}, m_reference)
    {
        m_layer = m_sheet.F_addQdfTrackLayer(&m_dataFile, "POS", "latitude", "longitude");
    }

    // Builds a request for the default layer in World Mercator, with period and window left at
    // their defaults. The tests pass as resolution the deviation they then allow. Each call
    // creates a new S_automaticUtm, so requests do not share a chosen zone unless one is copied
    // from another.
    S_planQueryRequest F_request(double resolution = 1.0) const
    {
        S_planQueryRequest request;
        request.layer = m_layer;
        request.resolution = resolution;
        request.projectReference =
            Business_Positioning::CSpatialReference("WGS84 / World mercator", 2, PlanTest::c_mercator);
        request.utm = std::make_shared<Application_Base_View_Plan::S_automaticUtm>();
        return request;
    }

    // Takes the request by value, so a test can use its own copy again. The query is returned
    // after a failed load too, which lets the tests check that no chunks were left in it.
    std::unique_ptr<CBaseViewPlanDataQuery> F_run(S_planQueryRequest request, bool& success, bool& canceled)
    {
        auto query =
            std::make_unique<CBaseViewPlanDataQuery>(m_cache, nullptr, m_dataFile, std::move(request));
        success = query->F_load(canceled);
        return query;
    }

    // Popping passes ownership to the caller and empties the query, so a second call on the same
    // query returns nothing more.
    static std::vector<std::unique_ptr<_S_trackChunk>> F_chunks(CBaseViewPlanDataQuery& query)
    {
        std::vector<std::unique_ptr<_S_trackChunk>> chunks;
        while (auto chunk = query.F_popChunk())
            chunks.push_back(std::move(chunk));
        return chunks;
    }

    // Mercator coordinates of a fix through PROJ directly.
    static void P_project(const S_fix& fix, double& x, double& y)
    {
        // The fatal assertion below needs a function returning void, which is why the coordinates
        // leave through references. If it fails, it ends this helper but not the calling test.
        PJ_CONTEXT* context = proj_context_create();
        // Both systems are given as PROJ strings, whose geographic axis order is longitude, then
        // latitude, in degrees. The coordinate below must follow that order.
        PJ* transformation =
            proj_create_crs_to_crs(context, "+proj=longlat +ellps=WGS84 +datum=WGS84 +no_defs +type=crs",
                                   (std::string(PlanTest::c_mercator) + " +type=crs").c_str(), nullptr);
        ASSERT_NE(transformation, nullptr);
        const PJ_COORD out =
            proj_trans(transformation, PJ_FWD, proj_coord(fix.longitude, fix.latitude, 0, 0));
        x = out.xy.x;
        y = out.xy.y;
        // The transformation belongs to the context, so it has to be destroyed first.
        proj_destroy(transformation);
        proj_context_destroy(context);
    }

    // Members are built in the order of declaration. The directory and the time reference must
    // stay above m_dataFile, whose initialiser uses both. Destruction runs backwards, so the
    // directory outlives the data file and the cache.
    QdfTest::CTempDir m_dir;
    Business_Processing::CProcessingTimeReference m_reference;
    Business_Processing::CQdfDataFile m_dataFile;
    Business_Plan::CPlanSheet m_sheet;
    Business_Plan::CPlanLayerQdfTrack* m_layer = nullptr;
    Application::CQdfFileCache m_cache;
};

TEST_F(PlanDataQuery, ShortTrackIsDrawnPointForPointWithGeodesicDistances)
{
    const std::vector<S_fix> fixes = PlanTest::F_line(500, 45.0, 3.0, 1e-4, 2e-4);
    PlanTest::P_writeTrack(m_dataFile.F_getPath(), fixes);
    bool success = false;
    // Starts as true so that the check below proves that F_load itself resets it.
    bool canceled = true;
    auto query = F_run(F_request(), success, canceled);
    ASSERT_TRUE(success);
    EXPECT_FALSE(canceled);
    EXPECT_FALSE(query->F_isDecimated());
    const auto chunks = F_chunks(*query);
    ASSERT_EQ(chunks.size(), 1u);
    const _S_trackChunk& chunk = *chunks[0];
    ASSERT_EQ(chunk.count, 500);
    // A 1 marks a point that starts a line, and a 0 one that continues the line from the point
    // before.
    EXPECT_EQ(chunk.segmentStart[0], 1);
    EXPECT_EQ(chunk.segmentStart[1], 0);
    double travelled = 0.0;
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{250}, std::size_t{499}})
    {
        double x = 0.0;
        double y = 0.0;
        P_project(fixes[i], x, y);
        EXPECT_NEAR(chunk.x[i], x, 1e-6);
        EXPECT_NEAR(chunk.y[i], y, 1e-6);
        EXPECT_EQ(chunk.time[i], fixes[i].ticks);
    }
    for (std::size_t i = 1; i < fixes.size(); ++i)
    {
        double step = 0.0;
        GeographicLib::Geodesic::WGS84().Inverse(fixes[i - 1].latitude, fixes[i - 1].longitude,
                                                 fixes[i].latitude, fixes[i].longitude, step);
        travelled += step;
    }
    EXPECT_NEAR(chunk.distance.back(), travelled, 1e-6);
    // The Mercator plane would give 1/cos(45°) times as much.
    const double plane = std::hypot(chunk.x.back() - chunk.x.front(), chunk.y.back() - chunk.y.front());
    // The exact ratio at 45° is about 1.414, so 1.35 leaves a margin while a distance summed in
    // the plane, with a ratio near 1, would fail.
    EXPECT_GT(plane / travelled, 1.35);
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    ASSERT_TRUE(query->F_getExtent(xmin, ymin, xmax, ymax));
    // The longitude grows along the track, so the first and last points are the extremes in x. The
    // extent can still be read after the chunks have been popped.
    EXPECT_DOUBLE_EQ(xmin, chunk.x.front());
    EXPECT_DOUBLE_EQ(xmax, chunk.x.back());
}

// A fix whose latitude or longitude is not given (NaN) is no point of the track: the track goes
// from the fix before to the fix after, and the extent and the distance hold the fixes given only.
TEST_F(PlanDataQuery, AFixNotGivenIsNoTrackPoint)
{
    const double nan = std::nan("");
    struct SCase
    {
        const char* name;
        std::vector<std::size_t> notGiven;
    };
    // Each pair holds an even and an odd index, so both kinds of gap occur in each case: with {4,
    // 5}, fix 4 loses its latitude and fix 5 its longitude, and eight times are expected.
    const SCase cases[] = {
        {"first not given", {0, 1}},
        {"middle not given", {4, 5}},
        {"last not given", {8, 9}},
        {"all not given", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        std::vector<S_fix> fixes = PlanTest::F_line(10, 45.0, 3.0, 1e-4, 2e-4);
        std::vector<int64_t> given;
        for (std::size_t i = 0; i < fixes.size(); ++i)
        {
            if (std::find(entry.notGiven.begin(), entry.notGiven.end(), i) == entry.notGiven.end())
                given.push_back(fixes[i].ticks);
            // The latitude of one, the longitude of the next.
            else if (i % 2 == 0)
                fixes[i].latitude = nan;
            else
                fixes[i].longitude = nan;
        }
        PlanTest::P_writeTrack(m_dataFile.F_getPath(), fixes);
        bool success = false;
        bool canceled = false;
        auto query = F_run(F_request(), success, canceled);
        // Success is required in the last case too: a track without a single usable fix loads and
        // yields no points.
        ASSERT_TRUE(success);
        std::vector<int64_t> times;
        for (const auto& chunk : F_chunks(*query))
            for (std::size_t i = 0; i < chunk->count; ++i)
            {
                times.push_back(chunk->time[i]);
                EXPECT_TRUE(std::isfinite(chunk->x[i]) && std::isfinite(chunk->y[i]));
                EXPECT_TRUE(std::isfinite(chunk->distance[i]));
            }
        EXPECT_EQ(times, given);
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        // A missing extent is accepted solely when no fix was given; otherwise its four bounds
        // must be finite.
        if (query->F_getExtent(xmin, ymin, xmax, ymax))
            EXPECT_TRUE(std::isfinite(xmin) && std::isfinite(ymin) && std::isfinite(xmax) &&
                        std::isfinite(ymax));
        else
            EXPECT_TRUE(given.empty());
    }
}

TEST_F(PlanDataQuery, LongTrackIsThinnedKeepingItsEndsAndTheBound)
{
    // One sample more than a batch: thinned from its first sample on, clipped to its first batch.
    std::vector<S_fix> fixes;
    const std::size_t count = CBaseViewPlanDataQuery::c_batchCapacity + 1;
    for (std::size_t i = 0; i < count; ++i)
    {
        // The fixes circle at 0.01°, about 1.1 km on the map, with about 1.1 m between neighbours,
        // which is less than the tolerance of 2.
        const double a = static_cast<double>(i) * 0.001;
        fixes.push_back(
            {static_cast<int64_t>(i) * c_second, 10.0 + 0.01 * std::sin(a), 20.0 + 0.01 * std::cos(a)});
    }
    PlanTest::P_writeTrack(m_dataFile.F_getPath(), fixes);
    bool success = false;
    bool canceled = false;
    const double tolerance = 2.0;
    auto query = F_run(F_request(tolerance), success, canceled);
    ASSERT_TRUE(success);
    EXPECT_TRUE(query->F_isDecimated());
    EXPECT_TRUE(query->F_isClipSet());
    const auto chunks = F_chunks(*query);
    ASSERT_EQ(chunks.size(), 1u);
    const _S_trackChunk& chunk = *chunks[0];
    // A chord may stray 2 m from this circle over roughly 0.12 rad, so about 120 fixes can
    // collapse into one segment.
    EXPECT_LT(chunk.count, 2000);
    EXPECT_EQ(chunk.time.front(), fixes.front().ticks);
    EXPECT_EQ(chunk.time.back(), fixes.back().ticks);
    std::vector<S_point> input;
    // The bound is checked on the first 2000 fixes, some 2 rad of the circle. Each P_project call
    // builds its own PROJ context, so a longer input costs noticeable time.
    for (const S_fix& fix : fixes)
    {
        S_point p;
        P_project(fix, p.x, p.y);
        p.key = fix.ticks;
        input.push_back(p);
        if (input.size() == 2000)
            break;
    }
    std::vector<S_point> output;
    for (std::size_t i = 0; i < chunk.count; ++i)
        output.push_back({chunk.x[i], chunk.y[i], chunk.time[i]});
    EXPECT_LE(F_worstError(input, output), tolerance * 1.000001);
}

TEST_F(PlanDataQuery, TrackCrossingTheWindowKeepsThePointsAroundTheCrossing)
{
    // A long straight line far outside the window, a zigzag that jumps across it once, then again
    // far outside: only the two points around the crossing are kept, each starting a line.
    std::vector<S_fix> fixes =
        PlanTest::F_line(CBaseViewPlanDataQuery::c_batchCapacity + 10, 0.0, 10.0, 0.0, 1e-3);
    const double tolerance = 1.0;
    S_planQueryRequest request = F_request(tolerance);
    double x0 = 0.0;
    double y0 = 0.0;
    // Fix 5000 has longitude 10 + 5000 * 0.001 = 15, so the window is centred on it in x. In y the
    // window spans 50 to 60 km.
    P_project({0, 0.0, 15.0}, x0, y0);
    request.clipSet = true;
    request.clipXmin = x0 - 1000.0;
    request.clipXmax = x0 + 1000.0;
    request.clipYmin = 50000.0;
    request.clipYmax = 60000.0;
    // The line runs along y = 0, below the window: no point inside, no segment through it.
    PlanTest::P_writeTrack(m_dataFile.F_getPath(), fixes);
    bool success = false;
    bool canceled = false;
    auto query = F_run(request, success, canceled);
    ASSERT_TRUE(success);
    EXPECT_TRUE(F_chunks(*query).empty());

    // Now the line jumps from below the window to above it across its middle.
    for (std::size_t i = 0; i < fixes.size(); ++i)
        fixes[i].latitude = i < 5000 ? 0.0 : 1.0;
    PlanTest::P_writeTrack(m_dataFile.F_getPath(), fixes);
    // A second cache keeps whatever m_cache may hold from the first load out of this one, since
    // the file at the same path has been rewritten.
    Application::CQdfFileCache freshCache;
    auto crossing = std::make_unique<CBaseViewPlanDataQuery>(freshCache, nullptr, m_dataFile, request);
    ASSERT_TRUE(crossing->F_load(canceled));
    const auto chunks = F_chunks(*crossing);
    ASSERT_EQ(chunks.size(), 1u);
    const _S_trackChunk& chunk = *chunks[0];
    ASSERT_EQ(chunk.count, 2);
    EXPECT_EQ(chunk.time[0], fixes[4999].ticks);
    EXPECT_EQ(chunk.time[1], fixes[5000].ticks);
    // The two points form one line: the first starts it and the second continues it.
    EXPECT_EQ(chunk.segmentStart[0], 1);
    EXPECT_EQ(chunk.segmentStart[1], 0);
}

TEST_F(PlanDataQuery, ChunksJoinAtTheirEnds)
{
    // A jagged track keeps most of its points: more than one chunk.
    std::vector<S_fix> fixes;
    // The latitude flips by about 111 m at each step while the longitude advances about 11 m, so
    // with a tolerance of 1 hardly a point can be dropped.
    for (std::size_t i = 0; i < 20000; ++i)
        fixes.push_back({static_cast<int64_t>(i) * c_second, 0.001 * static_cast<double>(i % 2),
                         1e-4 * static_cast<double>(i)});
    PlanTest::P_writeTrack(m_dataFile.F_getPath(), fixes);
    // Without a window from the view, the first batch's box would clip the rest away.
    S_planQueryRequest request = F_request(1.0);
    request.clipSet = true;
    // World Mercator x stays within about 2e7 m, so a window of 1e9 m either way cuts nothing off.
    request.clipXmin = request.clipYmin = -1e9;
    request.clipXmax = request.clipYmax = 1e9;
    bool success = false;
    bool canceled = false;
    auto query = F_run(request, success, canceled);
    ASSERT_TRUE(success);
    const auto chunks = F_chunks(*query);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0]->count, _S_trackChunk::c_capacity);
    for (std::size_t k = 1; k < chunks.size(); ++k)
    {
        const _S_trackChunk& previous = *chunks[k - 1];
        const _S_trackChunk& next = *chunks[k];
        // The last point of a chunk is repeated as the first of the next, so chunks drawn
        // separately leave no gap. The 0 in segmentStart says that the line goes on, and the exact
        // comparisons demand the very same values, not close ones.
        EXPECT_EQ(next.time[0], previous.time.back());
        EXPECT_EQ(next.x[0], previous.x.back());
        EXPECT_EQ(next.segmentStart[0], 0);
        // The travelled distance runs on from chunk to chunk.
        EXPECT_EQ(next.distance[0], previous.distance.back());
    }
    EXPECT_EQ(chunks.back()->time.back(), fixes.back().ticks);
}

TEST_F(PlanDataQuery, PeriodSelectsThePackets)
{
    PlanTest::P_writeTrack(m_dataFile.F_getPath(), PlanTest::F_line(1000, 45.0, 3.0, 1e-5, 1e-5));
    const auto seconds = [](double s)
    {
        Tools_DateTime::CDateTimeSpan span;
        span.P_setSeconds(s);
        return Business_Processing::CProcessingTime(span);
    };
    struct S_case
    {
        double start;
        double end;
        bool success;
        int64_t first;
        int64_t last;
    };
    // A start between packets begins at the packet before it; the packet reaching the end is kept.
    for (const S_case& c : {S_case{100.5, 200.5, true, 100, 201}, S_case{-5.0, 10.0, true, 0, 10},
                            S_case{999.0, 2000.0, false, 0, 0}, S_case{-10.0, 0.0, false, 0, 0},
                            S_case{200.0, 100.0, false, 0, 0}})
    {
        SCOPED_TRACE(c.start);
        S_planQueryRequest request = F_request();
        request.start = seconds(c.start);
        request.end = seconds(c.end);
        bool success = false;
        bool canceled = false;
        auto query = F_run(request, success, canceled);
        EXPECT_EQ(success, c.success);
        const auto chunks = F_chunks(*query);
        if (!c.success)
        {
            EXPECT_TRUE(chunks.empty());
            continue;
        }
        ASSERT_EQ(chunks.size(), 1u);
        EXPECT_EQ(chunks[0]->time.front(), c.first * c_second);
        EXPECT_EQ(chunks[0]->time.back(), c.last * c_second);
    }
}

TEST_F(PlanDataQuery, RefusesWhatItCannotRead)
{
    PlanTest::P_writeTrack(m_dataFile.F_getPath(), PlanTest::F_line(10, 45.0, 3.0, 1e-5, 1e-5));
    // Each of the four layers differs from the readable m_layer in one name, the channel or one of
    // the two fields, so a refusal can be traced to that name.
    Business_Plan::CPlanLayerQdfTrack* floatField =
        m_sheet.F_addQdfTrackLayer(&m_dataFile, "POS", "latitude", "quality");
    Business_Plan::CPlanLayerQdfTrack* noChannel =
        m_sheet.F_addQdfTrackLayer(&m_dataFile, "GONE", "latitude", "longitude");
    Business_Plan::CPlanLayerQdfTrack* noField =
        m_sheet.F_addQdfTrackLayer(&m_dataFile, "POS", "lat", "longitude");
    Business_Plan::CPlanLayerQdfTrack* empty =
        m_sheet.F_addQdfTrackLayer(&m_dataFile, "NONE", "latitude", "longitude");
    for (const Business_Plan::CPlanLayerQdfTrack* layer : {floatField, noChannel, noField, empty})
    {
        S_planQueryRequest request = F_request();
        request.layer = layer;
        bool success = true;
        bool canceled = false;
        auto query = F_run(request, success, canceled);
        EXPECT_FALSE(success) << layer->F_getChannel() << " " << layer->F_getLongitudeField();
        EXPECT_TRUE(F_chunks(*query).empty());
    }
}

TEST_F(PlanDataQuery, CancelledLoadStopsAndSaysSo)
{
    PlanTest::P_writeTrack(m_dataFile.F_getPath(), PlanTest::F_line(100, 45.0, 3.0, 1e-5, 1e-5));
    auto query = std::make_unique<CBaseViewPlanDataQuery>(m_cache, nullptr, m_dataFile, F_request());
    // The request is made before the load starts, so F_load must honour an earlier cancel and not
    // clear it. The result false together with canceled set to true tells a cancel from a failure.
    query->P_requestCancel();
    bool canceled = false;
    EXPECT_FALSE(query->F_load(canceled));
    EXPECT_TRUE(canceled);
    EXPECT_EQ(query->F_popChunk(), nullptr);
}

TEST_F(PlanDataQuery, AutomaticUtmIsChosenFromTheFirstLongitude)
{
    PlanTest::P_writeTrack(m_dataFile.F_getPath(), PlanTest::F_line(10, 45.0, 3.0, 1e-5, 1e-5));
    S_planQueryRequest request = F_request();
    request.automaticUtm = true;
    // The shared pointer is kept because the query writes the chosen reference into the object it
    // points to. Copies of the request share that object, so the result is visible here.
    const auto utm = request.utm;
    bool success = false;
    bool canceled = false;
    auto query = F_run(request, success, canceled);
    ASSERT_TRUE(success);
    // Zones are 6° wide and counted from -180°: (3 + 180) / 6 = 30.5, so 30 whole zones lie before
    // and the longitude is in zone 31.
    EXPECT_EQ(utm->reference.F_getName(), "UTM-31");
    EXPECT_TRUE(utm->reference.F_isProjected());
    // Zone 31's central meridian is 3°: the track starts at the false easting.
    const auto chunks = F_chunks(*query);
    ASSERT_FALSE(chunks.empty());
    EXPECT_NEAR(chunks[0]->x[0], 500000.0, 1e-3);
}

TEST(PlanUtmZone, FollowsTheLongitudeBands)
{
    struct S_case
    {
        double longitude;
        int zone;
    };
    // Zone 0 means none, for NaN or a longitude below -180. Exactly 180 is the same meridian as
    // -180 and wraps to zone 1 instead of giving 61, and -0.1 gives 179.9 / 6 = 29.98, so zone 30.
    for (const S_case& c : {S_case{-180.5, 0}, S_case{-180.0, 1}, S_case{180.0, 1}, S_case{179.9, 60},
                            S_case{3.0, 31}, S_case{-0.1, 30}, S_case{NAN, 0}})
        EXPECT_EQ(CBaseViewPlanDataQuery::F_utmZone(c.longitude), c.zone) << c.longitude;
}

TEST(PlanSegmentMeetsRect, Cases)
{
    struct S_case
    {
        double px, py, qx, qy;
        bool meets;
    };
    // The rectangle [0, 10] x [0, 10].
    for (const S_case& c :
         {S_case{-5, 5, 15, 5, true}, S_case{5, -5, 5, 15, true}, S_case{-5, -5, -1, 20, false},
          S_case{-5, 8, 8, -5, true}, S_case{-5, 2, 2, -5, false}, S_case{-5, -1, 1, -5, false},
          S_case{-1, 12, 12, -1, true}, S_case{-3, 12, 2, 15, false}, S_case{5, 5, 50, 50, true}})
        EXPECT_EQ(CBaseViewPlanDataQuery::F_segmentMeetsRect(c.px, c.py, c.qx, c.qy, 0, 0, 10, 10), c.meets)
            << c.px << "," << c.py << " " << c.qx << "," << c.qy;
}

} // namespace

namespace
{
TEST(PlanGeodesicStep, MatchesTheInverseProblem)
{
    // Steps from a centimetre to tens of kilometres, at the equator, mid and high latitudes, across
    // the antimeridian.
    struct S_case
    {
        double latitude;
        double longitude;
        double dLatitude;
        double dLongitude;
    };
    // In the last case the longitude runs from 179.999 to -179.999. The difference of -359.998°
    // must count as 0.002° eastwards, a step of about 219 m and not a trip round the globe.
    for (const S_case& c :
         {S_case{0.0, 0.0, 1e-7, 1e-7}, S_case{45.0, 3.0, 1e-4, -2e-4}, S_case{60.0, 10.0, 0.009, 0.009},
          S_case{-75.0, -120.0, -0.009, 0.005}, S_case{88.9, 0.0, 0.001, 0.009}, S_case{45.0, 3.0, 0.2, 0.3},
          S_case{10.0, 179.999, 0.0, -359.998}})
    {
        double expected = 0.0;
        GeographicLib::Geodesic::WGS84().Inverse(c.latitude, c.longitude, c.latitude + c.dLatitude,
                                                 c.longitude + c.dLongitude, expected);
        const double step = CBaseViewPlanDataQuery::F_geodesicStep(
            c.latitude, c.longitude, c.latitude + c.dLatitude, c.longitude + c.dLongitude);
        // The fixed part of the tolerance governs short steps and the relative part long ones: a
        // step of 30 km may differ by about 0.3 mm, one of a centimetre by about 1e-6 m.
        EXPECT_NEAR(step, expected, 1e-6 + expected * 1e-8) << c.latitude << " " << c.dLatitude;
    }
}
} // namespace
