/*
 * Tests the sentence classes in layers: framing and checksum first, then the conversion of degrees
 * and minutes, then the PTSAG sentence built on both. Most tests are tables of a text and its
 * expected result, with the text or a reason printed on failure. F_withChecksum completes a body
 * into a sentence, so that PTSAG cases get past the base parse and are judged on their fields.
 * Formatting is checked by comparing texts or by parsing the output again.
 */
#include "business/text_formats/nmea_sentence.h"
#include "business/text_formats/nmea_sentence_ptsag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace
{

using namespace Communication_Protocol_Nmea;

// The sentence with its checksum appended.
std::string F_withChecksum(const std::string& body)
{
    // The body is passed without "$", which the checksum leaves out. Zero padding matters because
    // the parser wants exactly two digits.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "*%02X", CNmeaSentence::F_checksum(body));
    return "$" + body + buffer;
}

TEST(NmeaSentence, ParseChecksumsAndFields)
{
    CNmeaSentence sentence;
    // Five fields follow the address, and the one at index 3 is empty, between the two adjacent
    // commas.
    const std::string good = F_withChecksum("GPGGA,123519,4807.038,N,,E");
    ASSERT_TRUE(sentence.F_parse(good, true));
    EXPECT_EQ(sentence.F_getAddress(), "GPGGA");
    ASSERT_EQ(sentence.F_getFields().size(), 5u);
    std::string field;
    ASSERT_TRUE(sentence.F_getField(3, field));
    EXPECT_EQ(field, ""); // empty words stay
    ASSERT_TRUE(sentence.F_getField(4, field));
    EXPECT_EQ(field, "E");
    EXPECT_FALSE(sentence.F_getField(5, field));

    // "$A*41" and "$J*4A": lower-case digits read too.
    EXPECT_TRUE(sentence.F_parse("$J*4a", true));
    EXPECT_TRUE(sentence.F_parse("$J*4A", true));

    struct Case
    {
        std::string text;
        bool verify;
        bool result;
    };
    std::string wrong = good;
    // Replaces the last checksum digit by one that surely differs: "0" becomes "1" and anything
    // else becomes "0".
    wrong[wrong.size() - 1] = wrong[wrong.size() - 1] == '0' ? '1' : '0';
    const Case cases[] = {
        {wrong, true, false},
        {wrong, false, true},
        {"$GPGGA,1,2", false, false},    // no checksum part, even unverified
        {"$GPGGA,1,2*G0", false, false}, // G is no hexadecimal digit
        {"$GPGGA,1,2*0", false, false},
        {good + "\r", true, false},    // line ends are the caller's
        {good.substr(1), true, false}, // no "$"
        {"$*00", true, true},
        {"", false, false},
    };
    // One object takes all the cases in turn, so nothing left over from one parse may influence
    // the next.
    for (const Case& c : cases)
        EXPECT_EQ(sentence.F_parse(c.text, c.verify), c.result) << c.text;

    // The exclusive or of no characters is 0, hence "00". Without a comma there are no fields at
    // all, not one empty field.
    ASSERT_TRUE(sentence.F_parse("$*00", true));
    EXPECT_EQ(sentence.F_getAddress(), "");
    EXPECT_TRUE(sentence.F_getFields().empty());

    EXPECT_FALSE(sentence.F_parse("$GPGGA,1,2", false));
    EXPECT_FALSE(sentence.F_isValid());
    EXPECT_EQ(sentence.F_getAddress(), "");
    EXPECT_FALSE(sentence.F_getField(0, field));
}

TEST(NmeaSentence, FormatWritesTheChecksum)
{
    CNmeaSentence sentence;
    sentence.P_setAddress("GPXXX");
    sentence.P_setFields({"1", "2"});
    std::string text;
    ASSERT_TRUE(sentence.F_format(text));
    // The two commas cancel out, as do two of the three X: 0x47 ^ 0x50 ^ 0x58 gives 0x4F, and "1"
    // ^ "2" adds 0x03, so the text ends in "*4C".
    const uint8_t sum = 'G' ^ 'P' ^ 'X' ^ 'X' ^ 'X' ^ ',' ^ '1' ^ ',' ^ '2';
    char expected[32];
    std::snprintf(expected, sizeof expected, "$GPXXX,1,2*%02X", sum);
    EXPECT_EQ(text, expected);
    CNmeaSentence back;
    EXPECT_TRUE(back.F_parse(text, true));
}

TEST(NmeaSentence, DegreesAndMinutes)
{
    struct Case
    {
        const char* text;
        const char* hemisphere;
        bool longitude;
        bool result;
        double value;
    };
    // Accepted values are degrees plus minutes / 60: "4807.038" is 48 + 7.038 / 60 = 48.1173,
    // negative for "S" or "W". "1130.50" would have its point in the right place for a latitude
    // but not for a longitude. The limits themselves, 90 and 180, are accepted.
    const Case cases[] = {
        {"4807.038", "N", false, true, 48.1173}, {"4807.038", "S", false, true, -48.1173},
        {"4807.038", "E", false, false, 0},      {"48.07038", "N", false, false, 0},
        {"4807.", "N", false, false, 0},         {"4807.0a8", "N", false, false, 0},
        {"-807.038", "N", false, false, 0},      {"4875.000", "N", false, false, 0}, // minutes of 75
        {"4860.000", "N", false, false, 0},      {"4859.99999", "N", false, true, 48 + 59.99999 / 60},
        {"9000.000", "S", false, true, -90},     {"9000.001", "N", false, false, 0},
        {"9100.000", "N", false, false, 0},      {"01130.5", "W", true, true, -11.508333333333333},
        {"01130.5", "w", true, false, 0},        {"1130.50", "E", true, false, 0},
        {"18000.000", "E", true, true, 180},     {"18000.010", "E", true, false, 0},
        {"17975.000", "E", true, false, 0},
    };
    for (const Case& c : cases)
    {
        // A start value outside both ranges, so an accepted text whose value was never written
        // fails the comparison below. After a refusal the value is not looked at.
        double value = 12345;
        const bool result = c.longitude ? F_parseLongitude(c.text, c.hemisphere, value)
                                        : F_parseLatitude(c.text, c.hemisphere, value);
        EXPECT_EQ(result, c.result) << c.text << c.hemisphere;
        if (c.result)
        {
            EXPECT_NEAR(value, c.value, 1e-12) << c.text;
        }
    }

    EXPECT_EQ(F_formatDegreesMinutes(48.1173, false), "4807.03800");
    // The sign is dropped: 3.5 degrees are 003 and 30 minutes, and the caller has to write the
    // hemisphere.
    EXPECT_EQ(F_formatDegreesMinutes(-3.5, true), "00330.00000");
    EXPECT_EQ(F_formatDegreesMinutes(0.0, false), "0000.00000");
    // 59.99999 minutes stay; what rounds to 60.00000 rolls into the next degree.
    EXPECT_EQ(F_formatDegreesMinutes(48 + 59.99999 / 60, false), "4859.99999");
    // With five decimals 59.999996 would be written as 60.00000, which the parser refuses, so the
    // text has to become 49 degrees and 0 minutes.
    EXPECT_EQ(F_formatDegreesMinutes(48 + 59.999996 / 60, false), "4900.00000");
    EXPECT_EQ(F_formatDegreesMinutes(179 + 59.999996 / 60, true), "18000.00000");
    // 9.999996 minutes round up to 10, which needs no leading zero.
    EXPECT_EQ(F_formatDegreesMinutes(1 + 9.999996 / 60, false), "0110.00000");
    EXPECT_EQ(F_formatDegreesMinutes(std::numeric_limits<double>::quiet_NaN(), false), "");
}

// Written just as F_format writes it, with the same padding and number of decimals, so that a
// parse followed by a format can be compared character by character.
const char* const c_ptsagBody =
    "PTSAG,#00012,123519.250,02,03,2024,7,4807.03800,N,00330.00000,W,1,15.250,A,0.500";

TEST(NmeaSentencePTSAG, DecodesTheFourteenFields)
{
    CNmeaSentencePTSAG sentence;
    ASSERT_TRUE(sentence.F_parse(F_withChecksum(c_ptsagBody), true));
    EXPECT_TRUE(sentence.F_isPtsagValid());
    EXPECT_EQ(sentence.F_getFrameCounter(), 12u);
    Tools_DateTime::CDateTime expected;
    // The arguments run from year to second, and the last one counts units of 100 nanoseconds:
    // 2500000 is the .250 of the time field.
    expected.P_setDateTime(2024, 3, 2, 12, 35, 19, 2500000);
    EXPECT_EQ(sentence.F_getDateTime(), expected);
    EXPECT_EQ(sentence.F_getBeaconId(), 7);
    EXPECT_NEAR(sentence.F_getLatitude(), 48.1173, 1e-12);
    EXPECT_NEAR(sentence.F_getLongitude(), -3.5, 1e-12);
    EXPECT_EQ(sentence.F_getFixStatus(), 1);
    EXPECT_FLOAT_EQ(sentence.F_getDepth(), 15.25f);
    // The status fields are hexadecimal, so "A" reads as 10.
    EXPECT_EQ(sentence.F_getDepthStatus(), 10);
    EXPECT_FLOAT_EQ(sentence.F_getExternalDepth(), 0.5f);

    std::string text;
    ASSERT_TRUE(sentence.F_format(text));
    EXPECT_EQ(text, F_withChecksum(c_ptsagBody));
}

TEST(NmeaSentencePTSAG, RefusesWrongFieldCountsAndValues)
{
    const std::string body = c_ptsagBody;
    struct Case
    {
        std::string body;
        bool result;
        const char* why;
    };
    // Apart from the first three, each body is written out in full with one thing changed.
    // One-digit days and months are accepted, as the fourth case shows; the time needs at least
    // six characters, and 70000 does not fit the 16-bit beacon id.
    const Case cases[] = {
        {body.substr(0, body.rfind(',')), false, "13 fields"},
        {body + ",1", false, "15 fields"},
        {"PTSAH" + body.substr(5), false, "address"},
        {"PTSAG,#,123519.250,2,3,2024,7,4807.03800,N,00330.00000,W,1,15.250,A,0.500", true,
         "one-character counter"},
        {"PTSAG,#x1,123519.250,2,3,2024,7,4807.03800,N,00330.00000,W,1,15.250,A,0.500", false, "counter"},
        {"PTSAG,#1,12351,2,3,2024,7,4807.03800,N,00330.00000,W,1,15.250,A,0.500", false, "short time"},
        {"PTSAG,#1,123519,2,3,24,7,4807.03800,N,00330.00000,W,1,15.250,A,0.500", false, "year"},
        {"PTSAG,#1,123519,002,3,2024,7,4807.03800,N,00330.00000,W,1,15.250,A,0.500", false, "day"},
        {"PTSAG,#1,126019,2,3,2024,7,4807.03800,N,00330.00000,W,1,15.250,A,0.500", false, "minute 60"},
        {"PTSAG,#1,123519,2,13,2024,7,4807.03800,N,00330.00000,W,1,15.250,A,0.500", false, "month 13"},
        {"PTSAG,#1,123519,2,3,2024,70000,4807.03800,N,00330.00000,W,1,15.250,A,0.500", false, "beacon"},
        {"PTSAG,#1,123519,2,3,2024,7,4875.00000,N,00330.00000,W,1,15.250,A,0.500", false, "minutes of 75"},
        {"PTSAG,#1,123519,2,3,2024,7,4807.03800,N,00330.00000,X,1,15.250,A,0.500", false, "hemisphere"},
        {"PTSAG,#1,123519,2,3,2024,7,4807.03800,N,00330.00000,W,G,15.250,A,0.500", false, "status"},
        {"PTSAG,#1,123519,2,3,2024,7,4807.03800,N,00330.00000,W,1,deep,A,0.500", false, "depth"},
    };
    for (const Case& c : cases)
    {
        // A new object for each case, so a valid flag cannot come from an earlier sentence.
        CNmeaSentencePTSAG sentence;
        EXPECT_EQ(sentence.F_parse(F_withChecksum(c.body), true), c.result) << c.why;
        EXPECT_EQ(sentence.F_isPtsagValid(), c.result) << c.why;
    }
    CNmeaSentencePTSAG sentence;
    // Index 3 is the "one-character counter" case, so inserting a case before it means changing
    // this number.
    ASSERT_TRUE(sentence.F_parse(F_withChecksum(cases[3].body), true));
    EXPECT_EQ(sentence.F_getFrameCounter(), 0u);
}

TEST(NmeaSentencePTSAG, FormatNeedsAValidDate)
{
    CNmeaSentencePTSAG sentence;
    std::string text = "unchanged";
    // The date of a new sentence is invalid until it is set, and the refusal must not touch the
    // text.
    EXPECT_FALSE(sentence.F_format(text));
    EXPECT_EQ(text, "unchanged");

    Tools_DateTime::CDateTime date;
    date.P_setDateTime(2023, 12, 31, 23, 59, 59, 9996000); // the milliseconds round up
    sentence.P_setDateTime(date);
    sentence.P_setLatitude(-0.5);
    // The missing fraction disappears at five decimals: 59.999999994 minutes round to 60.00000 and
    // roll over to 180 degrees.
    sentence.P_setLongitude(179.9999999999);
    // Five digits are a minimum width, so a six-digit counter is written whole; likewise the
    // status 255 takes two digits, "FF".
    sentence.P_setFrameCounter(123456);
    sentence.P_setFixStatus(255);
    ASSERT_TRUE(sentence.F_format(text));
    // The base class splits the text without decoding it, which lets the fields be compared as
    // written.
    CNmeaSentence plain;
    ASSERT_TRUE(plain.F_parse(text, true));
    const std::vector<std::string> expected = {"#123456", "",           "31", "12",          "2023",
                                               "0",       "0030.00000", "S",  "18000.00000", "E",
                                               "FF",      "0.000",      "0",  "0.000"};
    ASSERT_EQ(plain.F_getFields().size(), expected.size());
    // Field 1, the time of day, is left out of the comparison. Day, month and year come from the
    // date as it was set, so they stay at 31, 12 and 2023 although the milliseconds round up.
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (i != 1)
        {
            EXPECT_EQ(plain.F_getFields()[i], expected[i]) << i;
        }
}

} // namespace
