// The adaptors write and read numbers the same way whatever the process locale says: a GUI sets the
// locale from the environment, and a German one must not turn "1.5" into "1,5" or refuse to read it.

#include "foundation/date_time_adaptor.h"
#include "foundation/date_time_span_adaptor.h"
#include "foundation/latitude_longitude_adaptor.h"
#include "foundation/numeric_value_adaptor.h"
#include "foundation/physical_value_adaptor.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

using namespace Business_UserInterface_Text;

namespace
{

// Puts the whole process into a locale with a decimal comma for the length of one test, so that
// number code leaning on the C locale would show itself.
class CommaLocale : public ::testing::Test
{
  protected:
    // Two spellings are tried because systems name the UTF-8 locale differently. The fatal
    // assertions keep the test body from running without the locale.
    void SetUp() override
    {
        ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr ||
                    std::setlocale(LC_ALL, "de_DE.utf8") != nullptr)
            << "no de_DE locale installed (scripts/deps.sh installs it)";
        // Proves that the locale really changes printf output; otherwise the tests could pass
        // without testing anything.
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        ASSERT_EQ(std::string(probe), "1,5");
    }
    // The locale is process-wide, so it is put back for the tests that follow.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(CommaLocale, NumbersKeepTheAdaptorsSeparator)
{
    CNumericValueAdaptor adaptor;
    adaptor.P_setPlusSign(true);
    // The width covers sign, separator and decimals: "+001.500" has 8 characters, the zeros
    // standing after the sign.
    adaptor.P_setWidth(8);
    std::string text;
    adaptor.F_format(1.5, text);
    EXPECT_EQ(text, "+001.500");
    double value = 0;
    EXPECT_TRUE(adaptor.F_parse("1.25", value));
    EXPECT_EQ(value, 1.25);
    // A trailing blank makes the text unacceptable.
    EXPECT_FALSE(adaptor.F_parse("1.5 ", value));

    // Here the comma is the adaptor's own choice, so it must be written and read, again
    // independently of the locale.
    adaptor.P_setDecimalSeparator(",");
    adaptor.P_setPlusSign(false);
    adaptor.P_setWidth(-1);
    adaptor.F_format(1.5, text);
    EXPECT_EQ(text, "1,500");
    EXPECT_TRUE(adaptor.F_parse("2,5", value));
    EXPECT_EQ(value, 2.5);

    CPhysicalValueAdaptor physical;
    // One minute is 60 base units: 90 is written as 1.5, and 0.5 reads back as 30.
    physical.F_addUnit("min", 60, 1, 0, "minute");
    physical.F_formatWithPrecision(90, text, 1);
    EXPECT_EQ(text, "1.5 min");
    EXPECT_TRUE(physical.F_parse("0.5 min", value));
    EXPECT_EQ(value, 30);
}

TEST_F(CommaLocale, PositionsDatesAndSpans)
{
    CLatitudeLongitudeAdaptor latitude;
    std::string text;
    // The fraction of the degree becomes minutes: 0.1173 * 60 = 7.038.
    latitude.F_format(48.1173, text);
    EXPECT_EQ(text, "48\u00B007.03800 N");
    latitude.P_setNotation(CLatitudeLongitudeAdaptor::E_nmea);
    latitude.F_format(48.1173, text);
    EXPECT_EQ(text, "4807.03800,N");
    double value = 0;
    ASSERT_TRUE(latitude.F_parse("4807.038", value));
    EXPECT_NEAR(value, 48.1173, 1e-12);

    Tools_DateTime::CDateTime date;
    // A tick is 100 ns, so 5000000 ticks are the half second in the expected texts.
    date.P_setDateTime(1970, 1, 1, 0, 0, 1, 5000000);
    CDateTimeAdaptor dates;
    dates.F_format(date, text, 3);
    EXPECT_EQ(text, "01/01/1970 00:00:01.500");
    dates.P_setMode(CDateTimeAdaptor::E_unixTime);
    dates.F_format(date, text, 1);
    EXPECT_EQ(text, "1.5");

    CDateTimeSpanAdaptor spans;
    Tools_DateTime::CDateTimeSpan span;
    // One minute and 30.25 seconds make the 90.25 s expected in the second notation.
    ASSERT_TRUE(spans.F_parse("00:01:30.250", span));
    spans.F_format(span, text, 3);
    EXPECT_EQ(text, "00:01:30.250");
    spans.P_setMode(CDateTimeSpanAdaptor::E_elapsedTime);
    spans.F_format(span, text, 2);
    EXPECT_EQ(text, "90.25 s");
}

} // namespace
