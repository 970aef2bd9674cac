// Every program with an output named like each kind of file it reads (its data, job, template,
// definition, schema, settings, and the names it derives from its output) or like one of its own
// files (its executable, the data files beside it): refused before anything is written, with both
// files named, every file as it was.
#include "programs/tests/program_runs.h"

#include <gtest/gtest.h>

using namespace Programs_Test;

namespace
{

// One row of the first test's table: the command to run and the two paths its refusal has to
// quote. Rows are brace-initialised in member order, so a new member or a changed order affects
// every row.
struct _S_case
{
    // Shown in the trace when a check fails, but it also steers the loop: a kind starting with
    // "own " has its target copied aside before the run and put back if it changed.
    std::string m_kind;                   // which input the output hits
    // The front element is used again to find the program's settings file and to name the trace
    // and the copy set aside.
    std::vector<std::string> m_arguments; // the program first
    // Also used as a real path by the loop, which copies, fingerprints and restores it, so it must
    // name the file that would be hit, even where the command line gives a different name.
    std::string m_output;                 // as the message names it
    std::string m_input;
};

class OutputIsInput : public ::testing::Test
{
  protected:
    // Runs before each test, on a folder of its own. A failed ASSERT here keeps the test body from
    // running, so the tests can rely on all of these inputs being there.
    void SetUp() override
    {
        P_writeNmea(F_path("fixes.nmea"), 20);
        P_writePd6(F_path("dvl.pd6"), 5);
        P_writeSurvey(F_path("survey.txt"), 20);
        fs::copy_file(c_data + "/survey.def.xml", F_path("survey.def.xml"));
        fs::copy_file(c_data + "/track.tpl.xml", F_path("track.tpl.xml"));
        ASSERT_TRUE(F_writeResult(F_path("result.qdf"), 50));
        ASSERT_TRUE(F_writeRawLog(F_path("dive.log"), 300));
        fs::create_directory(F_path("mission"));
        ASSERT_TRUE(F_writeMission(F_path("mission"), 2));
        // Inputs under the names a run derives from its output.
        fs::copy_file(F_path("result.qdf"), F_path("smrmsg_export.sbet"));
        // The /an accuracy run with output export.sbet is expected to reach this name; without /an
        // the same output leads to smrmsg_export.sbet.
        fs::copy_file(F_path("result.qdf"), F_path("export-accuracy.sbet"));
        // Holds a result under a shapefile part's name, so that Mapwright can be given track.dbf
        // as its data while writing track.shp.
        fs::copy_file(F_path("result.qdf"), F_path("track.dbf"));
        // A recording as the decoder names it, with its decoding report and project beside it.
        fs::copy_file(F_path("result.qdf"), F_path("rec-ins.qdf"));
        // The stream is a temporary, closed at the end of the statement, so the text is on file
        // before any program starts.
        std::ofstream(F_path("rec.log.xml")) << "<pelkorDecodeLog/>";
        std::ofstream(F_path("rec.tkprjx")) << "<project/>";
        // Names expected from the decoder for /o decoded.qdf. Each is a copy of the raw log
        // because the decoder is given it as its input in the matching row.
        for (const char* name :
             {"decoded-ins.qdf", "decoded.log.xml", "decoded-ins.conf.xml", "decoded-ins-2.qdf"})
            fs::copy_file(F_path("dive.log"), F_path(name));
        // The engine row writes run.qdf and passes this file as file01, so the collision is with
        // the forward result's name and not with the output named on the command line.
        fs::copy_file(F_path("mission/mission.qdf"), F_path("mission/run-fw.qdf"));
    }

    std::string F_path(const std::string& name) const { return m_folder.F_path(name); }

    // A member and not a static, so each test has its own instance, built before SetUp fills it.
    Exporters_Test::CScratchFolder m_folder{"output_is_input"};
};

// Builds the whole table first, then puts each row through one loop: snapshot, run, check the exit
// code and message, restore if needed, compare. The checks in the loop are EXPECTs, so one
// program's failure does not hide the results of those after it.
TEST_F(OutputIsInput, EveryProgramRefusesBeforeWritingAndNamesBothFiles)
{
    const std::string sentrel = SENTREL_PROGRAM;
    const std::string dopplin = DOPPLIN_PROGRAM;
    const std::string tabulon = TABULON_PROGRAM;
    const std::string templex = TEMPLEX_PROGRAM;
    const std::string trajex = TRAJEX_PROGRAM;
    const std::string mapwright = MAPWRIGHT_PROGRAM;
    const std::string trackscan = TRACKSCAN_PROGRAM;
    const std::string decoder = PELKOR_DECODE_PROGRAM;
    const std::string engine = PELKOR_INS_PROGRAM;
    const std::string nmea = F_path("fixes.nmea");
    const std::string pd6 = F_path("dvl.pd6");
    const std::string survey = F_path("survey.txt");
    const std::string definition = F_path("survey.def.xml");
    const std::string result = F_path("result.qdf");
    const std::string track = F_path("track.tpl.xml");
    const std::string raw = F_path("dive.log");
    const std::string job = F_path("mission/job.xml");
    const std::string mission = F_path("mission/mission.qdf");
    // These helpers fix a valid set of inputs and vary just the output, so that the output path is
    // what the refusal depends on. They capture the paths by reference and are used only while
    // those locals live.
    const auto tabulonRun = [&](const std::string& output)
    { return std::vector<std::string>{tabulon, "/remote", "/def", definition, survey, output}; };
    const auto templexRun = [&](const std::string& output)
    { return std::vector<std::string>{templex, "/remote", "/t", track, result, output}; };
    // The callers pass "text", where the refusal names the /o path itself. The qdf rows are
    // written out in the table, since there /o decoded.qdf is expected to hit derived names such
    // as decoded-ins.qdf.
    const auto decoderRun = [&](const std::string& output, const std::string& format = "qdf") {
        return std::vector<std::string>{decoder, "/remote", "/f",   format, "/decipher",
                                        "no",    "/o",      output, raw};
    };
    const auto engineRun = [&](const std::string& output)
    { return std::vector<std::string>{engine, "/remote", "/file", "output", output, job}; };
    // Found from the program's path and not in the scratch folder, so the loop has to add these
    // files to its snapshot by name.
    const std::string schema = F_besideProgram(tabulon, "generic-text-definition.xsd");
    const std::string templateSchema = F_besideProgram(templex, "user-defined-template.xsd");
    const std::string page = F_besideProgram(trackscan, "Trackscan.template.html");

    const std::string engineSchema = F_besideProgram(engine, "pelkor-ins-parameters.xsd");
    const std::string styleSheet = F_besideProgram(decoder, "conf-ins.html.xsl");

    // Most rows use one path as both input and output. In the derived rows the command line holds
    // two different names: output track.shp with data track.dbf must be refused with track.dbf
    // quoted on both sides of the message.
    std::vector<_S_case> cases = {
        {"data", {sentrel, "/remote", nmea, nmea}, nmea, nmea},
        {"settings",
         {sentrel, "/remote", nmea, F_settingsOf(sentrel)},
         F_settingsOf(sentrel),
         F_settingsOf(sentrel)},
        {"data", {dopplin, "/remote", pd6, pd6}, pd6, pd6},
        {"settings",
         {dopplin, "/remote", pd6, F_settingsOf(dopplin)},
         F_settingsOf(dopplin),
         F_settingsOf(dopplin)},
        {"data", tabulonRun(survey), survey, survey},
        {"definition", tabulonRun(definition), definition, definition},
        {"schema", tabulonRun(schema), schema, schema},
        {"settings", tabulonRun(F_settingsOf(tabulon)), F_settingsOf(tabulon), F_settingsOf(tabulon)},
        {"data", templexRun(result), result, result},
        {"template", templexRun(track), track, track},
        {"schema", templexRun(templateSchema), templateSchema, templateSchema},
        {"settings", templexRun(F_settingsOf(templex)), F_settingsOf(templex), F_settingsOf(templex)},
        {"data", {trajex, "/remote", "/c", "demo-nav", result, result}, result, result},
        {"accuracy file",
         {trajex, "/remote", "/a", "/c", "demo-nav", F_path("smrmsg_export.sbet"), F_path("export.sbet")},
         F_path("smrmsg_export.sbet"),
         F_path("smrmsg_export.sbet")},
        {"accuracy file",
         {trajex, "/remote", "/a", "/an", "accuracy", "/c", "demo-nav", F_path("export-accuracy.sbet"),
          F_path("export.sbet")},
         F_path("export-accuracy.sbet"),
         F_path("export-accuracy.sbet")},
        {"settings",
         {trajex, "/remote", "/c", "demo-nav", result, F_settingsOf(trajex)},
         F_settingsOf(trajex),
         F_settingsOf(trajex)},
        {"data", {mapwright, "/remote", "/c", "demo-nav", "/f", "GeoJSON", result, result}, result, result},
        {"shapefile part",
         {mapwright, "/remote", "/c", "demo-nav", "/f", "ESRI Shapefile", F_path("track.dbf"),
          F_path("track.shp")},
         F_path("track.dbf"),
         F_path("track.dbf")},
        {"settings",
         {mapwright, "/remote", "/c", "demo-nav", "/f", "GeoJSON", result, F_settingsOf(mapwright)},
         F_settingsOf(mapwright),
         F_settingsOf(mapwright)},
        {"data", {trackscan, "/remote", result, result}, result, result},
        {"decoder log",
         {trackscan, "/remote", F_path("rec-ins.qdf"), F_path("rec.log.xml")},
         F_path("rec.log.xml"),
         F_path("rec.log.xml")},
        {"project",
         {trackscan, "/remote", F_path("rec-ins.qdf"), F_path("rec.tkprjx")},
         F_path("rec.tkprjx"),
         F_path("rec.tkprjx")},
        {"report template", {trackscan, "/remote", result, page}, page, page},
        {"settings",
         {trackscan, "/remote", result, F_settingsOf(trackscan)},
         F_settingsOf(trackscan),
         F_settingsOf(trackscan)},
        {"data", decoderRun(raw, "text"), raw, raw},
        {"data file",
         {decoder, "/remote", "/f", "qdf", "/decipher", "no", "/o", F_path("decoded.qdf"),
          F_path("decoded-ins.qdf")},
         F_path("decoded-ins.qdf"),
         F_path("decoded-ins.qdf")},
        {"report",
         {decoder, "/remote", "/f", "qdf", "/decipher", "no", "/o", F_path("decoded.qdf"),
          F_path("decoded.log.xml")},
         F_path("decoded.log.xml"),
         F_path("decoded.log.xml")},
        {"configuration log",
         {decoder, "/remote", "/f", "qdf", "/decipher", "no", "/o", F_path("decoded.qdf"),
          F_path("decoded-ins.conf.xml")},
         F_path("decoded-ins.conf.xml"),
         F_path("decoded-ins.conf.xml")},
        {"numbered data file",
         {decoder, "/remote", "/f", "qdf", "/decipher", "no", "/o", F_path("decoded.qdf"),
          F_path("decoded-ins-2.qdf")},
         F_path("decoded-ins-2.qdf"),
         F_path("decoded-ins-2.qdf")},
        {"settings", decoderRun(F_settingsOf(decoder), "text"), F_settingsOf(decoder), F_settingsOf(decoder)},
        {"job", engineRun(job), job, job},
        {"data", engineRun(mission), mission, mission},
        {"forward result",
         {engine, "/remote", "/file", "output", F_path("mission/run.qdf"), "/file", "file01",
          F_path("mission/run-fw.qdf"), job},
         F_path("mission/run-fw.qdf"),
         F_path("mission/run-fw.qdf")},
        {"settings", engineRun(F_settingsOf(engine)), F_settingsOf(engine), F_settingsOf(engine)},
        // The program's own files: its executable and the data files installed beside it.
        {"own schema", engineRun(engineSchema), engineSchema, engineSchema},
        {"own style sheet", decoderRun(styleSheet, "text"), styleSheet, styleSheet},
    };
    // Adds a row for each of the nine programs with its own executable as the output. The kind
    // begins with "own ", so the loop keeps a copy of the executable during the run.
    for (const auto& [program, run] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {sentrel, {sentrel, "/remote", nmea, sentrel}},
             {dopplin, {dopplin, "/remote", pd6, dopplin}},
             {tabulon, tabulonRun(tabulon)},
             {templex, templexRun(templex)},
             {trajex, {trajex, "/remote", "/c", "demo-nav", result, trajex}},
             {mapwright, {mapwright, "/remote", "/c", "demo-nav", "/f", "GeoJSON", result, mapwright}},
             {trackscan, {trackscan, "/remote", result, trackscan}},
             {decoder, decoderRun(decoder, "text")},
             {engine, engineRun(engine)},
         })
        cases.push_back({"own executable", run, program, program});
    // The rows share one scratch folder that is not refilled between them, so each run must leave
    // the inputs intact for the next.
    for (const _S_case& c : cases)
    {
        const std::string program = fs::path(c.m_arguments.front()).filename().string();
        SCOPED_TRACE(program + ", output over its " + c.m_kind);
        // The program's own files beside it, which it reads, are part of the files kept.
        const std::vector<std::string> own{F_settingsOf(c.m_arguments.front()),
                                           schema,
                                           templateSchema,
                                           page,
                                           engineSchema,
                                           styleSheet,
                                           c.m_arguments.front()};
        // Taken before the kept copy is made. That copy lies in the same folder, so it has to be
        // gone again before the second snapshot.
        const auto before = F_snapshot(m_folder.F_folder(), own);
        // A copy of the build tree's file that the run may replace, put back if it did, so that a
        // failure here leaves the other tests their programs.
        const std::string kept = F_path("kept-" + program);
        // Searching backwards from position 0 can match only at the start: "own schema" gives
        // true, plain "schema" false.
        const bool ownFile = c.m_kind.rfind("own ", 0) == 0;
        // Rows of one program share a kept name, as the engine's "own schema" and "own executable"
        // do, so overwriting lets the copy succeed even if an earlier one is still there.
        if (ownFile)
            fs::copy_file(c.m_output, kept, fs::copy_options::overwrite_existing);
        const Exporters_Test::_S_childRun run =
            Exporters_Test::F_runChild(c.m_arguments, std::chrono::seconds(120));
        // A wrong argument would also end with a nonzero code, so the message check below is what
        // ties the failure to the collision.
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("the output file " + c.m_output + " is the input file " + c.m_input),
                  std::string::npos)
            << run.output << run.error;
        // Looks at the file only after the child has ended, and before the kept copy is removed,
        // as that copy is the sole source for putting it back.
        if (ownFile && F_fingerprint(c.m_output) != F_fingerprint(kept))
        {
            // Records the failure without leaving the loop body, so the restore below still runs.
            ADD_FAILURE() << c.m_output << " was replaced";
            fs::copy_file(kept, c.m_output, fs::copy_options::overwrite_existing);
            // Puts the mode back as well as the content, since an executable without its execute
            // bit could not be started by later tests.
            fs::permissions(c.m_output, fs::status(kept).permissions());
        }
        // Must come before the comparison below, which would otherwise report the copy as a new
        // file.
        if (ownFile)
            fs::remove(kept);
        EXPECT_EQ(F_snapshot(m_folder.F_folder(), own), before);
        // Looks in the output's own folder, which for settings and own files can lie outside the
        // scratch folder, where the snapshot would not show a leftover temporary.
        EXPECT_TRUE(F_partials(fs::path(c.m_output).parent_path().string()).empty());
    }
}

// Emptiness matters here: the standard library's remove deletes an empty folder but fails on a
// filled one, so a program that clears the output path before writing would lose just this kind.
TEST_F(OutputIsInput, AnEmptyFolderAtAnOutputPathIsRefusedAndStays)
{
    const std::string folder = F_path("empty.out");
    fs::create_directory(folder);
    const std::string result = F_path("result.qdf");
    // The inputs are valid and differ from the output, so the folder is the one reason to refuse.
    // The decoder runs with text, where /o is the output path itself.
    const std::vector<std::vector<std::string>> runs = {
        {SENTREL_PROGRAM, "/remote", F_path("fixes.nmea"), folder},
        {DOPPLIN_PROGRAM, "/remote", F_path("dvl.pd6"), folder},
        {TABULON_PROGRAM, "/remote", "/def", F_path("survey.def.xml"), F_path("survey.txt"), folder},
        {TEMPLEX_PROGRAM, "/remote", "/t", F_path("track.tpl.xml"), result, folder},
        {TRAJEX_PROGRAM, "/remote", "/c", "demo-nav", result, folder},
        {MAPWRIGHT_PROGRAM, "/remote", "/c", "demo-nav", "/f", "GeoJSON", result, folder},
        {TRACKSCAN_PROGRAM, "/remote", result, folder},
        {PELKOR_DECODE_PROGRAM, "/remote", "/f", "text", "/decipher", "no", "/o", folder, F_path("dive.log")},
        {PELKOR_INS_PROGRAM, "/remote", "/file", "output", folder, F_path("mission/job.xml")},
    };
    for (const auto& arguments : runs)
    {
        SCOPED_TRACE(fs::path(arguments.front()).filename().string());
        // No list of own files is needed, since the outputs here all lie in the scratch folder.
        // Taken anew for each program, so a change is reported against the run that made it.
        const auto before = F_snapshot(m_folder.F_folder());
        const Exporters_Test::_S_childRun run =
            Exporters_Test::F_runChild(arguments, std::chrono::seconds(120));
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("the output file " + folder + " is a folder"), std::string::npos)
            << run.output;
        // Checked directly, so the result does not depend on whether a snapshot records empty
        // folders.
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_TRUE(fs::is_empty(folder));
        EXPECT_EQ(F_snapshot(m_folder.F_folder()), before);
    }
}

} // namespace
