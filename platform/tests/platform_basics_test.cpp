/*
 * Checks three independent helpers: message formatting through a table of patterns and expected
 * texts, events with manual and automatic reset, and the form of new GUID texts. The tests share
 * no state, so a new format case needs only a new table row.
 */
#include "platform/event.h"
#include "platform/format_message.h"
#include "platform/guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

using namespace Platform;

TEST(FormatMessage, InsertsAndConversions)
{
    struct Case
    {
        const char* pattern;
        std::vector<CMessageArg> args;
        const char* expected;
    };
    const Case cases[] = {
        {"value %1.", {"abc"}, "value abc."},
        {"%1!d! and %2!u!", {-5, 7u}, "-5 and 7"},
        {"big %1!I64u!", {18446744073709551615ull}, "big 18446744073709551615"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"hex 0x%1!08X!", {0xABCu}, "hex 0x00000ABC"},
        {"100%% done", {}, "100% done"},
        {"missing %3 stays", {"a"}, "missing %3 stays"},
        {"id=%1!d!)", {9999}, "id=9999)"},
        {"ten %10", {1, 2, 3, 4, 5, 6, 7, 8, 9, "x"}, "ten x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(F_formatMessage(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(Event, ManualAndAutoReset)
{
    CEvent manual(true);
    EXPECT_FALSE(manual.F_wait(std::chrono::milliseconds(0)));
    manual.P_set();
    EXPECT_TRUE(manual.F_wait(std::chrono::milliseconds(0)));
    EXPECT_TRUE(manual.F_isSet());

    // The successful wait uses up the signal, so the event reads as unset afterwards, whether the
    // thread set it before or during the wait.
    CEvent automatic(false);
    std::thread setter([&] { automatic.P_set(); });
    EXPECT_TRUE(automatic.F_wait(std::chrono::seconds(10)));
    setter.join();
    EXPECT_FALSE(automatic.F_isSet());
}

TEST(Guid, FormAndUniqueness)
{
    std::string a = F_newGuidText();
    std::string b = F_newGuidText();
    // The fixed 4 and the 8, 9, a or b are a version 4 GUID's version and variant digits; capitals
    // would fail.
    EXPECT_TRUE(std::regex_match(
        a, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    EXPECT_NE(a, b);
}
