/*
 * These tests build a small "zupt" element from each attribute string, run F_readPeriod on it
 * through a hand-made reading context, and compare the result flag, both bounds and the reported
 * messages with a table. A second test writes time inputs to the shared trace stream and checks
 * the exact text in the file. The trace has to be opened before the writes and closed before its
 * file is read.
 */
#include "parameters/adaptor_library.h"
#include "platform/xml_document.h"
#include "storage_xml/project/cormal_ins_project_file.h"
#include "storage_xml/project/project_period_reader.h"
#include "storage_xml/project/tests/project_loader_test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unistd.h>

namespace
{

using ProjectLoaderTest::CRecordingNotifier;

using Tools_DateTime::c_ticksPerSecond;

struct _S_end
{
    // When false, m_ticks is not looked at, because the check stops at validity.
    bool m_valid;
    std::optional<int64_t> m_ticks; // none: undefined (open)
};

struct _S_case
{
    // Spliced as is into the element; an empty string gives an element with neither bound.
    const char* m_attributes;
    bool m_passes;
    _S_end m_from;
    _S_end m_to;
    // The whole list expected, in order: 'from' is reported before 'to', and an empty list means
    // that nothing may be reported.
    std::vector<std::string> m_messages;
};

// These three texts are compared whole, so a change of wording in the reader has to be made here
// too.
const std::string c_fromInvalid = "The 'from' member of the period is invalid.";
const std::string c_toInvalid = "The 'to' member of the period is invalid.";
const std::string c_notBefore = "The 'from' value is greater or equal to the 'to' value.";

TEST(ProjectPeriodReader, BoundsChecksAndMessages)
{
    // Ticks are 10,000,000 to the second, so "20.5" gives 205000000, and "0:01:00" is 60 seconds.
    // The order check is strict: 3600 to 3600 is refused like 3600 to 1800. An absent bound is
    // valid but undefined and passes, whereas an empty 'to' is invalid.
    const _S_case cases[] = {
        {"", true, {true, std::nullopt}, {true, std::nullopt}, {}},
        {R"(from="10" to="20.5")", true, {true, 10 * c_ticksPerSecond}, {true, 205000000}, {}},
        {R"(from="3600" to="1800")",
         false,
         {true, 3600 * c_ticksPerSecond},
         {true, 1800 * c_ticksPerSecond},
         {c_notBefore}},
        {R"(from="3600" to="3600")",
         false,
         {true, 3600 * c_ticksPerSecond},
         {true, 3600 * c_ticksPerSecond},
         {c_notBefore}},
        // A time before the time reference is a time like any other.
        {R"(from="-10" to="20")", true, {true, -10 * c_ticksPerSecond}, {true, 20 * c_ticksPerSecond}, {}},
        // A bound that does not read is reported, never taken as time 0.
        {R"(from="abc")", false, {false, std::nullopt}, {true, std::nullopt}, {c_fromInvalid}},
        {R"(from="abc" to="")",
         false,
         {false, std::nullopt},
         {false, std::nullopt},
         {c_fromInvalid, c_toInvalid}},
        {R"(to="0:01:00")", true, {true, std::nullopt}, {true, 60 * c_ticksPerSecond}, {}},
    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.m_attributes);
        Platform::CXmlDocument document;
        std::string error;
        // A failure here leaves the whole test, so the remaining rows do not run.
        ASSERT_TRUE(document.F_loadText(std::string("<zupt ") + c.m_attributes + "/>", error)) << error;
        PelkorIns::Business_Project::CAdaptorLibrary library;
        CRecordingNotifier notifier;
        const Storage_Xml::CCormalInsProjectFile::TSubstitutions none;
        Storage_Xml::CCormalInsProjectFile context("", none, none, "/", library, notifier);
        // F_readPeriod takes no element argument; the context's current node is what tells it
        // where to read.
        context.P_setCurrentNode(document.F_getRoot());

        Business_Processing::CUserProcessingPeriod period;
        // The bounds are checked even after a refusal: from 3600 to 1800 returns false, yet both
        // values must be in the period.
        EXPECT_EQ(Storage_Xml::F_readPeriod(context, period), c.m_passes);

        const auto expectEnd = [](const Storage_Xml::TProcessingTimeInput& end, const _S_end& expected)
        {
            EXPECT_EQ(end.F_isValid(), expected.m_valid);
            if (!expected.m_valid)
                return;
            EXPECT_FALSE(end.F_isSet()); // the typed text is not kept
            EXPECT_EQ(end.F_getValue().F_isUndefined(), !expected.m_ticks.has_value());
            if (expected.m_ticks)
            {
                EXPECT_EQ(end.F_getValue().F_getElapsedTime().F_getTicks(), *expected.m_ticks);
            }
        };
        expectEnd(period.F_getFrom(), c.m_from);
        expectEnd(period.F_getTo(), c.m_to);
        std::vector<std::string> messages;
        for (const auto& [level, text] : notifier.m_messages)
        {
            // Checked apart from the text, so that m_messages in the table can hold texts alone.
            EXPECT_EQ(level, 2);
            messages.push_back(text);
        }
        EXPECT_EQ(messages, c.m_messages);
    }
}

TEST(ProjectPeriodReader, TraceOfProcessingTimes)
{
    // The process id keeps test programs running at the same time from writing to one file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("period_trace_" + std::to_string(::getpid()) + ".txt");
    Storage_Xml::CProjectTraceStream& trace = Storage_Xml::CProjectTraceStream::F_get();
    ASSERT_TRUE(trace.F_open(path.string()));
    using Storage_Xml::TProcessingTimeInput;
    Storage_Xml::P_traceTimeInput(Storage_Xml::F_newProcessingTimeInput()); // absent: nothing
    // With both a text and a value, the text comes first and the ticks follow: 10 seconds give
    // "100000000".
    Storage_Xml::P_traceTimeInput(TProcessingTimeInput(
        "10", Business_Processing::CProcessingTime(Tools_DateTime::CDateTimeSpan(10 * c_ticksPerSecond))));
    // Marks where one input ends and the next begins; nothing before the first '=' in the result
    // proves that the absent input wrote nothing.
    trace << "|";
    Storage_Xml::P_traceTimeInput(TProcessingTimeInput(std::string("abc")));
    // Closing first makes sure that all the text has reached the file when it is read back.
    trace.P_close();
    EXPECT_EQ(ProjectLoaderTest::F_contentOf(path), "=\"10\" (  = \"100000000\" )|=\"abc\"");
    std::filesystem::remove(path);
}

} // namespace
