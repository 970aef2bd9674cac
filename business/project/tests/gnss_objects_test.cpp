/*
 * Tests the smaller objects of the GNSS side: base stations, the processing parameters that hold
 * them, the download report and the spatial reference. Most tests fill an object, run its check
 * and compare the rule codes in order; tables of cases mark the limits of a rule by values on both
 * sides. The objects need no project and no data files, since the file names used here are only
 * compared as text or paths.
 */
#include "business/processing/dazov_processing_parameters.h"
#include "business/project/qkv_report.h"
#include "business/project/spatial_reference.h"
#include "business/sensors/base_station.h"
#include "business/tests/violation_matchers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

using Business::_S_checkOptions;
using Business::TRuleViolationList;
using Business_Gnss::CBaseStation;
using Business_Positioning::CSpatialReference;
using Business_Processing_Gnss::CDazovProcessingParameters;
using TInput = Business_UserInterface_Text::CNumericalInput<double>;

const _S_checkOptions s_options{};

TEST(BaseStation, SiteIdRuleDependsOnTheKind)
{
    struct Case
    {
        int32_t kind;
        std::string id;
        bool passes;
    };
    // Kind 0 takes exactly four letters or digits, so three, five or a hyphen fail. Kind 1 takes
    // free text, a space included, and refuses only an empty one.
    const Case cases[] = {
        {0, "AB12", true}, {0, "AB1", false},    {0, "AB-1", false}, {0, "ABCDE", false},
        {0, "", false},    {1, "my base", true}, {1, "", false},
    };
    for (const Case& c : cases)
    {
        CBaseStation station;
        station.P_setKind(c.kind);
        station.P_setId(c.id);
        TRuleViolationList violations;
        EXPECT_EQ(station.F_check(s_options, violations), c.passes) << c.kind << " '" << c.id << "'";
        EXPECT_EQ(codesOf(violations), c.passes ? std::vector<uint32_t>{} : std::vector<uint32_t>{57});
    }
}

TEST(BaseStation, PositionIsCheckedOnlyWhenGiven)
{
    CBaseStation station;
    station.P_setId("BASE");
    TRuleViolationList violations;
    EXPECT_TRUE(station.F_check(s_options, violations));

    // The flag alone makes the check look at the position, and each of the three coordinates is
    // then reported as missing.
    station.P_setPositionGiven(true);
    EXPECT_FALSE(station.F_check(s_options, violations));
    EXPECT_EQ(codesOf(violations), (std::vector<uint32_t>{59, 60, 61}));

    // Latitude and longitude now have values, but "x" is a text without one, so only the
    // altitude's code 61 remains. The list is emptied before the next check so that the three
    // earlier codes do not count again.
    station.P_setPosition(TInput("48.1", 48.1), TInput("-4.5", -4.5), TInput("x"), "ITRF2014");
    EXPECT_TRUE(station.F_isPositionGiven());
    violations.clear();
    EXPECT_FALSE(station.F_check(s_options, violations));
    EXPECT_EQ(codesOf(violations), (std::vector<uint32_t>{61}));

    CBaseStation copy;
    // This assigns to an existing station and does not construct a copy, so it is the assignment
    // operator that must carry over the position, the frame and the id.
    copy = station;
    TInput lat, lon, alt;
    std::string frame;
    copy.P_getPosition(lat, lon, alt, frame);
    EXPECT_DOUBLE_EQ(lat.F_getValue(), 48.1);
    EXPECT_EQ(frame, "ITRF2014");
    EXPECT_EQ(copy.F_getId(), "BASE");
}

TEST(DazovProcessingParameters, DisabledParametersPassWithoutRoverFile)
{
    CDazovProcessingParameters parameters;
    EXPECT_TRUE(parameters.F_isOutputGnssPvt());
    TRuleViolationList violations;
    EXPECT_TRUE(parameters.F_check(s_options, violations));
    EXPECT_TRUE(violations.empty());
}

TEST(DazovProcessingParameters, EnabledCheckReportsInOrder)
{
    CDazovProcessingParameters parameters;
    parameters.P_setEnabled(true);
    CBaseStation* a = parameters.F_addBaseStation();
    CBaseStation* b = parameters.F_addBaseStation();
    CBaseStation* c = parameters.F_addBaseStation();
    for (CBaseStation* s : {a, b, c})
        s->P_setId("SAME");
    // Only the middle station gets a data file, so 62 is expected for a and c but not for b. The
    // shared id gives 58 on all three stations. The station rules come first, then the missing
    // mask (54) and rover file (56), and the missing station files last.
    parameters.P_setBaseStationDataFile(b, "/data/b.sbf");

    TRuleViolationList violations;
    EXPECT_FALSE(parameters.F_check(s_options, violations));
    EXPECT_EQ(codesAndObjects(violations),
              (std::vector<TCodeAndObject>{
                  {58, a}, {58, b}, {58, c}, {54, &parameters}, {56, &parameters}, {62, a}, {62, c}}));
}

TEST(DazovProcessingParameters, ElevationMaskBounds)
{
    struct Case
    {
        TInput mask;
        std::vector<uint32_t> codes;
    };
    // Both limits, 90 and -90, are allowed. A value beyond them gives 55, while a blank text gives
    // 54, since there is no number to compare.
    const Case cases[] = {
        {TInput("90", 90.0), {}},     {TInput("-90", -90.0), {}}, {TInput("90.5", 90.5), {55}},
        {TInput("-91", -91.0), {55}}, {TInput(" "), {54}},
    };
    for (const Case& c : cases)
    {
        CDazovProcessingParameters parameters;
        parameters.P_setEnabled(true);
        // Without a rover file every case would also report 56.
        parameters.P_setRoverDataFile("rover.sbf");
        parameters.P_setElevationMask(c.mask);
        TRuleViolationList violations;
        EXPECT_EQ(parameters.F_check(s_options, violations), c.codes.empty()) << c.mask.F_getText();
        EXPECT_EQ(codesOf(violations), c.codes) << c.mask.F_getText();
    }
}

TEST(DazovProcessingParameters, StationsAreFoundAndRemoved)
{
    CDazovProcessingParameters parameters;
    CBaseStation* custom = parameters.F_addBaseStation();
    custom->P_setId("ABCD");
    // The id matches, but a new station is not of kind 0, and the lookup passes over it. The
    // second station is found once its kind is 0, and its id must match in case too.
    EXPECT_EQ(parameters.F_findBaseStation("ABCD"), nullptr);
    CBaseStation* reported = parameters.F_addBaseStation();
    reported->P_setKind(0);
    reported->P_setId("ABCD");
    EXPECT_EQ(parameters.F_findBaseStation("ABCD"), reported);
    EXPECT_EQ(parameters.F_findBaseStation("abcd"), nullptr);

    const std::string cwd = std::filesystem::current_path().string();
    // The path is stored in absolute form, while the questions below are relative to the working
    // directory. They match after resolving: "base/../base/./abcd.sbf" becomes "base/abcd.sbf",
    // and a backslash counts as a separator.
    parameters.P_setBaseStationDataFile(reported, cwd + "/base/abcd.sbf");
    EXPECT_TRUE(parameters.F_isBaseStationDataFile("base/../base/./abcd.sbf"));
    EXPECT_TRUE(parameters.F_isBaseStationDataFile("base\\abcd.sbf"));
    EXPECT_FALSE(parameters.F_isBaseStationDataFile("base/other.sbf"));

    // Removing the station also drops its data file, so the path is no longer recognised. The
    // other station with the same id stays.
    EXPECT_TRUE(parameters.F_removeBaseStation(reported));
    EXPECT_FALSE(parameters.F_removeBaseStation(reported));
    EXPECT_FALSE(parameters.F_isBaseStationDataFile("base/abcd.sbf"));
    EXPECT_EQ(parameters.F_getBaseStations().size(), 1u);
}

TEST(QkvReport, StationsStartNotReported)
{
    Business_Processing_Gnss::CQkvReport report;
    CBaseStation* station = report.F_addBaseStation();
    // The numbers are written out so that a change of the status constants' values fails here.
    // "okay" gives failure because the whole word has to match, not just its beginning.
    EXPECT_EQ(report.F_getStatus(station), 0);
    EXPECT_EQ(report.F_getDataFile(station), "");
    EXPECT_EQ(Business_Processing_Gnss::CQkvReport::F_statusFromText("SuccessFul"), 1);
    EXPECT_EQ(Business_Processing_Gnss::CQkvReport::F_statusFromText("OK"), 1);
    EXPECT_EQ(Business_Processing_Gnss::CQkvReport::F_statusFromText("okay"), 2);
}

TEST(SpatialReference, SyntaxesAndRefusals)
{
    const std::string wgs84Wkt =
        "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
        "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]";
    // This is the ESRI dialect, with names such as "D_WGS_1984", which the import converts after
    // reading the text. It describes a projected system, unlike the plain geographic one above.
    const std::string esriWkt =
        "PROJCS[\"WGS_1984_UTM_Zone_31N\",GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\","
        "SPHEROID[\"WGS_1984\",6378137.0,298.257223563]],PRIMEM[\"Greenwich\",0.0],"
        "UNIT[\"Degree\",0.0174532925199433]],PROJECTION[\"Transverse_Mercator\"],"
        "PARAMETER[\"False_Easting\",500000.0],PARAMETER[\"False_Northing\",0.0],"
        "PARAMETER[\"Central_Meridian\",3.0],PARAMETER[\"Scale_Factor\",0.9996],"
        "PARAMETER[\"Latitude_Of_Origin\",0.0],UNIT[\"Meter\",1.0]]";
    struct Case
    {
        int32_t syntax;
        std::string definition;
        bool valid;
        bool projected;
    };
    // An EPSG code may have blanks around it, but must be a number that OGR knows. Code 4326 is
    // geographic, so it is valid but not projected, while 32631 is a UTM zone and is both. The
    // "+init=" text is refused before PROJ sees it. Syntax 4 and -1 are refused whatever the text,
    // even "4326", which syntax 0 accepts.
    const Case cases[] = {
        {0, "4326", true, false},
        {0, " 32631\t", true, true},
        {0, "WGS 84", false, false},
        {0, "99999999", false, false},
        {1, wgs84Wkt, true, false},
        {1, "/etc/passwd", false, false},
        {2, "+proj=utm +zone=31 +datum=WGS84 +units=m +no_defs", true, true},
        {2, "+init=/etc/proj/epsg:4326", false, false},
        {3, esriWkt, true, true},
        {4, "EPSG:4326", false, false},
        {4, "/etc/passwd", false, false},
        {4, "http://127.0.0.1:9/crs/4326", false, false},
        {-1, "4326", false, false},
    };
    for (const Case& c : cases)
    {
        const CSpatialReference reference("test", c.syntax, c.definition);
        EXPECT_EQ(reference.F_isValid(), c.valid) << c.syntax << " " << c.definition;
        // An invalid definition also has to answer false here, because the projection is asked for
        // only after a successful import.
        EXPECT_EQ(reference.F_isProjected(), c.projected) << c.syntax << " " << c.definition;
    }
}

} // namespace
