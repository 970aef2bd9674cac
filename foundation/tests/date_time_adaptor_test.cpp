/*
 * Pins down how the date adaptor writes and reads texts, with tables of cases that run through two
 * small helpers for dates and configured adaptors. Writing covers each mode from 0 to 8, an
 * unknown mode, invalid dates and the carry of rounded fractions; reading covers accepted and
 * refused texts. A further test sends calendar texts through both directions and compares ticks.
 * The last tests check the ISO set-up, the mode keywords and the fraction rounding by themselves.
 */
#include "foundation/date_time_adaptor.h"

#include <gtest/gtest.h>

#include <functional>

using Business_UserInterface_Text::CDateTimeAdaptor;
using Tools_DateTime::CDateTime;

namespace
{

// Builds a date from plain ints so that the tables need no casts. The ticks are the fraction of
// the second in units of 100 ns, from 0 to 9999999: 1234567 stands for .1234567 s.
CDateTime F_date(int year, int month, int day, int hour, int minute, int second, int ticks = 0)
{
    CDateTime date;
    date.P_setDateTime(static_cast<uint16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day),
                       static_cast<uint16_t>(hour), static_cast<uint16_t>(minute),
                       static_cast<uint16_t>(second), ticks);
    // A mistyped date in a table is reported here, instead of surfacing as a puzzling mismatch
    // later.
    EXPECT_TRUE(date.F_isValid());
    return date;
}

// Returns a configured adaptor by value, so each table row owns its settings. The set-up runs
// after the mode is set and may therefore replace it: the rows with the ISO set-up pass mode 0 but
// end in mode 2.
CDateTimeAdaptor F_adaptor(int32_t mode, const std::function<void(CDateTimeAdaptor&)>& setup = {})
{
    CDateTimeAdaptor adaptor;
    adaptor.P_setMode(mode);
    // An empty function object tests as false, and calling it would throw; rows without a set-up
    // rely on this check.
    if (setup)
        setup(adaptor);
    return adaptor;
}

TEST(DateTimeAdaptor, FormatsEveryMode)
{
    // A Wednesday, which the week-seconds row needs: three full days since Sunday make 259200 s,
    // and 12:34:56 makes 45296 s, together 304496. The mode 5 row shows the 45296 alone.
    const CDateTime wednesday = F_date(2021, 9, 15, 12, 34, 56, 1234567);
    const auto iso = [](CDateTimeAdaptor& a) { a.P_initIso(7); };
    const auto twoDigits = [](CDateTimeAdaptor& a) { a.P_setTwoDigitYear(true); };
    const auto noTime = [](CDateTimeAdaptor& a) { a.P_setTimeShown(false); };
    const auto comma = [](CDateTimeAdaptor& a) { a.P_setDecimalSeparator(","); };
    // Each row gives adaptor, date, decimals, the date-only flag and the exact text. Some modes
    // pass over some settings: mode 4 writes hundredths although 3 decimals are asked for, and
    // mode 7 keeps its point and its time whatever the separator and the time switch say. Calendar
    // forms stop at 7 decimals, while mode 3 fills up to the 9 asked for. In the mode 4 carry row,
    // 9960000 ticks are 99.6 hundredths, which round to 100 and move 12:34:59 to 12:35:00.
    struct
    {
        CDateTimeAdaptor adaptor;
        CDateTime date;
        int32_t decimals;
        bool dateOnly;
        const char* expected;
    } const cases[] = {
        {F_adaptor(0), wednesday, 3, false, "15/09/2021 12:34:56.123"},
        {F_adaptor(1), wednesday, 3, false, "09/15/2021 12:34:56.123"},
        {F_adaptor(2), wednesday, 3, false, "2021/09/15 12:34:56.123"},
        {F_adaptor(0, iso), wednesday, 7, false, "2021-09-15T12:34:56.1234567"},
        {F_adaptor(99), wednesday, 3, false, "2021/09/15 12:34:56.123"}, // unknown modes write as mode 2
        {F_adaptor(3), F_date(1970, 1, 1, 0, 0, 1, 5000000), 1, false, "1.5"},
        {F_adaptor(3, comma), F_date(1970, 1, 1, 0, 0, 1, 5000000), 9, false, "1,500000000"},
        {F_adaptor(3), F_date(1969, 12, 31, 23, 59, 59), 0, false, "-1"},
        {F_adaptor(4), F_date(2021, 9, 15, 12, 34, 56, 7800000), 3, false, "21091512345678"},
        {F_adaptor(4, noTime), F_date(2021, 9, 15, 12, 34, 56, 7800000), 3, false, "210915123456"},
        {F_adaptor(5), wednesday, 3, false, "45296.123"},
        {F_adaptor(6), F_date(2021, 9, 12, 0, 1, 0), 3, false, "60.000"},
        {F_adaptor(6), wednesday, 1, false, "304496.1"},
        {F_adaptor(7), wednesday, 3, false, "123456.123"},
        {F_adaptor(7, comma), wednesday, 2, false, "123456.12"}, // the NMEA field keeps '.'
        {F_adaptor(7, noTime), wednesday, 2, false, "123456.12"},
        {F_adaptor(7), wednesday, 2, true, "123456"},
        {F_adaptor(8), wednesday, 3, false, "12:34:56.123"},
        {F_adaptor(8), wednesday, 3, true, ""},
        {F_adaptor(8, noTime), wednesday, 3, false, ""},
        {F_adaptor(0, twoDigits), wednesday, 3, false, "15/09/21 12:34:56.123"},
        {F_adaptor(0, noTime), wednesday, 3, false, "15/09/2021"},
        {F_adaptor(0), wednesday, 3, true, "15/09/2021"},
        {F_adaptor(0), wednesday, 0, false, "15/09/2021 12:34:56"},
        {F_adaptor(0, comma), wednesday, 3, false, "15/09/2021 12:34:56,123"},
        {F_adaptor(0), wednesday, 12, false, "15/09/2021 12:34:56.1234567"}, // at most 7 decimals
        {F_adaptor(0), F_date(2021, 9, 15, 12, 34, 59, 9999999), 7, false, "15/09/2021 12:34:59.9999999"},
        // Rounding the fraction carries into the next second, minute, hour, day and year.
        {F_adaptor(0), F_date(2021, 9, 15, 12, 34, 59, 9996000), 3, false, "15/09/2021 12:35:00.000"},
        {F_adaptor(0), F_date(2021, 12, 31, 23, 59, 59, 9999999), 3, false, "01/01/2022 00:00:00.000"},
        {F_adaptor(0), F_date(2021, 9, 15, 12, 34, 59, 5000000), 0, false, "15/09/2021 12:35:00"},
        {F_adaptor(4), F_date(2021, 9, 15, 12, 34, 59, 9960000), 3, false, "21091512350000"},
        // A date written without its time is not moved to the next day by the rounding.
        {F_adaptor(0), F_date(2021, 9, 15, 23, 59, 59, 9999000), 3, true, "15/09/2021"},
        {F_adaptor(0, noTime), F_date(2021, 9, 15, 23, 59, 59, 9999000), 3, false, "15/09/2021"},
        {F_adaptor(0), CDateTime(), 3, false, "invalid date"},
        {F_adaptor(3), CDateTime(), 3, false, "invalid date"},
    };
    for (const auto& c : cases)
    {
        // The text starts non-empty to show that formatting replaces it, also where the expected
        // result is empty.
        std::string text = "garbage";
        // Formatting answers true for the invalid dates too; they are written as words, not
        // reported as failures.
        EXPECT_TRUE(c.adaptor.F_format(c.date, text, c.decimals, c.dateOnly));
        EXPECT_EQ(text, c.expected) << "mode " << c.adaptor.F_getMode();
    }
}

TEST(DateTimeAdaptor, ParsesTable)
{
    const auto iso = [](CDateTimeAdaptor& a) { a.P_initIso(3); };
    const auto noTime = [](CDateTimeAdaptor& a) { a.P_setTimeShown(false); };
    // Dots must be set for both parts before "15.09.2021 12.34.56" is accepted; the default
    // adaptor refuses dots in the date, as a later row shows.
    const auto dots = [](CDateTimeAdaptor& a)
    {
        a.P_setDateSeparator(".");
        a.P_setTimeSeparator(".");
    };
    // The result shared by the rows that spell the same second in different ways.
    const CDateTime expected = F_date(2021, 9, 15, 12, 34, 56);
    // The reader is lenient about blanks, tabs and several separators but strict about content: a
    // missing time, impossible dates such as 31/02, hour 24, second 60 and trailing text are
    // refused. Decimals beyond the seventh are cut off, not rounded: .123456789 gives 1234567
    // ticks, where rounding would give 1234568. The mode 3 row holds the Unix time of the very
    // same second, 1631709296, and is refused, so that mode does not read back its own output.
    struct
    {
        CDateTimeAdaptor adaptor;
        const char* text;
        bool accepted;
        CDateTime date;
    } const cases[] = {
        {F_adaptor(0), "15/09/2021 12:34:56.123", true, F_date(2021, 9, 15, 12, 34, 56, 1230000)},
        {F_adaptor(0), "15-09-2021 12h34m56,5", true, F_date(2021, 9, 15, 12, 34, 56, 5000000)},
        {F_adaptor(0), "  15/09/2021   12:34:56  ", true, expected},
        {F_adaptor(0), "15/09/2021\t12-34-56", true, expected},
        {F_adaptor(0), "15/09/2021 12:34:59.9999999", true, F_date(2021, 9, 15, 12, 34, 59, 9999999)},
        {F_adaptor(0), "15/09/2021 12:34:56.123456789", true, F_date(2021, 9, 15, 12, 34, 56, 1234567)},
        {F_adaptor(0), "15/09/2021 12:34:56.", true, expected},
        {F_adaptor(0), "15/09/21 12:34:56", true, expected}, // two-digit years are 20xx
        {F_adaptor(0), "15/09/1999 12:34:56", true, F_date(1999, 9, 15, 12, 34, 56)},
        {F_adaptor(1), "09/15/2021 12:34:56", true, expected},
        {F_adaptor(2), "2021/09/15 12:34:56", true, expected},
        {F_adaptor(99), "2021/09/15 12:34:56", true, expected},
        {F_adaptor(0, iso), "2021-09-15T12:34:56", true, expected},
        {F_adaptor(0, iso), "2021-09-15 12:34:56", true, expected},
        {F_adaptor(0, dots), "15.09.2021 12.34.56", true, expected},
        {F_adaptor(0, noTime), "15/09/2021", true, F_date(2021, 9, 15, 0, 0, 0)},
        {F_adaptor(0, noTime), "15/09/2021 12:34:56", false, CDateTime()},
        {F_adaptor(7), "15/09/2021 12:34:56", true, expected}, // the other modes read day/month/year
        {F_adaptor(3), "1631709296", false, CDateTime()},
        {F_adaptor(0), "15/09/2021", false, CDateTime()}, // the time is shown, so it is needed
        {F_adaptor(0), "31/02/2021 00:00:00", false, CDateTime()},
        {F_adaptor(0), "15/13/2021 00:00:00", false, CDateTime()},
        {F_adaptor(0), "00/09/2021 00:00:00", false, CDateTime()},
        {F_adaptor(0), "32/09/2021 00:00:00", false, CDateTime()},
        {F_adaptor(0), "15/09/99999 00:00:00", false, CDateTime()},
        {F_adaptor(0), "15/09/2021 24:00:00", false, CDateTime()},
        {F_adaptor(0), "15/09/2021 12:60:00", false, CDateTime()},
        {F_adaptor(0), "15/09/2021 12:34:60", false, CDateTime()},
        {F_adaptor(0), "15/09/2021 12:34", false, CDateTime()},
        {F_adaptor(0), "15/09/2021 12:34:56 Z", false, CDateTime()},
        {F_adaptor(0), "15/09/2021 99999999999999999999:00:00", false, CDateTime()},
        {F_adaptor(0), "15.09.2021 12:34:56", false, CDateTime()},
        {F_adaptor(0), "", false, CDateTime()},
    };
    for (const auto& c : cases)
    {
        // An arbitrary starting value that no accepted row expects; it reveals whether a refused
        // text has touched the output.
        CDateTime date(42);
        EXPECT_EQ(c.adaptor.F_parse(c.text, date), c.accepted) << "'" << c.text << "'";
        if (c.accepted)
            EXPECT_EQ(date, c.date) << c.text;
        else
            EXPECT_EQ(date, CDateTime(42)) << "a refused text changed the date: " << c.text;
    }
}

// Modes 0 to 2 read back what they write, rounded to the decimals written.
TEST(DateTimeAdaptor, CalendarFormsReadBack)
{
    // The dates sit at the edges of rounding: 9996000 ticks carry at 3 decimals but not at 4, the
    // leap day can carry into March, and 4999999 lies just below the half second that 5000000
    // reaches. The years, even after a carry out of 2098, stay within 20xx, because a two-digit
    // year is read back as such.
    const CDateTime dates[] = {
        F_date(2021, 9, 15, 12, 34, 56, 1234567),  F_date(2021, 9, 15, 12, 34, 59, 9996000),
        F_date(2020, 2, 29, 23, 59, 59, 9999999),  F_date(2000, 1, 1, 0, 0, 0),
        F_date(2098, 12, 31, 23, 59, 59, 5000000), F_date(2021, 9, 15, 12, 34, 56, 4999999),
    };
    // Runs every combination: 3 modes, 8 precisions, 2 separators, 2 year widths and 6 dates make
    // 576 round trips.
    for (int32_t mode = 0; mode <= 2; ++mode)
        for (int32_t decimals = 0; decimals <= 7; ++decimals)
            for (const char* separator : {".", ","})
                for (bool twoDigitYear : {false, true})
                    for (const CDateTime& date : dates)
                    {
                        CDateTimeAdaptor adaptor;
                        adaptor.P_setMode(mode);
                        adaptor.P_setDecimalSeparator(separator);
                        adaptor.P_setTwoDigitYear(twoDigitYear);
                        std::string text;
                        adaptor.F_format(date, text, decimals);
                        CDateTime readBack;
                        // Fatal on purpose: once a text is refused, the comparison below would say
                        // nothing about rounding.
                        ASSERT_TRUE(adaptor.F_parse(text, readBack)) << text;
                        // The number of ticks in the last written decimal: 10000 for 3 decimals, 1
                        // for 7 and 10000000, a whole second, for none.
                        uint64_t scale = 1;
                        for (int32_t i = decimals; i < 7; ++i)
                            scale *= 10;
                        // Rounds half up in integers, with no floating-point error. For a fraction
                        // of 1234567 at 3 decimals, adding 5000 and dividing by 10000 gives 123,
                        // so 1230000 ticks remain. Since the whole tick count is rounded, a carry
                        // into the next second or day needs no special case.
                        const uint64_t rounded = (date.F_getTicks() + scale / 2) / scale * scale;
                        EXPECT_EQ(readBack.F_getTicks(), rounded) << text;
                    }
}

TEST(DateTimeAdaptor, IsoSetUpAndKeywords)
{
    CDateTimeAdaptor adaptor;
    // Asks for more decimals than ticks can express; the adaptor limits them to 7.
    adaptor.P_initIso(9);
    EXPECT_EQ(adaptor.F_getMode(), 2);
    EXPECT_EQ(adaptor.F_getDecimals(), 7);
    EXPECT_EQ(adaptor.F_getDateTimeSeparator(), "T");

    // Keywords match in any letter case but as whole words; a longer word or an empty text falls
    // back to mode 0.
    EXPECT_EQ(CDateTimeAdaptor::F_modeFromText("UNIXTIME"), 3);
    EXPECT_EQ(CDateTimeAdaptor::F_modeFromText("pd6rdi"), 4);
    EXPECT_EQ(CDateTimeAdaptor::F_modeFromText("weekSeconds"), 6);
    EXPECT_EQ(CDateTimeAdaptor::F_modeFromText("nmeaTime"), 7);
    EXPECT_EQ(CDateTimeAdaptor::F_modeFromText("noDate"), 8);
    EXPECT_EQ(CDateTimeAdaptor::F_modeFromText("unixTimeX"), 0);
    EXPECT_EQ(CDateTimeAdaptor::F_modeFromText(""), 0);
    // Ties the two conversions together, so a keyword changed on one side alone fails here.
    for (int32_t mode = 0; mode <= 8; ++mode)
        EXPECT_EQ(CDateTimeAdaptor::F_modeFromText(CDateTimeAdaptor::F_modeToText(mode)), mode);
    // An unknown mode gets the day-month-year keyword here, although formatting treats an unknown
    // mode like mode 2.
    EXPECT_EQ(CDateTimeAdaptor::F_modeToText(12), "dayMonthYear");
}

TEST(DateTimeAdaptor, TickFractionRounding)
{
    std::string digits;
    // The answer tells whether rounding overflowed the fraction, in which case the caller has to
    // add a second. At 3 decimals a step is 10000 ticks: 9994999 still rounds to 999, while
    // 9995000 reaches 1000 and gives "000" with a carry.
    EXPECT_FALSE(CDateTimeAdaptor::F_formatTickFraction(9994999, 3, digits));
    EXPECT_EQ(digits, "999");
    EXPECT_TRUE(CDateTimeAdaptor::F_formatTickFraction(9995000, 3, digits));
    EXPECT_EQ(digits, "000");
    // With 7 decimals nothing is rounded away, so even the largest fraction gives no carry.
    EXPECT_FALSE(CDateTimeAdaptor::F_formatTickFraction(9999999, 7, digits));
    EXPECT_EQ(digits, "9999999");
    // Without decimals the digits are empty either way, and the answer alone carries the rounding,
    // turning at half a second.
    EXPECT_FALSE(CDateTimeAdaptor::F_formatTickFraction(4999999, 0, digits));
    EXPECT_EQ(digits, "");
    EXPECT_TRUE(CDateTimeAdaptor::F_formatTickFraction(5000000, 0, digits));
    // Half a hundredth rounds up to 1, and the leading zero must stay: "1" would read as a tenth.
    EXPECT_FALSE(CDateTimeAdaptor::F_formatTickFraction(50000, 2, digits));
    EXPECT_EQ(digits, "01");
}

} // namespace
