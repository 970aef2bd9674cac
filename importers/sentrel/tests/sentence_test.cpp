// The sentence classes: which lines decode, and the values they give.
#include "importers/sentrel/nmea_sentence_gprmc.h"
#include "importers/sentrel/nmea_sentence_pkeoh.h"
#include "importers/sentrel/nmea_sentence_pkeon.h"
#include "importers/sentrel/nmea_sentence_pksel.h"
#include "importers/sentrel/tests/sentrel_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace Communication_Protocol_Nmea;
using Sentrel_Test::F_sentence;

namespace
{

// Decodes the body (checksum added) as a sentence of the class built from the parsed base.
template <class TSentence> TSentence F_decode(const std::string& body)
{
    // Only the base knows how to split a line. The sentence class then reads its fields from that
    // base in its constructor, so the cases here test the constructor path, while F_parse on a
    // sentence class is tested apart.
    CNmeaSentence base;
    // F_sentence computes the checksum from the body, so the check that true asks for cannot be
    // what refuses a case. A body can then be altered freely, and only the rules on its fields
    // decide.
    base.F_parse(F_sentence(body), true);
    return TSentence(base);
}

// One row of a validity table: the body without "$" and checksum, and the answer F_isFieldsValid
// must give for it.
struct _S_case
{
    std::string body;
    bool valid;
};

// Uses EXPECT and prints the body, so one wrong row does not hide the rows after it and the
// failing line can be found in the log.
template <class TSentence> void P_expectValidity(const std::vector<_S_case>& cases)
{
    for (const _S_case& c : cases)
        EXPECT_EQ(F_decode<TSentence>(c.body).F_isFieldsValid(), c.valid) << c.body;
}

// Has 11 fields after the address, numbered 0 to 10, and ends before the mode. Text added after a
// comma therefore lands in field 11, the mode, and a second addition in field 12, the navigational
// status.
const std::string c_rmc = "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W";
const std::string c_pksel = "PKSEL,01,123519.25,T,10,1.5,T,2.5,E,3.5,I,0.1,T,0.2,0.3,0.4,0.5,0.6,0.7,0.8";

} // namespace

// Takes one known sentence through both ways in, the constructor and F_parse, and pins the value
// of each field.
TEST(SentenceGprmc, DecodesTheStandardExample)
{
    const auto s = F_decode<CNmeaSentenceGPRMC>(c_rmc);
    ASSERT_TRUE(s.F_isFieldsValid());
    Tools_DateTime::CDateTime expected;
    // The two-digit year counts from 2000, so 230394 is 23 March 2094, not 1994.
    expected.P_setDateTime(2094, 3, 23, 12, 35, 19);
    EXPECT_EQ(s.F_getDateTime(), expected);
    EXPECT_EQ(s.F_getStatus(), 0);
    // The digits are degrees and minutes run together: 4807.038 is 48 degrees and 07.038 minutes,
    // so the minutes are divided by 60. The longitude has three digits of degrees: 01131.000 is 11
    // degrees and 31 minutes.
    EXPECT_DOUBLE_EQ(s.F_getLatitude(), 48.0 + 7.038 / 60.0);
    EXPECT_DOUBLE_EQ(s.F_getLongitude(), 11.0 + 31.0 / 60.0);
    EXPECT_FLOAT_EQ(s.F_getSpeedOverGround(), 22.4F);
    EXPECT_FLOAT_EQ(s.F_getCourseOverGround(), 84.4F);
    // West is negative: "003.1,W" gives -3.1.
    EXPECT_FLOAT_EQ(s.F_getMagneticVariation(), -3.1F);
    // This form has no mode field, and the mode then reads as 0.
    EXPECT_EQ(s.F_getMode(), 0);
    // The same through F_parse of the text.
    CNmeaSentenceGPRMC parsed;
    // The checksum is written out here, so this line also holds if F_sentence and the parser were
    // to share the same mistake.
    EXPECT_TRUE(parsed.F_parse("$" + c_rmc + "*6A", true));
}

TEST(SentenceGprmc, FieldRules)
{
    // Each row changes one thing in the standard example or in its length. Empty magnetic
    // variation fields are accepted, but an empty status is not, and a variation takes no N as its
    // direction.
    P_expectValidity<CNmeaSentenceGPRMC>({
        {c_rmc + ",A", true},
        {c_rmc + ",D", true},
        {c_rmc + ",X", false},
        {c_rmc + ",A,B", false},                                             // no navigational status B
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394", false}, // 9 fields
        {"GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", true},
        {"GPRMC,123519,,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", false},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,,", true},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,", true},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,N", false},
        {"GPRMC,123519,A,948.5,N,01131.000,E,022.4,084.4,230394,003.1,W", false},    // 948.5 degrees
        {"GPRMC,1235,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", false},   // short time
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,23039,003.1,W", false},  // short date
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,310494,003.1,W", false}, // 31 April
        {"GPRMC,123519,A,4807.038,N,01131.000,E,fast,084.4,230394,003.1,W", false},
        {"GPRMC,123519,V,,,,,,,230394,,,N", false},                        // no position
        {"GPRMC,123519,A,4807.038,N,01131.000,E, ,084.4,230394,,", false}, // a blank is no speed
        {"GPRMX,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", false},
    });
    // The mode letter comes out as a number: D gives 1 and N gives 5.
    EXPECT_EQ(F_decode<CNmeaSentenceGPRMC>(c_rmc + ",D").F_getMode(), 1);
    EXPECT_EQ(F_decode<CNmeaSentenceGPRMC>(c_rmc + ",N").F_getMode(), 5);
    // A variation without its direction has no sign, so the sentence stays valid but the 3.1 is
    // dropped and 0 is given.
    EXPECT_FLOAT_EQ(
        F_decode<CNmeaSentenceGPRMC>("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,")
            .F_getMagneticVariation(),
        0.0F);
}

// Keeps apart three things a caller may mix up: a value of zero, a value not given, and a fix that
// the receiver itself declares void.
TEST(SentenceGprmc, AnEmptyCourseOrSpeedIsNotGivenAndAVoidFixIsKnownWhateverItHolds)
{
    // NaN stands for "not given", because 0.0 is a real speed and a real course, as the fourth row
    // shows.
    const float notGiven = std::numeric_limits<float>::quiet_NaN();
    // The flags valid and voidFix are independent. A void fix can have readable fields (rows four
    // and five), and the last row is void although its fields do not read.
    const struct
    {
        const char* body;
        bool valid;
        bool voidFix;
        float speed;
        float course;
    } cases[] = {
        // A u-blox receiver at rest: its course, sometimes its speed too, left empty.
        {"GNRMC,103000.00,A,4717.11437,N,00833.91522,E,0.004,,140524,,,A", true, false, 0.004F, notGiven},
        {"GNRMC,103003.00,A,4717.11437,N,00833.91522,E,,,140524,,,A", true, false, notGiven, notGiven},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,,084.4,230394,,", true, false, notGiven, 84.4F},
        // A cold start: no fix, a date from the receiver's firmware (a rollover year).
        {"GPRMC,000012.00,V,0.0,N,0.0,E,0.0,0.0,010199,,,N", true, true, 0.0F, 0.0F},
        {"GPRMC,000012.00,V,4807.038,N,01131.000,E,,,220899,,,N", true, true, notGiven, notGiven},
        // u-blox before its first fix: every field empty but the status.
        {"GNRMC,,V,,,,,,,,,,N", false, true, notGiven, notGiven},
    };
    for (const auto& c : cases)
    {
        const auto s = F_decode<CNmeaSentenceGPRMC>(c.body);
        EXPECT_EQ(s.F_isFieldsValid(), c.valid) << c.body;
        // Checked for invalid sentences too: the status must be known even when no date or
        // position can be read.
        EXPECT_EQ(s.F_isVoidFix(), c.voidFix) << c.body;
        // NaN equals nothing, itself included, so EXPECT_FLOAT_EQ would fail on two NaNs. The
        // expected value therefore chooses which check is made.
        if (std::isnan(c.speed))
            EXPECT_TRUE(std::isnan(s.F_getSpeedOverGround())) << c.body;
        else
            EXPECT_FLOAT_EQ(s.F_getSpeedOverGround(), c.speed) << c.body;
        if (std::isnan(c.course))
            EXPECT_TRUE(std::isnan(s.F_getCourseOverGround())) << c.body;
        else
            EXPECT_FLOAT_EQ(s.F_getCourseOverGround(), c.course) << c.body;
    }
}

// Covers the address rule and the text of F_getFailure, which names the field that stopped the
// reading.
TEST(SentenceGprmc, EveryTalkerAndTheFirstFieldThatFails)
{
    // Receivers of several constellations send the same sentence from other talkers.
    for (const char* talker : {"GP", "GN", "GL", "GA", "GB", "BD", "GQ"})
    {
        // substr(2) drops "GP" and keeps "RMC,...", so only the talker differs. The checksum
        // changes with it and is computed anew in F_decode.
        const auto s = F_decode<CNmeaSentenceGPRMC>(std::string(talker) + c_rmc.substr(2));
        ASSERT_TRUE(s.F_isFieldsValid()) << talker;
        EXPECT_DOUBLE_EQ(s.F_getLatitude(), 48.0 + 7.038 / 60.0);
        // A sentence that decodes leaves the failure text empty.
        EXPECT_EQ(s.F_getFailure(), "");
    }
    // An address is exactly two capital letters and then RMC. A small letter, a digit, an extra
    // letter or a lacking talker is refused, and so is PGRMC, since NMEA keeps a leading P for
    // proprietary sentences.
    for (const char* address : {"gnRMC", "G1RMC", "GNRMCX", "PGRMC", "RMC"})
        EXPECT_FALSE(F_isRmcAddress(address)) << address;

    // The whole text is compared, so a change of wording breaks these rows. Fields are counted
    // from 0 after the address, and a position is quoted with its hemisphere, as in '948.5,N'.
    // With several empty fields only the first that fails is named: the void row reports the
    // latitude, not the longitude.
    const struct
    {
        const char* body;
        const char* failure;
    } cases[] = {
        {"GPRMC,123519,,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", "field 1 (status) is empty"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,fast,084.4,230394,003.1,W",
         "field 6 (speed over ground) 'fast' does not read"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,310494,003.1,W",
         "fields 0 and 8 (time 123519, date 310494) form no date and time"},
        {"GPRMC,123519,A,948.5,N,01131.000,E,022.4,084.4,230394,003.1,W",
         "field 2 (latitude) '948.5,N' does not read"},
        {"GPRMC,123519,V,,,,,,,230394,,,N", "field 2 (latitude) is empty"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394",
         "an RMC sentence has 11 to 13 fields, this one 9"},
        {"GLRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,X",
         "field 11 (mode) 'X' does not read"},
    };
    for (const auto& c : cases)
    {
        const auto s = F_decode<CNmeaSentenceGPRMC>(c.body);
        EXPECT_FALSE(s.F_isFieldsValid()) << c.body;
        EXPECT_EQ(s.F_getFailure(), c.failure) << c.body;
    }
}

// Every form of RMC that NMEA versions give, from every talker: 11 fields (NMEA 2.1), 12 with the
// mode (2.3), 13 with the navigational status (4.10 and 4.11: u-blox F9P and M9N, Quectel), against
// the values they give; other counts are no RMC sentence.
TEST(SentenceGprmc, EveryNmeaVersionsFormFromEveryTalker)
{
    // Begins at "RMC", without a talker, because the loop below puts each talker in front. It has
    // 12 fields, so one more makes the longest form allowed.
    const std::string f9p = "RMC,101530.00,A,4717.11399,N,00833.91590,E,0.004,77.52,140524,,,D";
    // The numbers expected for the status letters are V 0, S 1, C 2 and U 3. An empty or absent
    // status also gives 0, so 0 alone does not tell that a V was sent. In rows with valid false,
    // mode and navigationalStatus are placeholders that are not compared.
    const struct
    {
        std::string body;
        bool valid;
        int32_t mode;
        int32_t navigationalStatus;
        const char* failure;
    } forms[] = {
        {"RMC,101530.00,A,4717.11399,N,00833.91590,E,0.004,77.52,140524,003.1", false, 0, 0,
         "an RMC sentence has 11 to 13 fields, this one 10"},
        {"RMC,101530.00,A,4717.11399,N,00833.91590,E,0.004,77.52,140524,,", true, 0, 0, ""},
        {f9p, true, 1, 0, ""},
        {f9p + ",V", true, 1, 0, ""}, // the receiver gives no navigational status: u-blox always
        {f9p + ",S", true, 1, 1, ""},
        {f9p + ",C", true, 1, 2, ""},
        {f9p + ",U", true, 1, 3, ""},
        {f9p + ",", true, 1, 0, ""},
        {f9p + ",X", false, 1, 0, "field 12 (navigational status) 'X' does not read"},
        {f9p + ",V,", false, 1, 0, "an RMC sentence has 11 to 13 fields, this one 14"},
    };
    for (const char* talker : {"GP", "GN", "GL", "GA", "GB", "BD", "GQ", "QZ", "GI"})
        for (const auto& form : forms)
        {
            const std::string body = talker + form.body;
            const auto s = F_decode<CNmeaSentenceGPRMC>(body);
            // ASSERT stops here on a wrong validity, since the values compared further down would
            // mean nothing.
            ASSERT_EQ(s.F_isFieldsValid(), form.valid) << body;
            EXPECT_EQ(s.F_getFailure(), form.failure) << body;
            // All forms carry status A, so none may be called void, not even those refused for
            // their field count or their last letter.
            EXPECT_FALSE(s.F_isVoidFix()) << body;
            // A refused sentence promises no values, so only its failure text and void flag are
            // checked.
            if (!form.valid)
                continue;
            Tools_DateTime::CDateTime expected;
            expected.P_setDateTime(2024, 5, 14, 10, 15, 30);
            EXPECT_EQ(s.F_getDateTime(), expected) << body;
            EXPECT_DOUBLE_EQ(s.F_getLatitude(), 47.0 + 17.11399 / 60.0) << body;
            EXPECT_DOUBLE_EQ(s.F_getLongitude(), 8.0 + 33.91590 / 60.0) << body;
            EXPECT_FLOAT_EQ(s.F_getSpeedOverGround(), 0.004F) << body;
            EXPECT_FLOAT_EQ(s.F_getCourseOverGround(), 77.52F) << body;
            EXPECT_EQ(s.F_getMode(), form.mode) << body;
            EXPECT_EQ(s.F_getNavigationalStatus(), form.navigationalStatus) << body;
        }
    // A void fix stays void whatever its navigational status says.
    const auto cold = F_decode<CNmeaSentenceGPRMC>("GNRMC,,V,,,,,,,,,,N,V");
    EXPECT_TRUE(cold.F_isVoidFix());
    EXPECT_FALSE(cold.F_isFieldsValid());
}

// Checks the values of one full sentence, then changes a single field at a time to find the limits
// of each rule.
TEST(SentencePksel, FieldRulesAndValues)
{
    const auto s = F_decode<CNmeaSentencePKSEL>(c_pksel);
    ASSERT_TRUE(s.F_isFieldsValid());
    // 123519.25 is 43200 + 2100 + 19.25 = 45319.25 seconds of the day. The sentence has a time but
    // no date.
    EXPECT_DOUBLE_EQ(s.F_getTimeOfDay().F_getSecondsOfDay(), 12 * 3600 + 35 * 60 + 19.25);
    EXPECT_EQ(s.F_getFixedLatency(), 10);
    EXPECT_EQ(s.F_getHeadingStatus(), 0);
    EXPECT_EQ(s.F_getRollStatus(), 1);
    EXPECT_EQ(s.F_getPitchStatus(), 2);
    EXPECT_FLOAT_EQ(s.F_getHeading(), 1.5F);
    EXPECT_FLOAT_EQ(s.F_getSwaySpeed(), 0.7F);
    EXPECT_FLOAT_EQ(s.F_getHeadingRate(), 0.8F);

    // Gives the sample sentence with one field replaced. Fields are counted from 0 after the
    // address, as in the failure texts, and must be 0 to 18, because the index is not checked.
    const auto with = [](std::size_t field, const std::string& text)
    {
        std::vector<std::string> parts = {"PKSEL"};
        // Skips "PKSEL," (six characters), since the address is already the first part.
        std::string body = c_pksel.substr(6);
        for (std::size_t at = 0;;)
        {
            // For the last field no comma is found and comma - at becomes a huge length, which
            // substr cuts at the end of the text. The field is stored before the loop is left,
            // otherwise the last one would be lost.
            const std::size_t comma = body.find(',', at);
            parts.push_back(body.substr(at, comma - at));
            if (comma == std::string::npos)
                break;
            at = comma + 1;
        }
        // The address takes place 0, hence the + 1. Replacing with "" leaves an empty field and
        // keeps the count at 19, so such a row tests the field and not the length.
        parts[field + 1] = text;
        std::string joined = parts[0];
        for (std::size_t i = 1; i < parts.size(); ++i)
            joined += "," + parts[i];
        return joined;
    };
    // The time needs exactly six digits before an optional fraction: five and seven are refused.
    // The status letter must be a single capital, and the latency may be 0 but neither -1 nor
    // 70000.
    P_expectValidity<CNmeaSentencePKSEL>({
        {with(0, "02"), false},
        {c_pksel + ",1", false},                        // 20 fields
        {c_pksel.substr(0, c_pksel.rfind(',')), false}, // 18 fields
        {with(1, "123519"), true},
        {with(1, "12351"), false},
        {with(1, "1235190"), false},
        {with(1, "256000"), true},
        {with(2, "t"), false},
        {with(2, "TT"), false},
        {with(2, ""), false},
        {with(3, "-1"), false},
        {with(3, "70000"), false},
        {with(3, "0"), true},
        {with(4, ""), false},
    });
    // Hours and minutes past their range are carried over and wrapped at midnight: 25 hours and 60
    // minutes are 93600 seconds, less 86400 is 7200.
    EXPECT_DOUBLE_EQ(F_decode<CNmeaSentencePKSEL>(with(1, "256000")).F_getTimeOfDay().F_getSecondsOfDay(),
                     7200.0);
}

TEST(SentencePkeon, EchoSentences)
{
    // Ends with the standard deviation of the pitch. The refusal rows below are made by adding or
    // cutting one field at this end.
    const std::string att = "PKEON,ECHO,ATT,101112.5,7,3,2021,10.5,1.25,-2.5,0.3,0.01,0.02,0.03";
    const auto a = F_decode<CNmeaSentencePKEON_ECHO_ATT>(att);
    ASSERT_TRUE(a.F_isFieldsValid());
    Tools_DateTime::CDateTime date;
    // The sentence gives day, month, year, while the call takes year, month, day. The last
    // argument counts units of 100 nanoseconds, so half a second is 5000000.
    date.P_setDateTime(2021, 3, 7, 10, 11, 12, 5000000);
    EXPECT_EQ(a.F_getDateTime(), date);
    EXPECT_FLOAT_EQ(a.F_getHeading(), 10.5F);
    EXPECT_FLOAT_EQ(a.F_getPitchSd(), 0.03F);

    // Day and month may have a leading zero, "07,03", or none, as in the attitude sentence above.
    const auto p =
        F_decode<CNmeaSentencePKEON_ECHO_POS>("PKEON,ECHO,POS,101112.5,07,03,2021,123.4,-5.5,12,1,2,3");
    ASSERT_TRUE(p.F_isFieldsValid());
    // This form gives signed decimal degrees without hemisphere letters, and the number comes
    // through as it stands, even past 90.
    EXPECT_DOUBLE_EQ(p.F_getLatitude(), 123.4);
    EXPECT_DOUBLE_EQ(p.F_getLongitude(), -5.5);
    EXPECT_FLOAT_EQ(p.F_getAltitudeSd(), 3.0F);

    // The time may lack its fraction. East is the second speed here, whereas in PKEOH SPD_IN it is
    // the first, so the two layouts must not be merged.
    const auto v = F_decode<CNmeaSentencePKEON_ECHO_SPD>("PKEON,ECHO,SPD,101112,7,3,2021,1,2,3");
    ASSERT_TRUE(v.F_isFieldsValid());
    EXPECT_FLOAT_EQ(v.F_getSpeedEast(), 2.0F);

    // The keywords must match exactly, capitals included, the year needs four digits and the date
    // must exist: 31 April is refused.
    P_expectValidity<CNmeaSentencePKEON_ECHO_ATT>({
        {att + ",1", false},
        {att.substr(0, att.rfind(',')), false},
        {"PKEON,ECHO2,ATT,101112.5,7,3,2021,10.5,1.25,-2.5,0.3,0.01,0.02,0.03", false},
        {"PKEON,echo,ATT,101112.5,7,3,2021,10.5,1.25,-2.5,0.3,0.01,0.02,0.03", false},
        {"PKEON,ECHO,ATT,101112.5,7,3,21,10.5,1.25,-2.5,0.3,0.01,0.02,0.03", false},
        {"PKEON,ECHO,ATT,101112.5,31,4,2021,10.5,1.25,-2.5,0.3,0.01,0.02,0.03", false},
        {"PKEON,ECHO,ATT,10111,7,3,2021,10.5,1.25,-2.5,0.3,0.01,0.02,0.03", false},
    });
}

TEST(SentencePkeon, DetectionOnFourHydrophones)
{
    // Holds everything before the hydrophones and ends with a comma, so that the groups can be
    // appended directly.
    const std::string head =
        "PKEON,PPC,DETEC,101112.250,7,3,2021,12,0.7853981633974483,-0.1,25.5,0.5,0,0,1,2,3,";
    // Four numbers for each of the four hydrophones, with the travel time first and the phase
    // second.
    const std::string groups = "1500,0.1,20,0.9,1600,0.2,21,0.8,1700,0.3,22,0.7,1800,0.4,23,0.6";
    const auto s = F_decode<CNmeaSentencePKEON_PPC_DETEC>(head + groups);
    ASSERT_TRUE(s.F_isFieldsValid());
    EXPECT_EQ(s.F_getBeaconId(), 12);
    // Angles arrive in radians and are given in degrees: 0.7853981633974483 is a quarter of pi, so
    // 45 degrees. The heading of 0.5 gives 28.64789, rounded here, which is why it is compared
    // with a tolerance.
    EXPECT_DOUBLE_EQ(s.F_getLatitude(), 45.0);
    EXPECT_NEAR(s.F_getHeading(), 28.64789F, 1e-4);
    EXPECT_TRUE(s.F_areAllHydrophonesValid());
    // Hydrophones are numbered from 0, so 3 is the last group. Its 1800 becomes 0.0018: the text
    // counts in microseconds, the getter in seconds.
    EXPECT_FLOAT_EQ(s.F_getHydrophone(3).travelTime, 0.0018F);
    Tools_DateTime::CDateTime date;
    date.P_setDateTime(2021, 3, 7, 10, 11, 12, 2500000);
    EXPECT_EQ(s.F_getDateTime(), date);

    // An empty phase of H1: still valid, H1 cleared, the others kept.
    const auto partial = F_decode<CNmeaSentencePKEON_PPC_DETEC>(
        head + "1500,,20,0.9,1600,0.2,21,0.8,1700,0.3,22,0.7,1800,0.4,23,0.6");
    // A gap in one group does not refuse the sentence. The travel time of 1500 was readable but is
    // cleared as well, so callers must look at the group's valid flag before using its numbers.
    ASSERT_TRUE(partial.F_isFieldsValid());
    EXPECT_FALSE(partial.F_getHydrophone(0).valid);
    EXPECT_EQ(partial.F_getHydrophone(0).travelTime, 0.0F);
    EXPECT_TRUE(partial.F_getHydrophone(1).valid);
    EXPECT_FALSE(partial.F_areAllHydrophonesValid());

    // A group may be empty, but its commas must be there: one field more or less is refused. A
    // beacon number of -1 or 65536 is refused, and so is 29 February 2023, as 2023 is no leap
    // year.
    P_expectValidity<CNmeaSentencePKEON_PPC_DETEC>({
        {head + groups + ",1", false},
        {head + groups.substr(0, groups.rfind(',')), false},
        {"PKEON,PPC,DETEC,101112.250,7,3,2021,-1,0.78,-0.1,25.5,0.5,0,0,1,2,3," + groups, false},
        {"PKEON,PPC,DETEC,101112.250,7,3,2021,65536,0.78,-0.1,25.5,0.5,0,0,1,2,3," + groups, false},
        {"PKEON,PPC,DETEC,101112.250,29,2,2023,12,0.78,-0.1,25.5,0.5,0,0,1,2,3," + groups, false},
        {"PKEON,PPC,DETEC,101112.250,7,3,2021,12,0.78,-0.1,25.5,0.5,0,0,1,2,3,,,,,,,,,,,,,,,,", true},
    });

    // Written back and read again.
    CNmeaSentencePKEON_PPC_DETEC copy = s;
    std::string text;
    // F_format has to undo the changes of unit, degrees to radians and seconds to microseconds, or
    // the values read back would differ.
    ASSERT_TRUE(copy.F_format(text));
    CNmeaSentencePKEON_PPC_DETEC again;
    // The checksum is asked for, so F_format must have written a right one.
    ASSERT_TRUE(again.F_parse(text, true)) << text;
    // The latitude passes through radians in decimal text, so it returns only to within a small
    // rounding.
    EXPECT_NEAR(again.F_getLatitude(), 45.0, 1e-6);
    EXPECT_FLOAT_EQ(again.F_getHydrophone(2).travelTime, 0.0017F);
}

// The position has no fixed place in this sentence: the number after the year tells how many
// groups stand before it.
TEST(SentencePkeon, DebugReportMovesWithItsGroupCount)
{
    // The fields after the groups, kept apart so that the same position can be placed behind any
    // number of them.
    const std::string tail = "4807.038,N,01131.000,E,25.5,1,2,3";
    const auto s = F_decode<CNmeaSentencePKEON_DBG_PTLBL>("PKEON,DBG,x,y,PTLBL,101112,29,2,2024,0," + tail);
    ASSERT_TRUE(s.F_isFieldsValid());
    EXPECT_DOUBLE_EQ(s.F_getLatitude(), 48.0 + 7.038 / 60.0);
    EXPECT_FLOAT_EQ(s.F_getDepthSd(), 3.0F);
    // Two groups are six fields, three each. They are skipped without being read, so letters will
    // do.
    EXPECT_TRUE(
        F_decode<CNmeaSentencePKEON_DBG_PTLBL>("PKEON,DBG,x,y,PTLBL,101112,29,2,2024,2,a,b,c,d,e,f," + tail)
            .F_isFieldsValid());
    // With a count of 2 but only three fields, the skip runs into the position, and the reading
    // would start at its "E". A field too many at the end is accepted here, unlike in the ECHO and
    // DETEC sentences.
    P_expectValidity<CNmeaSentencePKEON_DBG_PTLBL>({
        {"PKEON,DBG,x,y,PTLBL,101112,29,2,2024,2,a,b,c," + tail, false},
        {"PKEON,DBG,x,y,PTLBL,101112,29,2,2023,0," + tail, false},
        {"PKEON,DBG,x,y,PTLBL,101112,29,2,2024,0,48070.38,N,01131.000,E,25.5,1,2,3", false},
        {"PKEON,DBG,x,y,PTLBL,101112,29,2,2024,0,4807.038,n,01131.000,E,25.5,1,2,3", false},
        {"PKEON,DBG,x,y,PTLBL,101112,29,2,2024,0," + tail + ",extra", true},
        {"PKEON,DBG,x,y", false},
    });
    CNmeaSentencePKEON_DBG_PTLBL copy = s;
    std::string text;
    // The result is not looked at here; an unusable text would make the parse below fail and be
    // printed.
    copy.F_format(text);
    CNmeaSentencePKEON_DBG_PTLBL again;
    ASSERT_TRUE(again.F_parse(text, true)) << text;
    EXPECT_NEAR(again.F_getLongitude(), 11.0 + 31.0 / 60.0, 1e-6);
}

// The PKEOH inputs, whose last field or date follows rules of its own in some sentences.
TEST(SentencePkeoh, FieldRulesAndValues)
{
    const auto t =
        F_decode<CNmeaSentencePKEOH_TTR_IN>("PKEOH,TTR_IN,101112.5,7,3,2021,4,5,1234,1.234567891,0.001,0");
    ASSERT_TRUE(t.F_isFieldsValid());
    // Two questions are kept apart: whether the fields read, and whether the sender vouches for
    // the measurement. The last field answers the second: 0 is a valid measurement, 255 an invalid
    // one in a sentence that still decodes.
    EXPECT_TRUE(t.F_isMeasurementValid());
    // Compared exactly, since a travel time squeezed through a float would lose its last digits.
    EXPECT_EQ(t.F_getTravelTime(), 1.234567891);
    EXPECT_FLOAT_EQ(t.F_getTravelTimeSd(), 0.001F);
    const auto invalid =
        F_decode<CNmeaSentencePKEOH_TTR_IN>("PKEOH,TTR_IN,101112.5,7,3,2021,4,5,1234,1.2,0.001,255");
    ASSERT_TRUE(invalid.F_isFieldsValid());
    EXPECT_FALSE(invalid.F_isMeasurementValid());

    const auto v = F_decode<CNmeaSentencePKEOH_SPD_IN>("PKEOH,SPD_IN,101112.5,7,3,2021,4,1,2,3,0.1,0.2,0.3");
    ASSERT_TRUE(v.F_isFieldsValid());
    // The three speeds differ so that a swap of axes shows; their standard deviations follow in
    // the same order.
    EXPECT_FLOAT_EQ(v.F_getSpeedEast(), 1.0F);
    EXPECT_FLOAT_EQ(v.F_getSpeedNorth(), 2.0F);
    EXPECT_FLOAT_EQ(v.F_getSpeedVertical(), 3.0F);
    EXPECT_FLOAT_EQ(v.F_getSpeedNorthSd(), 0.2F);

    // The year 0021 is taken as 2021, yet a plain 21 is refused further down: four digits are
    // needed, whatever they hold.
    const auto c = F_decode<CNmeaSentencePKEOH_CEL_IN>("PKEOH,CEL_IN,101112.5,7,3,0021,4,1500.5,12");
    ASSERT_TRUE(c.F_isFieldsValid());
    EXPECT_EQ(c.F_getDateTime().F_getYear(), 2021);

    // The validity field must be a number from 0 to 255 and may not be empty.
    P_expectValidity<CNmeaSentencePKEOH_TTR_IN>({
        {"PKEOH,TTR_IN,101112.5,7,3,2021,4,5,1234,1.2,0.001,1", true},
        {"PKEOH,TTR_IN,101112.5,7,3,2021,4,5,1234,1.2,0.001,256", false},
        {"PKEOH,TTR_IN,101112.5,7,3,2021,4,5,1234,1.2,0.001,-1", false},
        {"PKEOH,TTR_IN,101112.5,7,3,2021,4,5,1234,1.2,0.001,", false},
    });
    // The latitude takes no W as its hemisphere, and the longitude needs three digits of degrees:
    // "1131.000" is refused, "01131.000" is read.
    P_expectValidity<CNmeaSentencePKEOH_POS_IN>({
        {"PKEOH,POS_IN,101112.5,7,3,2021,4,5,4807.038,N,01131.000,E,1,2", true},
        {"PKEOH,POS_IN,101112.5,7,3,2021,4,5,4807.038,W,01131.000,E,1,2", false},
        {"PKEOH,POS_IN,101112.5,7,3,2021,4,5,4807.038,N,1131.000,E,1,2", false},
        {"PKEOH,POS_IN,101112.5,7,3,2021,4,5,4807.038,N,01131.000,E,1", false},
        {"PKEOH,POS_IN,101112.5,7,3,2021,4,5,4807.038,N,01131.000,E,1,2,3", false},
    });
    P_expectValidity<CNmeaSentencePKEOH_IMM_IN>({
        {"PKEOH,IMM_IN,101112.5,7,3,2021,4,5,12.5,0.1", true},
        {"PKEOH,IMM_IN,101112.5,7,3,2021,300,5,12.5,0.1", false},
    });
    P_expectValidity<CNmeaSentencePKEOH_CEL_IN>({{"PKEOH,CEL_IN,101112.5,7,3,21,4,1500.5,12", false}});
    // The keyword START must match in full and in capitals.
    P_expectValidity<CNmeaSentencePKEOH_DBG_START>({
        {"PKEOH,DBG,START,101112.5,7,3,2021,17,3", true},
        {"PKEOH,DBG,START2,101112.5,7,3,2021,17,3", false},
        {"PKEOH,DBG,start,101112.5,7,3,2021,17,3", false},
    });
}

// The same object is used for all four lines, so a refused line must not spoil the next one.
TEST(SentenceRules, ChecksumAndFraming)
{
    CNmeaSentenceGPRMC s;
    // The right checksum is 6A. A wrong one matters only when the second argument asks for the
    // check.
    EXPECT_FALSE(s.F_parse("$" + c_rmc + "*6B", true));
    EXPECT_TRUE(s.F_parse("$" + c_rmc + "*6B", false));
    // Without "*" and a checksum the line is refused even when the checksum is not to be compared:
    // the framing is required in any case.
    EXPECT_FALSE(s.F_parse("$" + c_rmc, false));
    EXPECT_FALSE(s.F_parse("", false));
}
