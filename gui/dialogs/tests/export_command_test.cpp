/*
 * Checks how export choices become argument vectors, target names, output file lists and parsed
 * values, without starting a program. Most tests walk a table: a settings struct is filled, the
 * function under test is called, and the whole vector is compared, so a changed option, order or
 * number of decimals fails. Where a choice cannot make a valid command the result holds no value,
 * and the refusal cases look for that. Only the test of targets needs a real folder, which it
 * takes from a temporary one.
 */
#include "gui/dialogs/export_command.h"
#include "platform/tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Application_Base_Export;
using T_arguments = std::vector<std::string>;

namespace
{
// Builds the vector a GIS case expects: program and "/remote" first, the options in the middle,
// source and target last. The blank in "run 1.qdf" shows that a path stays one element and gets no
// quotes.
T_arguments F_line(std::initializer_list<std::string> options)
{
    T_arguments line{"/gui/mapwright", "/remote"};
    line.insert(line.end(), options);
    line.insert(line.end(), {"/d/run 1.qdf", "/d/run 1.qdf.shp"});
    return line;
}
} // namespace

TEST(ExportCommandTest, GisArgumentsFollowTheChoices)
{
    // The decimation value is left alone, so the expected "/dec", "100" also pins its default;
    // likewise "/toffset", "0.000000" shows that simulation time is on unless switched off.
    S_gisExport every;
    every.channel = "NAV";
    every.latitudeField = "latitude";
    every.decimate = true;
    every.period = {10.0, 250.0};
    S_gisExport fileTime;
    fileTime.channel = "NAV";
    // Without simulation time "/toffset" is left out altogether, not sent as zero.
    fileTime.useSimulationTime = false;
    fileTime.format = "GeoJSON";
    // Period bounds are written with three decimals, so 1.23456 becomes "1.235", while time
    // offsets get six. With no lower bound set, "/from" is absent.
    fileTime.period.to = 1.23456;
    S_gisExport offset;
    offset.channel = "demo nav";
    offset.timeOffset = -1.5;
    const struct
    {
        S_gisExport settings;
        T_arguments expected;
    } cases[] = {
        {every, F_line({"/f", "ESRI Shapefile", "/c", "NAV", "/l", "latitude", "/dec", "100", "/toffset",
                        "0.000000", "/from", "10.000", "/to", "250.000"})},
        {fileTime, F_line({"/f", "GeoJSON", "/c", "NAV", "/to", "1.235"})},
        {offset, F_line({"/f", "ESRI Shapefile", "/c", "demo nav", "/toffset", "-1.500000"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(F_gisArguments("/gui/mapwright", "/d/run 1.qdf", "/d/run 1.qdf.shp", c.settings),
                  c.expected);
    // Settings left at their defaults, with no channel set, give no command.
    EXPECT_FALSE(F_gisArguments("p", "s", "t", S_gisExport{}));
}

TEST(ExportCommandTest, SbetArgumentsFollowTheChoices)
{
    // With the accuracy file off neither "/a" nor "/an" is sent, and the untouched timestamping
    // reference gives "week".
    S_sbetExport plain;
    plain.channel = "NAV";
    S_sbetExport suffix = plain;
    suffix.outputAccuracyFile = true;
    suffix.accuracyNaming = E_accuracyNaming::accuracySuffix;
    suffix.timestampingReference = 1;
    S_sbetExport prefix = plain;
    prefix.outputAccuracyFile = true;
    prefix.decimate = true;
    prefix.decimationValue = 7;
    // A bound of zero is still a bound: "/from", "0.000" must be sent, which a test of the number
    // for truth would drop.
    prefix.period.from = 0.0;
    const struct
    {
        S_sbetExport settings;
        T_arguments options;
    } cases[] = {
        {plain, {"/c", "NAV", "/tr", "week"}},
        {suffix, {"/c", "NAV", "/a", "/an", "accuracy", "/tr", "day"}},
        {prefix, {"/c", "NAV", "/a", "/an", "smrmsg", "/tr", "week", "/dec", "7", "/from", "0.000"}},
    };
    for (const auto& c : cases)
    {
        T_arguments expected{"trajex", "/remote"};
        expected.insert(expected.end(), c.options.begin(), c.options.end());
        expected.insert(expected.end(), {"in.qdf", "out.out"});
        EXPECT_EQ(F_sbetArguments("trajex", "in.qdf", "out.out", c.settings), expected);
    }
    EXPECT_FALSE(F_sbetArguments("p", "s", "t", S_sbetExport{}));
}

// "All" ignores the channel still held in the settings, "only" sends it after "/c" and "all but"
// after "/e". With an empty channel the last two give no command, since leaving the option out
// would export every channel.
TEST(ExportCommandTest, TextArgumentsRefuseASelectionWithoutChannel)
{
    const struct
    {
        S_textExport settings;
        std::optional<T_arguments> expected;
    } cases[] = {
        {{true, E_channelSelection::all, "NAV", {}},
         T_arguments{"s", "/remote", "/header", "yes", "in", "out"}},
        {{false, E_channelSelection::only, "NAV", {1.0, {}}},
         T_arguments{"s", "/remote", "/header", "no", "/c", "NAV", "/from", "1.000", "in", "out"}},
        {{true, E_channelSelection::allBut, "UTC", {}},
         T_arguments{"s", "/remote", "/header", "yes", "/e", "UTC", "in", "out"}},
        {{true, E_channelSelection::allBut, "", {}}, std::nullopt},
        {{true, E_channelSelection::only, "", {}}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(F_textArguments("s", "in", "out", c.settings), c.expected);
}

// Blanks around the number are dropped, so " \t7 " gives 7. Signs, inner blanks, trailing letters,
// a hexadecimal prefix and zero are refused, and so is 99999999999, which does not fit 32 bits.
TEST(ExportCommandTest, DecimationAcceptsOnlyPositiveDecimalIntegers)
{
    const struct
    {
        const char* text;
        std::optional<unsigned> value;
    } cases[] = {
        {"100", 100u},         {" \t7 ", 7u},          {"0", std::nullopt},           {"", std::nullopt},
        {"  ", std::nullopt},  {"+5", std::nullopt},   {"-5", std::nullopt},          {"5x", std::nullopt},
        {"1 2", std::nullopt}, {"0x10", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(F_parseDecimation(c.text), c.value) << '"' << c.text << '"';
}

TEST(ExportCommandTest, TargetsAndTheFilesARunWrites)
{
    // The folder must exist for its case below: a target folder that does not exist is passed over
    // for the source's own.
    const Test_Support::CTemporaryFolder temporary("gui_dialogs_targets");
    const std::filesystem::path& folder = temporary.F_folder();
    // The default extension takes the place of the source's, never follows it.
    EXPECT_EQ(F_defaultTarget("/runs/dive3.qdf", "", ".txt"), "/runs/dive3.txt");
    EXPECT_EQ(F_defaultTarget("/runs/dive3.qdf", "/no/such/folder", ".txt"), "/runs/dive3.txt");
    EXPECT_EQ(F_defaultTarget("/runs/dive3.qdf", folder.string(), ".shp"), (folder / "dive3.shp").string());
    // Only the last extension is replaced: the dot in the folder "v1.2" and the inner ".part"
    // stay.
    EXPECT_EQ(F_defaultTarget("/runs/v1.2/dive3.part.qdf", "", ".out"), "/runs/v1.2/dive3.part.out");
    EXPECT_EQ(F_defaultTarget("/runs/dive3", "", ".txt"), "/runs/dive3.txt");
    // A name that is only a leading dot and letters has no extension, as in std::filesystem, so
    // ".txt" is added after it.
    EXPECT_EQ(F_defaultTarget("/runs/.qdf", "", ".txt"), "/runs/.qdf.txt");
    EXPECT_EQ(F_replaceExtension("x.qdf.shp", ".geojson"), "x.qdf.geojson");
    EXPECT_EQ(F_replaceExtension("/d/x", ".geojson"), "/d/x.geojson");

    // The target comes first, then the companions the format writes under the same stem. A format
    // without companions, such as DXF below, gives the target alone.
    EXPECT_EQ(F_gisOutputFiles("/d/a.shp", "ESRI Shapefile"),
              (T_arguments{"/d/a.shp", "/d/a.shx", "/d/a.dbf", "/d/a.prj"}));
    EXPECT_EQ(F_gisOutputFiles("/d/a.gml", "GML"), (T_arguments{"/d/a.gml", "/d/a.xsd"}));
    EXPECT_EQ(F_gisOutputFiles("/d/a.tab", "MapInfo File"),
              (T_arguments{"/d/a.tab", "/d/a.dat", "/d/a.id", "/d/a.map"}));
    EXPECT_EQ(F_gisOutputFiles("/d/a.dxf", "DXF"), (T_arguments{"/d/a.dxf"}));

    // Only the accuracy file of the chosen convention is the run's: a file of the other convention
    // may be the user's own.
    S_sbetExport sbet;
    sbet.outputAccuracyFile = true;
    EXPECT_EQ(F_sbetOutputFiles("/d/D.out", sbet), (T_arguments{"/d/D.out", "/d/smrmsg_D.out"}));
    // The suffix goes before the extension, "D-accuracy.out", where the default convention puts
    // "smrmsg_" before the whole name.
    sbet.accuracyNaming = E_accuracyNaming::accuracySuffix;
    EXPECT_EQ(F_sbetOutputFiles("/d/D.out", sbet), (T_arguments{"/d/D.out", "/d/D-accuracy.out"}));
    // The suffix convention is still chosen here, but has no effect while the accuracy file is
    // off.
    sbet.outputAccuracyFile = false;
    EXPECT_EQ(F_sbetOutputFiles("/d/D.out", sbet), (T_arguments{"/d/D.out"}));
}

// A relative program name is joined to the folder and its ".." steps are resolved; a slash at the
// folder's end changes nothing. An absolute name replaces the folder.
TEST(ExportCommandTest, ProgramPathJoinsTheGuiFolder)
{
    EXPECT_EQ(F_programPath("/opt/suite/bin/", "../lib/../bin/trajex"), "/opt/suite/bin/trajex");
    EXPECT_EQ(F_programPath("/opt/suite/bin", "/usr/bin/trajex"), "/usr/bin/trajex");
}

TEST(ExportCommandTest, TemplateArgumentsIdentifyTheFilesInTheOrderMet)
{
    const std::vector<S_udtFile> files{
        {"/d/x.qdf", "", 0.0}, {"/d/y y.qdf", "2021-01-15T09:30:15.500", 0.0}, {"/d/z.qdf", "", 2.5}};
    // The one data source reads file 0, which is the input and goes by "main". The two other files
    // are used by no source and leave no trace, not even their origin or offset.
    EXPECT_EQ(F_udtArguments("templex", "/t/a.tkpudt", files, {{"nav", 0, "NAV", 0.0}}, {{"ship", "12"}},
                             "/d/out.txt", {}),
              (T_arguments{"templex", "/remote", "/t", "/t/a.tkpudt", "/ds", "nav", "main.NAV", "/p", "ship",
                           "12", "/d/x.qdf", "/d/out.txt"}));
    // Names follow first use, not the index: the sources use files 2, 1 and 2, so file 2 becomes
    // "file02", file 1 "file03", and the third source reuses "file02". File 0 stays the input
    // though no source reads it. Offsets of zero and empty origins are not sent.
    EXPECT_EQ(F_udtArguments("templex", "a", files,
                             {{"nav", 2, "N", 0.0}, {"gps", 1, "G", -0.5}, {"more", 2, "M", 0.0}},
                             {{"a", " 7 "}, {"b", "x"}}, "out", {{}, 9.0}),
              (T_arguments{"templex",    "/remote",  "/t",
                           "a",          "/to",      "9.000",
                           "/if",        "file02",   "/d/z.qdf",
                           "/if",        "file03",   "/d/y y.qdf",
                           "/ds",        "nav",      "file02.N",
                           "/ds",        "gps",      "file03.G",
                           "/ds",        "more",     "file02.M",
                           "/p",         "a",        " 7 ",
                           "/p",         "b",        "x",
                           "/toffset",   "file02",   "2.500000",
                           "/utcOrigin", "file03",   "2021-01-15T09:30:15.500",
                           "/toffset",   "file03.G", "-0.500000",
                           "/d/x.qdf",   "out"}));
}

// Integers must lie in the range of their type, so "byte" takes 255 but not 256 or -1. Blanks
// around a value are allowed, a decimal comma is not, and a type name the function does not know,
// such as "long", fits nothing.
TEST(ExportCommandTest, ParameterTextsFitTheirTypes)
{
    const struct
    {
        const char* type;
        const char* text;
        bool fits;
    } cases[] = {
        {"byte", "255", true},         {"byte", "256", false},    {"byte", "-1", false},
        {"byte", "", false},           {"byte", " 7 ", true},     {"char", "-128", true},
        {"char", "128", false},        {"word", "65535", true},   {"short", "-32769", false},
        {"dword", "4294967295", true}, {"int", "12x", false},     {"int", "-2147483648", true},
        {"double", "1e-3", true},      {"float", "\t2.5 ", true}, {"double", "1,5", false},
        {"long", "1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(F_fitsParameterType(c.type, c.text), c.fits) << c.type << " '" << c.text << "'";
}

TEST(ExportCommandTest, KmlArgumentsFollowTheChoices)
{
    S_kmlExport plain;
    plain.channel = "NAV";
    plain.groupingField = "mode"; // not sent while group output is off
    plain.linesColor = "ff0000ff";
    plain.useSimulationTime = false;
    // Copied from the plain settings, so the channel, grouping field and line colour carry over;
    // with group output on, the same "mode" now appears after "/gb".
    S_kmlExport every = plain;
    every.latitudeField = "lat";
    every.groupOutput = true;
    every.compress = false;
    // This mode sends "sd" and adds the two thresholds, which the other modes leave out.
    every.colorMode = E_pointColorMode::standardDeviation;
    every.lowThreshold = 0.5;
    every.highThreshold = 2.0;
    // A mode other than clamping to the ground brings the scale factor and offset onto the line.
    every.altitudeMode = E_altitudeMode::relativeToSeaFloor;
    every.altitudeOffset = -3.0;
    every.decimate = true;
    every.decimationValue = 4;
    every.useSimulationTime = true;
    // With points and lines off, only their "no" is sent: scale, width and colours are dropped,
    // even the line colour set above.
    S_kmlExport none = plain;
    none.outputPoints = false;
    none.outputLines = false;
    none.colorMode = E_pointColorMode::fixed;
    const struct
    {
        S_kmlExport settings;
        T_arguments options;
    } cases[] = {
        {plain,
         {"/c", "NAV", "/compress", "yes", "/points", "yes", "/pointScale", "1.000000", "/pointColor",
          "default", "/track", "yes", "/trackWidth", "1.000000", "/trackColor", "ff0000ff", "/am",
          "clampToGround"}},
        {every, {"/c",          "NAV",
                 "/l",          "lat",
                 "/gb",         "mode",
                 "/compress",   "no",
                 "/points",     "yes",
                 "/pointScale", "1.000000",
                 "/pointColor", "sd",
                 "/tmin",       "0.500000",
                 "/tmax",       "2.000000",
                 "/track",      "yes",
                 "/trackWidth", "1.000000",
                 "/trackColor", "ff0000ff",
                 "/am",         "relativeToSeaFloor",
                 "/asf",        "1.000000",
                 "/ao",         "-3.000000",
                 "/dec",        "4",
                 "/toffset",    "0.000000"}},
        {none, {"/c", "NAV", "/compress", "yes", "/points", "no", "/track", "no", "/am", "clampToGround"}},
    };
    for (const auto& c : cases)
    {
        T_arguments expected{"earthpin", "/remote"};
        expected.insert(expected.end(), c.options.begin(), c.options.end());
        expected.insert(expected.end(), {"in.qdf", "out.kmz"});
        EXPECT_EQ(F_kmlArguments("earthpin", "in.qdf", "out.kmz", c.settings), expected);
    }
    EXPECT_FALSE(F_kmlArguments("p", "s", "t", S_kmlExport{}));
}

TEST(ExportCommandTest, KmlColoursReadOnlyFromEightHexDigits)
{
    // Alpha, blue, green, red: ff0000ff is pure red, red being the low byte of the colour.
    EXPECT_EQ(F_parseKmlColor("ff0000ff"), 0x0000FFu);
    EXPECT_EQ(F_kmlColorText(F_parseKmlColor("ff0000ff")), "ff0000ff");
    // The alpha byte is written as ff whatever the number holds there: 0x123456 gives "ff123456",
    // and the next case, with alpha bits set, gives the same form.
    EXPECT_EQ(F_kmlColorText(0x123456u), "ff123456");
    EXPECT_EQ(F_kmlColorText(0xFF000000u | 0x0000FFu), "ff0000ff");
    EXPECT_EQ(F_parseKmlColor("FFFFAA55"), 0xFFAA55u);
    // Seven or nine digits, an empty text, a letter beyond f and a sign all fall back to mid grey
    // instead of a partly read colour.
    for (const char* grey : {"ff0000f", "ff0000ff0", "", "ff00zz00", "-f0000ff"})
        EXPECT_EQ(F_parseKmlColor(grey), 0x808080u) << grey;
}
