// The PD6 sentence table and the four readers.
#include "importers/dopplin/pd6_sentences.h"

#include <gtest/gtest.h>

using namespace Application_Dopplin;
using Tools_DateTime::CDateTime;

TEST(Pd6Sentences, ClassifiesByTheIdentifierBetweenColonAndComma)
{
    // Expected kinds for the classifier. The shortest line it accepts has four characters, as
    // ":UT," shows: a colon, two capitals and a comma, with nothing needed behind them. ":TS" has
    // three characters and is not recognised.
    const struct
    {
        const char* line;
        E_sentenceKind kind;
    } cases[] = {
        {":UT,", E_ut},
        {":SA,1,2,3", E_sa},
        {":TS,x", E_ts},
        {":WI,", E_wi},
        {":WS,", E_ws},
        {":WE,", E_we},
        {":WD,", E_wd},
        {":BI,", E_bi},
        {":BS,", E_bs},
        {":BE,", E_be},
        {":BD,", E_bd},
        // No colon, no comma as fourth character, lower-case letters, unknown or short lines.
        {"TS,1,2", E_unrecognised},
        {":TS;1", E_unrecognised},
        {":ts,1", E_unrecognised},
        {":XX,1", E_unrecognised},
        {":TS", E_unrecognised},
        {"", E_unrecognised},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the streamed
    // line tells which one failed.
    for (const auto& entry : cases)
        EXPECT_EQ(F_classifySentence(entry.line), entry.kind) << entry.line;
}

TEST(Pd6Sentences, VelocityReadersSkipEmptyFieldsAndNeedFiveValuesAndAStatus)
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    char status = 0;
    // The fourth value has no output parameter, yet it must be there. Here 32768, one above the
    // signed 16-bit maximum, does not make the reader refuse the line.
    ASSERT_TRUE(F_parseWiSentence(":WI,-123,456,-7,32768,A", x, y, z, status));
    EXPECT_EQ(x, -123);
    EXPECT_EQ(y, 456);
    EXPECT_EQ(z, -7);
    EXPECT_EQ(status, 'A');

    // The empty field after the identifier is passed over, so 123 is still the first value and
    // lands in x. Counting by position would shift the values by one.
    ASSERT_TRUE(F_parseWiSentence(":WI,,123,456,-7,0,A", x, y, z, status));
    EXPECT_EQ(x, 123);
    EXPECT_EQ(status, 'A');
    // Zeros with an explicit plus sign read as 0. Status 'V' is handed back and the call still
    // succeeds, so a caller that wants only good velocities must look at status itself.
    ASSERT_TRUE(F_parseBiSentence(":BI,+0,+0,+0,0,V", x, y, z, status));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(status, 'V');

    EXPECT_FALSE(F_parseWiSentence(":WI,123,456,-7,A", x, y, z, status)) << "error velocity missing";
    // Skipping empty fields leaves nothing here: no values and no status, hence a refusal.
    EXPECT_FALSE(F_parseWiSentence(":WI,,,,,,", x, y, z, status));
    EXPECT_FALSE(F_parseWiSentence(":WI,1,2,3,4,AV", x, y, z, status)) << "status of two characters";
    EXPECT_FALSE(F_parseWiSentence(":WI,1,2.5,3,4,A", x, y, z, status));
    EXPECT_FALSE(F_parseWiSentence(":BI,1,2,3,4,A", x, y, z, status)) << "another identifier";
    EXPECT_FALSE(F_parseBiSentence(":BI,1,x,3,4,A", x, y, z, status));
}

TEST(Pd6Sentences, TimeStampIsFourteenDigitsOfAValidDate)
{
    CDateTime stamp;
    double depth = 0.0;
    double speed = 0.0;
    // The depth and the speed of sound are the fourth and fifth fields after the identifier. They
    // may be padded with blanks, "   5.0" giving 5.0, and a further field behind them does no
    // harm.
    ASSERT_TRUE(F_parseTsSentence(":TS,21011509301550,35.0,+12.5,   5.0,1500.0,   0", stamp, depth, speed));
    CDateTime expected;
    // The stamp splits into pairs: 21 01 15 09 30 15 50 is 2021-01-15 09:30:15 and 50 hundredths.
    // The last pair times 100000 gives the 5,000,000 expected as the final argument.
    expected.P_setDateTime(2021, 1, 15, 9, 30, 15, 50 * 100000);
    EXPECT_EQ(stamp, expected);
    EXPECT_DOUBLE_EQ(depth, 5.0);
    EXPECT_DOUBLE_EQ(speed, 1500.0);

    // A stamp that would date the packets wrongly is refused: its length, its digits, its ranges.
    const char* refused[] = {
        ":TS,2101150930155,35.0,12.5,5.0,1500.0",   // 13 characters
        ":TS,2101150930155A,35.0,12.5,5.0,1500.0",  // not a digit
        ":TS,21 11509301550,35.0,12.5,5.0,1500.0",  // a blank
        ":TS,21131509301550,35.0,12.5,5.0,1500.0",  // month 13
        ":TS,21003209301550,35.0,12.5,5.0,1500.0",  // month 0
        ":TS,21023009301550,35.0,12.5,5.0,1500.0",  // 30 February
        ":TS,21011524301550,35.0,12.5,5.0,1500.0",  // hour 24
        ":TS,21011509306050,35.0,12.5,5.0,1500.0",  // second 60
        ":TS,21011509301550,35.0,12.5,5.0",         // speed of sound missing
        ":TS,21011509301550,35.0,12.5,x,1500.0",    // depth not a number
        ":TSX,21011509301550,35.0,12.5,5.0,1500.0", // identifier
    };
    // Only the return value is checked: the loop reuses the three outputs of the successful read,
    // and nothing here promises what a refused line leaves in them.
    for (const char* line : refused)
        EXPECT_FALSE(F_parseTsSentence(line, stamp, depth, speed)) << line;
}

TEST(Pd6Sentences, BottomDistanceReadsTheRangeOfTheFifthField)
{
    double range = 0.0;
    ASSERT_TRUE(F_parseBdSentence(":BD,10.5,-3.2,0.1,12.34,0.5", range));
    EXPECT_DOUBLE_EQ(range, 12.34);
    // The range must be present and numeric: the field is missing here, then empty, then a word.
    // Unlike the velocity readers, this one does not skip an empty field to find a later value.
    EXPECT_FALSE(F_parseBdSentence(":BD,10.5,-3.2,0.1", range));
    EXPECT_FALSE(F_parseBdSentence(":BD,10.5,-3.2,0.1,", range));
    EXPECT_FALSE(F_parseBdSentence(":BD,10.5,-3.2,0.1,far", range));
}

TEST(Pd6Sentences, UnknownSentencesAndLinesCutShort)
{
    // For each line, unknown is the identifier to report, empty both for a known kind and for a
    // line that is no sentence. whole turns false only for a known kind with too few fields, so
    // ":RA" and "garbage" count as whole. ":BE" is complete with three values and a status, while
    // ":TS" with four fields after its identifier lacks the fifth.
    const struct
    {
        const char* line;
        const char* unknown;
        bool whole;
    } cases[] = {
        {":RA,+00045.2,  12.34,  12.40,  12.31,  12.36", "RA", true},
        {":R1,5", "R1", true},
        {":ra,5", "", true}, // not a sentence: lower-case letters
        {":RA;5", "", true},
        {":BI,1,2,3,4,A", "", true},
        {":BE,  +500,  -350,    -8,A", "", true},
        {":BE,  +500,  -3", "", false},
        {":TS,21011509301550,35.0,12.5,5.0", "", false},
        {":BD,1,2,3,4,5", "", true},
        {":BD,1,2,3", "", false},
        {"garbage", "", true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(F_unknownSentenceIdentifier(c.line), c.unknown) << c.line;
        EXPECT_EQ(F_hasAllItsFields(c.line), c.whole) << c.line;
    }
}
