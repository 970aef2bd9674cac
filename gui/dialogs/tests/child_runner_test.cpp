/*
 * Runs real child processes through the runner and checks what comes back: exit code or signal,
 * progress, messages in order and files written. Each test builds an argument list, starts the
 * runner, waits in a shared polling helper until the child has ended and only then collects the
 * end state. Progress and messages are taken after that point, so the expected values are final
 * ones.
 */
#include "gui/dialogs/child_runner.h"
#include "gui/dialogs/export_command.h"
#include "gui/dialogs/tests/dialog_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

using namespace Application_Base_Export;
using namespace Dialogs_Test;

namespace
{
S_childEnd F_waitForEnd(CChildRunner& runner)
{
    // The end is collected only once the runner reports itself inactive. The wait has no time
    // limit, so a child that never ends has to be terminated first.
    while (runner.F_isActive())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return runner.F_finish();
}
} // namespace

TEST(ChildRunnerTest, ARealExportEndsWithItsFilesAndProgress)
{
    CScratchFolder folder("runner");
    ASSERT_TRUE(F_writeDemoResult(folder.F_path("result.qdf"), 1000));
    S_sbetExport sbet;
    sbet.channel = "demo-nav";
    sbet.outputAccuracyFile = true;
    sbet.accuracyNaming = E_accuracyNaming::accuracySuffix;
    const auto arguments =
        F_sbetArguments(TRAJEX_PROGRAM, folder.F_path("result.qdf"), folder.F_path("run.out"), sbet);
    ASSERT_TRUE(arguments);

    CChildRunner runner;
    // Atomic because the wake may be called from a thread other than the test's.
    std::atomic<int> wakes = 0;
    runner.P_setWake([&] { ++wakes; });
    ASSERT_TRUE(runner.F_start(*arguments));
    const S_childEnd end = F_waitForEnd(runner);
    EXPECT_TRUE(end.F_succeeded());
    EXPECT_GE(wakes.load(), 1);
    EXPECT_FLOAT_EQ(runner.F_takeProgress(), 100.0F);
    EXPECT_TRUE(runner.F_takeMessages().empty());
    // The demo was written with 1000, so the sizes come to 136 bytes a record (17 doubles) and 80
    // bytes a record (10 doubles).
    EXPECT_EQ(std::filesystem::file_size(folder.F_path("run.out")), 136000u);
    EXPECT_EQ(std::filesystem::file_size(folder.F_path("run-accuracy.out")), 80000u);
}

TEST(ChildRunnerTest, AFailedExportIsAFailureWithItsMessagesInOrder)
{
    CScratchFolder folder("runner");
    S_sbetExport sbet;
    sbet.channel = "demo-nav";
    CChildRunner runner;
    ASSERT_TRUE(runner.F_start(
        *F_sbetArguments(TRAJEX_PROGRAM, folder.F_path("missing.qdf"), folder.F_path("run.out"), sbet)));
    const S_childEnd end = F_waitForEnd(runner);
    EXPECT_FALSE(end.F_succeeded());
    EXPECT_EQ(end.exitCode, 2);
    const auto messages = runner.F_takeMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].level, 2);
    EXPECT_EQ(messages[0].text,
              "failed to open input file " + folder.F_path("missing.qdf") + ": No such file or directory.");
    EXPECT_EQ(messages[1].level, 0);
    EXPECT_FALSE(std::filesystem::exists(folder.F_path("run.out")));
}

TEST(ChildRunnerTest, AKilledChildIsAFailureAndTheRunnerCanStartAgain)
{
    CChildRunner runner;
    // A child that never ends by itself: it waits for its input, which stays open.
    ASSERT_TRUE(runner.F_start({"/bin/cat"}));
    EXPECT_TRUE(runner.F_isActive());
    runner.P_terminate();
    const S_childEnd end = F_waitForEnd(runner);
    EXPECT_FALSE(end.F_succeeded());
    // Signal 9 is SIGKILL, which a child can neither catch nor ignore.
    EXPECT_EQ(end.signal, 9);

    // A start that fails must leave the runner inactive, or the next start could not be told from
    // one made over a running child.
    EXPECT_FALSE(runner.F_start({"/no/such/program"}));
    EXPECT_FALSE(runner.F_isActive());
    ASSERT_TRUE(runner.F_start({"/bin/cat"}));
    // Going out of scope with the child still running ends it and joins the receivers.
}
