/*
 * Checks how angles are written as text in four notations, read back from typed text, and how the
 * adaptor settings are stored as bytes. Tables pair a configured adaptor or a text with the
 * expected outcome, and a sweep over the combined settings confirms that written text can be read
 * again. The archive tests cover three versions of the single adaptor and then the position
 * adaptor, which wraps a latitude and a longitude part behind a version number of its own. Refused
 * input must leave the output value or the settings as they were.
 */
#include "foundation/geographic_position_adaptor.h"
#include "foundation/latitude_longitude_adaptor.h"

#include <gtest/gtest.h>

#include <cmath>

using Business_UserInterface_Text::CGeographicPositionAdaptor;
using Business_UserInterface_Text::CLatitudeLongitudeAdaptor;

namespace
{

// Builds an adaptor with its options set in one call. Notation 0 writes decimal degrees, 1 degrees
// and minutes, 2 degrees, minutes and seconds, and 3 the NMEA form. The decimals apply to the last
// part written.
CLatitudeLongitudeAdaptor F_adaptor(bool latitude, int32_t notation, bool isSigned = false,
                                    bool spaced = true, int32_t decimals = 5, const char* separator = ".")
{
    CLatitudeLongitudeAdaptor adaptor(latitude);
    adaptor.P_setNotation(notation);
    adaptor.P_setSigned(isSigned);
    adaptor.P_setSpacedLetter(spaced);
    adaptor.P_setDecimals(decimals);
    adaptor.P_setDecimalSeparator(separator);
    return adaptor;
}

TEST(LatitudeLongitudeAdaptor, Defaults)
{
    CLatitudeLongitudeAdaptor adaptor;
    EXPECT_TRUE(adaptor.F_isLatitude());
    EXPECT_EQ(adaptor.F_getNotation(), 1);
    EXPECT_EQ(adaptor.F_getDecimals(), 5);
    std::string text;
    // The fraction becomes minutes: 0.1173 * 60 = 7.038, padded to two integer digits and five
    // decimals.
    adaptor.F_format(48.1173, text);
    EXPECT_EQ(text, "48\u00B007.03800 N");
}

TEST(LatitudeLongitudeAdaptor, FormatsEveryNotation)
{
    // Outside notation 0, degrees are padded to two digits for a latitude and three for a
    // longitude. A spaced letter replaces the last unit sign by a blank, and a signed text has no
    // letter, though the NMEA form keeps its comma. Rounding must carry: 48.9999999999 gives 49
    // degrees 00.00000 and not 60 minutes. A small negative value keeps its direction in the
    // letter: -0.0001 degrees is 0.36 seconds, written 00.4 W.
    struct
    {
        CLatitudeLongitudeAdaptor adaptor;
        double value;
        const char* expected;
    } const cases[] = {
        {F_adaptor(true, 1), 48.1173, "48\u00B007.03800 N"},
        {F_adaptor(false, 1), -11.5167, "011\u00B031.00200 W"},
        {F_adaptor(true, 1), 48.9999999999, "49\u00B000.00000 N"},
        {F_adaptor(true, 1, false, false), 48.1173, "48\u00B007.03800'N"},
        {F_adaptor(true, 1, true), -48.1173, "-48\u00B007.03800"},
        {F_adaptor(true, 1, false, true, 0), 48.5, "48\u00B030 N"},
        {F_adaptor(true, 1, false, true, 5, ","), 48.1173, "48\u00B007,03800 N"},
        {F_adaptor(false, 1), 180, "180\u00B000.00000 E"},
        {F_adaptor(true, 1), 5.05, "05\u00B003.00000 N"},
        {F_adaptor(true, 0), 48.1173, "48.11730 N"},
        {F_adaptor(true, 0, false, false), 48.1173, "48.11730\u00B0N"},
        {F_adaptor(false, 0, true), -11.5167, "-11.51670"},
        {F_adaptor(true, 2), 48.1173, "48\u00B007'02.28000 N"},
        {F_adaptor(true, 2, false, false), 48.1173, "48\u00B007'02.28000\"N"},
        // Seconds round up to 60, the minutes to 60, and both carry into the degrees.
        {F_adaptor(true, 2, false, true, 2), 10.9999999999, "11\u00B000'00.00 N"},
        {F_adaptor(false, 2, false, true, 1), -0.0001, "000\u00B000'00.4 W"},
        {F_adaptor(true, 3), 48.1173, "4807.03800,N"},
        {F_adaptor(false, 3), -11.5167, "01131.00200,W"},
        {F_adaptor(true, 3, false, true, 5, ","), 48.1173, "4807.03800,N"}, // NMEA keeps its '.'
        {F_adaptor(true, 3), 48.99999999, "4900.00000,N"},
        {F_adaptor(true, 3, true), -48.1173, "-4807.03800,"},
    };
    for (const auto& c : cases)
    {
        std::string text;
        EXPECT_TRUE(c.adaptor.F_format(c.value, text));
        EXPECT_EQ(text, c.expected) << c.value << " notation " << c.adaptor.F_getNotation();
    }
}

TEST(LatitudeLongitudeAdaptor, ParsesTable)
{
    // A bare number is taken as NMEA when it has four digits before the point for a latitude or
    // five for a longitude: 4807.038 is 48 + 7.038 / 60 = 48.1173, while 011.5167 stays decimal
    // degrees. The letter may lead or follow, in either case, but must suit the axis and cannot
    // join a minus sign. Minutes and seconds stay below 60, and the limits of 90 and 180 are
    // themselves accepted.
    struct
    {
        bool latitude;
        const char* text;
        bool accepted;
        double value;
    } const cases[] = {
        {true, "4807.038", true, 48.1173},   // NMEA: 4 digits before the point
        {true, "48.1173", true, 48.1173},    // decimal degrees
        {false, "01131.002", true, 11.5167}, // NMEA longitude: 5 digits
        {false, "011.5167", true, 11.5167},
        {true, "4807.03800,N", true, 48.1173},
        {true, "4807,N", true, 48 + 7 / 60.0}, // NMEA written with no decimals
        {true, "48,5", true, 48.5},
        {true, "+48.5", true, 48.5},
        {true, "48.5s", true, -48.5},
        {true, "N 48 07.038", true, 48.1173},
        {true, "s48d07m02.28", true, -(48 + 7 / 60.0 + 2.28 / 3600)},
        {true, "48 07 02", true, 48 + 7 / 60.0 + 2 / 3600.0},
        {true, "48\u00B007'02\"", true, 48 + 7 / 60.0 + 2 / 3600.0},
        {true, "48\u00B007", true, 48 + 7 / 60.0},
        {true, "  -90  ", true, -90},
        {false, "W 180", true, -180},
        {false, "180.5", false, 0},
        {false, "-181", false, 0},
        {true, "90.00001", false, 0},
        {true, "10 E", false, 0},
        {true, "E10", false, 0},
        {false, "10 N", false, 0},
        {false, "s10", false, 0},
        {true, "48\u00B060.0 N", false, 0}, // 60 minutes
        {true, "48 07 60", false, 0},       // 60 seconds
        {true, "4875.000", false, 0},       // NMEA minutes above 59
        {true, "", false, 0},
        {true, "   ", false, 0},
        {true, "N", false, 0},
        {true, "48x", false, 0},
        {true, "\u00B048", false, 0}, // a separator after no digit
        {true, "48\u00B0 07.038", false, 0},
        {true, "48.5.3", false, 0},
        {true, "1 2 3 4 5", false, 0},
        {true, "-48 N", false, 0},
    };
    for (const auto& c : cases)
    {
        CLatitudeLongitudeAdaptor adaptor(c.latitude);
        // 1234 is no valid angle, so finding it again after a refusal proves that the parse left
        // the output alone.
        double value = 1234.0;
        EXPECT_EQ(adaptor.F_parse(c.text, value), c.accepted) << "'" << c.text << "'";
        if (c.accepted)
            EXPECT_NEAR(value, c.value, 1e-9) << c.text;
        else
            EXPECT_EQ(value, 1234.0) << c.text;
    }
}

// Whatever the notation, signs and separators, a written value reads back within its precision.
TEST(LatitudeLongitudeAdaptor, EveryWrittenTextReadsBack)
{
    // 89.99999999 is there because it rounds up to 90 in these precisions, and the text must still
    // be accepted at the limit.
    const double values[] = {0.0, 48.1173, -11.5167, 89.99999999, -90.0, 0.5, 9.999999, -45.25, 59.999};
    for (bool latitude : {true, false})
        for (int32_t notation = 0; notation <= 3; ++notation)
            for (bool isSigned : {false, true})
                for (bool spaced : {false, true})
                    for (int32_t decimals : {0, 2, 5})
                        for (const char* separator : {".", ","})
                        {
                            CLatitudeLongitudeAdaptor adaptor =
                                F_adaptor(latitude, notation, isSigned, spaced, decimals, separator);
                            // Size in degrees of the last part written: a degree, a second or a
                            // minute. Notations 1 and 3 both end in minutes.
                            const double unit = notation == 0 ? 1.0 : notation == 2 ? 1 / 3600.0 : 1 / 60.0;
                            // Rounding loses at most half of the last decimal. With seconds and
                            // two decimals that is 0.5 * 0.01 / 3600, about 1.4e-6 degrees; the
                            // 1e-12 absorbs floating-point error.
                            const double tolerance = 0.5 * std::pow(10.0, -decimals) * unit + 1e-12;
                            for (double value : values)
                            {
                                // Doubling takes the same values over the longitude range, so -90
                                // becomes -180.
                                const double v = latitude ? value : value * 2;
                                std::string text;
                                adaptor.F_format(v, text);
                                // A start value far outside the range makes a parse that succeeds
                                // without writing fail the comparison.
                                double readBack = 1e9;
                                ASSERT_TRUE(adaptor.F_parse(text, readBack))
                                    << "'" << text << "' notation " << notation << " latitude " << latitude;
                                EXPECT_NEAR(readBack, v, tolerance) << text;
                            }
                        }
}

TEST(LatitudeLongitudeAdaptor, ConfiguredSignsReadBack)
{
    // The separator and the minute and second signs set here take several bytes in UTF-8, so the
    // parser has to match whole strings and not single characters.
    CLatitudeLongitudeAdaptor adaptor = F_adaptor(true, 2, false, false, 1, "\u00B7");
    adaptor.P_setDegreeSign("*");
    adaptor.P_setMinuteSign("\u2032");
    adaptor.P_setSecondSign("\u2033");
    std::string text;
    adaptor.F_format(-48.1173, text);
    EXPECT_EQ(text, "48*07\u203202\u00B73\u2033S");
    double value = 0;
    ASSERT_TRUE(adaptor.F_parse(text, value));
    // The value read is that of the rounded text: 0.1173 degrees is 7 minutes 2.28 seconds,
    // written as 2.3 with one decimal.
    EXPECT_NEAR(value, -(48 + 7 / 60.0 + 2.3 / 3600), 1e-9);
}

TEST(LatitudeLongitudeAdaptor, ArchiveVersions)
{
    CLatitudeLongitudeAdaptor written = F_adaptor(false, 2, true, false);
    written.P_setDegreeSign("d");
    std::vector<uint8_t> archive;
    written.P_store(archive);
    // The version comes first as a 32-bit little-endian number, then the latitude flag, the 32-bit
    // notation, the signed and spaced-letter flags, and the degree, minute and second signs, each
    // closed by a zero byte. That makes 17 bytes. The decimals and the decimal separator have no
    // place in it, so they have to be set apart from a load.
    const std::vector<uint8_t> expected = {3, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 'd', 0, '\'', 0, '"', 0};
    EXPECT_EQ(archive, expected);

    CLatitudeLongitudeAdaptor read;
    std::size_t position = 0;
    ASSERT_TRUE(read.F_load(archive, position));
    // A load moves the position past the bytes it used, which lets several items follow one
    // another in one archive.
    EXPECT_EQ(position, archive.size());
    EXPECT_FALSE(read.F_isLatitude());
    EXPECT_EQ(read.F_getNotation(), 2);
    EXPECT_TRUE(read.F_isSigned());
    EXPECT_FALSE(read.F_isSpacedLetter());
    EXPECT_EQ(read.F_getDegreeSign(), "d");

    // Version 2: latitude, notation, signed, degree and minute signs.
    const std::vector<uint8_t> version2 = {2, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0xB0, 0x00, 'm', 0};
    // Starting as a longitude shows that the flag is taken from the archive.
    CLatitudeLongitudeAdaptor fromVersion2(false);
    position = 0;
    ASSERT_TRUE(fromVersion2.F_load(version2, position));
    EXPECT_TRUE(fromVersion2.F_isLatitude());
    EXPECT_EQ(fromVersion2.F_getNotation(), 3);
    // The archive holds the sign as the single byte 0xB0, and the getter returns it as two-byte
    // UTF-8 text.
    EXPECT_EQ(fromVersion2.F_getDegreeSign(), "\u00B0");
    EXPECT_EQ(fromVersion2.F_getMinuteSign(), "m");
    // Version 2 stores no second sign, so the adaptor keeps the one it had.
    EXPECT_EQ(fromVersion2.F_getSecondSign(), "\"");

    // Version 1 carries an ignored 32-bit value after the notation and an ignored byte at the end.
    const std::vector<uint8_t> version1 = {1, 0, 0, 0, 1, 0, 0, 0, 0, 9, 9, 9, 9, 1, 'D', 0, 'M', 0, 7};
    CLatitudeLongitudeAdaptor fromVersion1;
    position = 0;
    ASSERT_TRUE(fromVersion1.F_load(version1, position));
    // The position also passes the ignored last byte; stopping before it would misplace whatever
    // follows in a longer archive.
    EXPECT_EQ(position, version1.size());
    EXPECT_EQ(fromVersion1.F_getNotation(), 0);
    EXPECT_TRUE(fromVersion1.F_isSigned());
    EXPECT_EQ(fromVersion1.F_getMinuteSign(), "M");

    // Another version or a truncated item is refused and changes nothing.
    std::vector<uint8_t> version4 = archive;
    // The version is little-endian, so changing its first byte turns 3 into 4.
    version4[0] = 4;
    CLatitudeLongitudeAdaptor untouched;
    position = 0;
    EXPECT_FALSE(untouched.F_load(version4, position));
    // Dropping the last byte removes the zero that closes the second sign, so the failure comes
    // after the other fields were readable.
    std::vector<uint8_t> truncated(archive.begin(), archive.end() - 1);
    EXPECT_FALSE(untouched.F_load(truncated, position));
    EXPECT_EQ(position, 0u);
    // The refused archives hold a longitude in notation 2. Still seeing a latitude in notation 1
    // shows that nothing is taken over until the whole item has been read.
    EXPECT_TRUE(untouched.F_isLatitude());
    EXPECT_EQ(untouched.F_getNotation(), 1);
}

TEST(GeographicPositionAdaptor, PartsAndArchive)
{
    CGeographicPositionAdaptor adaptor;
    EXPECT_TRUE(adaptor.F_getLatitudeAdaptor().F_isLatitude());
    EXPECT_FALSE(adaptor.F_getLongitudeAdaptor().F_isLatitude());
    adaptor.P_setDecimalSeparator(",");
    std::string text;
    // The separator was set on the position adaptor, and the comma in this text shows that it
    // reached the longitude part.
    adaptor.F_getLongitudeAdaptor().F_format(-11.5167, text);
    EXPECT_EQ(text, "011\u00B031,00200 W");
    // The getter gives access to the part itself, so this change is stored with the position
    // below.
    adaptor.F_getLatitudeAdaptor().P_setNotation(3);

    std::vector<uint8_t> archive;
    adaptor.P_store(archive);
    // Four bytes of version, then two parts of 17 bytes. The size holds with the default degree
    // sign because that sign takes one byte in the archive.
    ASSERT_EQ(archive.size(), 4u + 2 * 17u);
    CGeographicPositionAdaptor read;
    std::size_t position = 0;
    ASSERT_TRUE(read.F_load(archive, position));
    EXPECT_EQ(read.F_getLatitudeAdaptor().F_getNotation(), 3);
    EXPECT_FALSE(read.F_getLongitudeAdaptor().F_isLatitude());

    archive[0] = 2;
    position = 0;
    EXPECT_FALSE(read.F_load(archive, position));
    archive[0] = 1;
    // The lost byte belongs to the part stored last, while the other one is complete. Neither may
    // be taken over, so the latitude notation stays 1 and does not become the stored 3.
    archive.pop_back();
    CGeographicPositionAdaptor untouched;
    EXPECT_FALSE(untouched.F_load(archive, position));
    EXPECT_EQ(untouched.F_getLatitudeAdaptor().F_getNotation(), 1);
}

} // namespace
