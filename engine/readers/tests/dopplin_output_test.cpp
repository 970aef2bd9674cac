// The engine's DVL reader on a file written by the PD6 importer, run as a child on a log written here.
#include "business/project/qdf_data_file.h"
#include "business/project/qdf_data_source.h"
#include "business/time/processing_time_reference.h"
#include "engine/readers/reader_dvl.h"
#include "engine/tests/engine_test_support.h"
#include "foundation/process.h"
#include "foundation/process_pipe.h"
#include "foundation/tests/process_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using Application_Readers_Ins::CReaderDvl;
using Business_Processing::CProcessingTime;
using Business_Processing::CQdfDataFile;
using Business_Processing::CQdfDataSource;

namespace
{

// Runs the importer on the log with its standard input open until it ends; its exit code.
int F_runDopplin(const std::string& input, const std::string& output)
{
    Communication_Process::CProcessPipe standardInput;
    Communication_Process::CProcessPipe standardOutput;
    EXPECT_TRUE(standardInput.F_create() && standardOutput.F_create());
    Communication_Process::CProcess process;
    // The same write end serves the child's output and error streams, so the text shown on a
    // failure holds both.
    EXPECT_TRUE(process.F_start({DOPPLIN_PROGRAM, "/remote", input, output}, false,
                                standardInput.F_getReadEnd(), standardOutput.F_getWriteEnd(),
                                standardOutput.F_getWriteEnd()));
    standardInput.P_closeReadEnd();
    // The parent's copy must be closed before the loop below: while any write end stays open, read
    // waits for more instead of returning 0 at the end.
    standardOutput.P_closeWriteEnd();
    std::string text;
    char buffer[512];
    // The pipe is drained before waiting for the child, which could otherwise block on a full pipe
    // and never end.
    for (ssize_t got = 0; (got = ::read(standardOutput.F_getReadEnd(), buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    Process_Test::P_expectEnd(process);
    // The count ties this helper to the log of the test below: two ensembles of ten lines each.
    EXPECT_NE(text.find("process completed. 20 records accepted, 0 records rejected."), std::string::npos)
        << text;
    return process.F_getExitCode();
}

} // namespace

TEST(DopplinOutput, EngineReadsBottomAndWaterTrackAsDvlSpeeds)
{
    Engine_Test::CTemporaryFolder folder;
    const std::string log = folder.F_path("dvl.pd6");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the importer opens it. The two :TS times end in 1550 and 1600, half a second apart.
    std::ofstream(log) << ":SA,+02.50,-01.25,123.45\n:TS,21011509301550,35.0,+12.5,5.0,1500.0,0\n"
                          ":WI,-100,200,-30,32768,A\n:WS,1,2,3,A\n:WE,1,2,3,A\n:WD,1,2,3,4,5\n"
                          ":BI,1000,-2000,50,5,A\n:BS,1,2,3,A\n:BE,1,2,3,A\n:BD,10.5,-3.2,0.1,25.5,0.5\n"
                          ":SA,+02.50,-01.25,123.45\n:TS,21011509301600,35.0,+12.5,5.0,1490.0,0\n"
                          ":WI,-110,210,-31,32768,A\n:WS,1,2,3,A\n:WE,1,2,3,A\n:WD,1,2,3,4,5\n"
                          ":BI,1010,-2010,51,5,A\n:BS,1,2,3,A\n:BE,1,2,3,A\n:BD,10.5,-3.2,0.1,25.0,0.5\n";
    const std::string output = folder.F_path("dvl.qdf");
    ASSERT_EQ(F_runDopplin(log, output), 0);

    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(output, 0) && file.F_readHeader());
    Business_Processing::CProcessingTimeReference reference;
    CQdfDataFile dataFile(output, Tools_DateTime::CDateTimeSpan(), reference);

    CQdfDataSource bottomSource(&dataFile, "DVL_BT");
    CReaderDvl bottom;
    ASSERT_TRUE(bottom.F_open(file.F_getChannelByName("DVL_BT"), &bottomSource));
    bottom.F_goToFirst();
    CProcessingTime time;
    ASSERT_TRUE(bottom.F_readNext(time));
    EXPECT_DOUBLE_EQ(time.F_getElapsedTime().F_getSeconds(), 0.0);
    // The :BI line holds 1000, -2000, 50 in mm/s. The first speed is its second value, the second
    // is its first value negated, and the third keeps its place: -2.0, -1.0 and 0.05 m/s.
    EXPECT_FLOAT_EQ(bottom.F_getData().speed[0], -2.0F);
    EXPECT_FLOAT_EQ(bottom.F_getData().speed[1], -1.0F);
    EXPECT_FLOAT_EQ(bottom.F_getData().speed[2], 0.05F);
    EXPECT_FLOAT_EQ(bottom.F_getData().altitude, 25.5F);
    EXPECT_FLOAT_EQ(bottom.F_getData().sensorSoundVelocity, 1500.0F);
    EXPECT_FLOAT_EQ(bottom.F_getData().speedSd[0], 0.5F);
    ASSERT_TRUE(bottom.F_readNext(time));
    EXPECT_DOUBLE_EQ(time.F_getElapsedTime().F_getSeconds(), 0.5);
    EXPECT_FLOAT_EQ(bottom.F_getData().altitude, 25.0F);
    // Two ensembles give two records, so a third read has to fail.
    EXPECT_FALSE(bottom.F_readNext(time));

    // The water track has a source and reader of its own, so the bottom reader, now at its end,
    // does not affect where it starts.
    CQdfDataSource waterSource(&dataFile, "DVL_WT");
    CReaderDvl water;
    ASSERT_TRUE(water.F_open(file.F_getChannelByName("DVL_WT"), &waterSource));
    water.F_goToFirst();
    ASSERT_TRUE(water.F_readNext(time));
    // The same axis change as for the bottom track: -100 and 200 in :WI become 0.2 and 0.1 m/s.
    EXPECT_FLOAT_EQ(water.F_getData().speed[0], 0.2F);
    EXPECT_FLOAT_EQ(water.F_getData().speed[1], 0.1F);
    // The altitude of 25.5 in the same ensemble belongs to the bottom track and must not show up
    // here.
    EXPECT_FLOAT_EQ(water.F_getData().altitude, 0.0F);
    ASSERT_TRUE(water.F_readNext(time));
    // 1490.0 appears only in the second :TS line, which shows that the reader has moved on to the
    // second ensemble.
    EXPECT_FLOAT_EQ(water.F_getData().externalSoundVelocity, 1490.0F);
}
