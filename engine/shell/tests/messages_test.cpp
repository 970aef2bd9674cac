// The engine's catalogue and string table through the platform formatter.
#include "engine/shell/pelkor_ins_messages.h"

#include <gtest/gtest.h>

using Application_PelkorIns::F_formatMessage;

// Each case formats one id with its inserts and compares the whole text, punctuation included. Id
// 0 has a text of its own, so zero does not stand for "no message".
TEST(EngineMessages, TextsWithTheirInserts)
{
    struct _S_case
    {
        uint32_t m_id;
        Application_PelkorIns::TMessageInserts m_inserts;
        std::string m_text;
    };
    // Inserts may be signed, unsigned or text, and are placed by number, not by order of
    // appearance: for 601 the first insert, "2", comes out last, in the brackets.
    const _S_case cases[] = {
        {0, {}, "COM initialization failed."},
        {2, {}, "Error : command line syntax is not valid!"},
        {28, {200u, "05/03/2024 10:20:30"}, "starting processing (200 Hz) at 05/03/2024 10:20:30..."},
        {26, {-3, "12.5"}, "-3 missing IMU frame(s) detected at processing time = 12.5 s."},
        {53, {}, "outOfStraightness option is enabled"},
        {100, {}, "PelkorIns"},
        {218, {1, 2, 30}, "processing using GNSS engine version 1.2.30"},
        {564, {"start processing from end"}, "feature not implemented: start processing from end"},
        {596, {"libvorna.so"}, "failed to load the VORNA library 'libvorna.so'."},
        {601, {"2", "kalmanPeriod"}, "failed to set VORNA advanced parameter 'kalmanPeriod' (2)."},
        // The trailing blank is part of the text.
        {612, {"rover.sbf"}, "failed to load gnss rover file: 'rover.sbf' "},
        {8001, {}, "Wrong label"},
        // The rule texts are the parameter model's.
        {9065, {"GPS1"}, "Duplicated sensor label : GPS1."},
        {9066, {"GPS-LONG-1", "GPS-LONG"}, "sensor label 'GPS-LONG-1' has been replaced by 'GPS-LONG'"},
        {9000, {}, "Heading value not valid."},
    };
    for (const _S_case& test : cases)
        EXPECT_EQ(F_formatMessage(test.m_id, test.m_inserts), test.m_text) << test.m_id;
}

// The ids fall in gaps between defined ones and beyond them. 4000000000 does not fit a signed
// 32-bit integer, so it also shows that the id is printed unsigned.
TEST(EngineMessages, AnIdWithoutTextGivesTheUndefinedText)
{
    for (const uint32_t id : {1u, 21u, 54u, 99u, 101u, 9070u, 4000000000u})
        EXPECT_EQ(F_formatMessage(id), "Error message not defined (message id=" + std::to_string(id) + ")")
            << id;
    // The old content must be replaced, not appended to, and the overload must return the caller's
    // own string, hence the comparison of addresses.
    std::string text = "left over";
    EXPECT_EQ(&F_formatMessage(text, 54), &text);
    EXPECT_EQ(text, "Error message not defined (message id=54)");
}

// A placeholder without an insert stays visible: with two inserts for four places, %1 and %2 are
// filled while %3 and %4 remain.
TEST(EngineMessages, MissingInsertsStayAsWritten)
{
    EXPECT_EQ(F_formatMessage(5), "failed to open input file: %1.");
    EXPECT_EQ(F_formatMessage(24, {"DVL1", "dvl"}),
              "the data source for sensor 'DVL1' of type 'dvl' has been automatically set to %3.%4.");
}
