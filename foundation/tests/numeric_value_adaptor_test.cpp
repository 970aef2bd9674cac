/*
 * Checks the conversion between numbers and text, first for plain values and then for values shown
 * in a selectable unit. The plain adaptor is driven by tables of settings, inputs and expected
 * texts. The physical adaptor is filled with units first, since its current unit decides how a
 * value is written and how a number without a symbol is read. The later tests change that unit
 * table by adding, removing and merging, and check which unit is current afterwards. A refused
 * parse must leave the caller's value as it was.
 */
#include "foundation/numeric_value_adaptor.h"
#include "foundation/physical_value_adaptor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Business_UserInterface_Text::CNumericValueAdaptor;
using Business_UserInterface_Text::CPhysicalValueAdaptor;

namespace
{

struct _S_formatCase
{
    int32_t decimals;
    const char* separator;
    bool plusSign;
    // Smallest length of the whole text, sign and separator included. 1.5 with width 8, a plus
    // sign and three decimals gives "+001.500"; a longer text is not cut, and -1 asks for no
    // padding.
    int32_t width;
    double value;
    const char* expected;
};

TEST(NumericValueAdaptor, FormatsSignsWidthAndSeparator)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Zeros go between the sign and the digits, but infinity is padded with blanks in front
    // because zeros would not make sense there. The sign of a negative zero is kept.
    const _S_formatCase cases[] = {
        {3, ".", true, 8, 1.5, "+001.500"},
        {3, ".", false, 8, -1.5, "-001.500"},
        {3, ".", true, 8, -1.5, "-001.500"},
        {3, ",", false, -1, 1.5, "1,500"},
        {3, ".", false, 2, 123.456, "123.456"},
        {0, ".", false, -1, 2.0, "2"},
        {0, ".", false, 0, 2.0, "2"},
        {1, ".", false, -1, -1.25, "-1.2"}, // exact tie: printf rounds half to even
        {2, ".", false, -1, -0.0, "-0.00"},
        {2, ".", true, -1, 0.0, "+0.00"},
        {3, ",", true, 9, 12.3456, "+0012,346"},
        {3, ".", true, 8, inf, "    +inf"},
        {2, "\u00B7", false, -1, 3.25, "3\u00B725"},
    };
    for (const auto& c : cases)
    {
        // A new adaptor for each row keeps the settings of one case out of the next.
        CNumericValueAdaptor adaptor;
        adaptor.P_setDecimals(c.decimals);
        adaptor.P_setDecimalSeparator(c.separator);
        adaptor.P_setPlusSign(c.plusSign);
        adaptor.P_setWidth(c.width);
        std::string text;
        EXPECT_TRUE(adaptor.F_format(c.value, text));
        EXPECT_EQ(text, c.expected) << c.value << " width " << c.width;
    }
}

TEST(NumericValueAdaptor, FormatWithPrecisionOverridesTheDecimals)
{
    CNumericValueAdaptor adaptor;
    std::string text;
    // The last argument sets the decimals for this call, in place of the adaptor's own setting.
    adaptor.F_formatWithPrecision(3.14159, text, 1);
    EXPECT_EQ(text, "3.1");
    // 0.1 has no exact binary form, and twenty decimals make the difference visible.
    EXPECT_EQ(CNumericValueAdaptor::F_toFixedText(0.1, 20), "0.10000000000000000555");
    // As with printf, a negative precision counts as not given, which means six decimals.
    EXPECT_EQ(CNumericValueAdaptor::F_toFixedText(1.0, -1), "1.000000");
}

struct _S_parseCase
{
    const char* separator;
    const char* text;
    // Whether the call passes a pointer for the end position. Without one the number must reach
    // the end of the text, so "1.5 " is refused; with one it is accepted and the end is 3.
    bool withEnd;
    bool accepted;
    double value;
    std::size_t end;
};

TEST(NumericValueAdaptor, ParsesTable)
{
    // Leading blanks and tabs are skipped, and an exponent is allowed. Words such as nan and inf,
    // hexadecimal digits and a number too large for a double are refused, although the C library's
    // strtod would take them. A zero has to be written with a digit before the point: "0" is read,
    // ".0" is not.
    const _S_parseCase cases[] = {
        {".", "1.5", false, true, 1.5, 0},
        {",", "1,5", false, true, 1.5, 0},
        {",", "1.5", false, true, 1.5, 0}, // the '.' of the C locale is read as well
        {".", "1.5 ", false, false, 0, 0},
        {".", "1.5 ", true, true, 1.5, 3},
        {".", "  -2.25", false, true, -2.25, 0},
        {".", "\t+3", false, true, 3, 0},
        {".", "1e3", false, true, 1000, 0},
        {".", ".5", false, true, 0.5, 0},
        {".", "0", false, true, 0, 0},
        {".", "-0.0", false, true, 0, 0},
        {".", ".0", false, false, 0, 0},
        {".", "abc", false, false, 0, 0},
        {".", "", false, false, 0, 0},
        {".", "+", false, false, 0, 0},
        {".", "- 1", false, false, 0, 0},
        {".", "nan", false, false, 0, 0},
        {".", "inf", false, false, 0, 0},
        {".", "1e400", false, false, 0, 0},
        {".", "0x10", false, false, 0, 0},
        {".", "12 m", true, true, 12, 2},
        {"\u00B7", "1\u00B75 x", true, true, 1.5, 4},
    };
    for (const auto& c : cases)
    {
        CNumericValueAdaptor adaptor;
        adaptor.P_setDecimalSeparator(c.separator);
        // Neither -77 nor the end value 999 is an expected result in the table, so an output left
        // unwritten shows up.
        double value = -77.0;
        std::size_t end = 999;
        const bool accepted = adaptor.F_parse(c.text, value, c.withEnd ? &end : nullptr);
        EXPECT_EQ(accepted, c.accepted) << "'" << c.text << "'";
        if (c.accepted)
        {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
            if (c.withEnd)
            {
                EXPECT_EQ(end, c.end) << c.text;
            }
        }
        else
        {
            EXPECT_EQ(value, -77.0) << "value changed by a refused parse of '" << c.text << "'";
        }
    }
}

// The seconds units of the span adaptor, and a temperature kind for the offset.
CPhysicalValueAdaptor F_timeAdaptor()
{
    CPhysicalValueAdaptor adaptor;
    // Arguments are symbol, multiplier, divisor, offset and label. A value is shown as base *
    // divisor / multiplier + offset, so 0.25 s is 0.25 * 1000 / 1 = 250 ms and 90 s is 90 * 1 / 60
    // = 1.5 min. The checks are EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(adaptor.F_addUnit("ms", 1, 1000, 0, "milisecond"));
    EXPECT_TRUE(adaptor.F_addUnit("s", 1, 1, 0, "second"));
    EXPECT_TRUE(adaptor.F_addUnit("min", 60, 1, 0, "minute"));
    EXPECT_TRUE(adaptor.F_addUnit("h", 3600, 1, 0, "hour"));
    return adaptor;
}

TEST(PhysicalValueAdaptor, FormatsAndParsesInUnits)
{
    CPhysicalValueAdaptor adaptor = F_timeAdaptor();
    EXPECT_EQ(adaptor.F_getCurrentUnit().m_symbol, "ms"); // the first unit added
    std::string text;
    adaptor.F_format(0.25, text);
    EXPECT_EQ(text, "250.000 ms");
    adaptor.F_formatNumber(0.25, text);
    EXPECT_EQ(text, "250.000");

    // With seconds selected, the bare "90" below means 90 s.
    ASSERT_TRUE(adaptor.F_selectUnit("s"));
    // A symbol in the text overrides the current unit, with or without a blank before it: "2 min"
    // is 2 * 60 = 120 s. Symbols are case-sensitive, an unknown one is refused, and nothing but
    // blanks may follow.
    struct
    {
        const char* text;
        bool accepted;
        double seconds;
    } const cases[] = {
        {"2 min", true, 120},  {"2min", true, 120}, {" 1.5 h ", true, 5400}, {"250 ms", true, 0.25},
        {"90", true, 90},      {"2 MIN", false, 0}, {"2 km", false, 0},      {"min", false, 0},
        {"2 min x", false, 0}, {"", false, 0},
    };
    for (const auto& c : cases)
    {
        double value = -1;
        EXPECT_EQ(adaptor.F_parse(c.text, value), c.accepted) << c.text;
        if (c.accepted)
            EXPECT_DOUBLE_EQ(value, c.seconds) << c.text;
        else
            EXPECT_EQ(value, -1) << c.text;
    }

    adaptor.P_setShowSymbol(false);
    adaptor.F_selectUnit("min");
    adaptor.F_formatWithPrecision(90, text, 1);
    EXPECT_EQ(text, "1.5");
}

TEST(PhysicalValueAdaptor, OffsetUnitsConvertBothWays)
{
    CPhysicalValueAdaptor temperature;
    ASSERT_TRUE(temperature.F_addUnit("\u00B0C", 1, 1, 0, "celcius degree"));
    ASSERT_TRUE(temperature.F_addUnit("K", 1, 1, 273.15, "kelvin"));
    // 20 degrees Celsius is shown as 20 * 9 / 5 + 32 = 68, and 68 is read back as (68 - 32) * 5 /
    // 9 = 20. The offset is added last when writing and taken off first when reading.
    ASSERT_TRUE(temperature.F_addUnit("\u00B0F", 5, 9, 32, "fahrenheit degree"));
    std::string text;
    temperature.F_selectUnit("K");
    temperature.F_formatWithPrecision(20, text, 2);
    EXPECT_EQ(text, "293.15 K");
    temperature.F_selectUnit("\u00B0F");
    temperature.F_formatWithPrecision(20, text, 0);
    EXPECT_EQ(text, "68 \u00B0F");
    double value = 0;
    ASSERT_TRUE(temperature.F_parse("68 \u00B0F", value));
    EXPECT_NEAR(value, 20, 1e-12);
    // Fahrenheit is still selected here, so the K in the text has to bring its own factors and
    // offset.
    ASSERT_TRUE(temperature.F_parse("293.15 K", value));
    EXPECT_NEAR(value, 20, 1e-12);
}

TEST(PhysicalValueAdaptor, UnitTableRules)
{
    CPhysicalValueAdaptor adaptor = F_timeAdaptor();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(adaptor.F_addUnit("s", 2, 1, 0, "again"));
    EXPECT_FALSE(adaptor.F_addUnit("", 1, 1, 0, "empty"));
    // Writing divides by the multiplier and reading by the divisor, so neither can be zero.
    EXPECT_FALSE(adaptor.F_addUnit("x", 1, 0, 0, "zero divisor"));
    EXPECT_FALSE(adaptor.F_addUnit("x", 0, 1, 0, "zero multiplier"));
    EXPECT_FALSE(adaptor.F_addUnit("x", nan, 1, 0, "not a number"));
    // The refused units left no entry behind.
    EXPECT_EQ(adaptor.F_getUnitCount(), 4u);
    EXPECT_FALSE(adaptor.F_selectUnit(""));
    EXPECT_FALSE(adaptor.F_selectUnit("d"));

    // Table order is symbol order.
    std::string label = "untouched";
    std::string symbol;
    double multiplier = 0;
    double divisor = 0;
    double offset = -1;
    // Symbols sort by character, not by size of unit: h, min, ms, s.
    adaptor.F_getUnit(0, label, multiplier, divisor, offset, symbol);
    EXPECT_EQ(symbol, "h");
    EXPECT_EQ(label, "hour");
    EXPECT_EQ(multiplier, 3600);
    adaptor.F_getUnit(3, label, multiplier, divisor, offset, symbol);
    EXPECT_EQ(symbol, "s");
    // With four units, index 4 is the first one past the end.
    adaptor.F_getUnit(4, label, multiplier, divisor, offset, symbol);
    EXPECT_EQ(symbol, "s") << "an index past the end leaves the outputs alone";

    // Removing the current unit makes the first unit left current; an empty table the identity.
    ASSERT_TRUE(adaptor.F_selectUnit("min"));
    EXPECT_TRUE(adaptor.F_removeUnit("min"));
    EXPECT_EQ(adaptor.F_getCurrentUnit().m_symbol, "h");
    EXPECT_FALSE(adaptor.F_removeUnit("min"));
    EXPECT_FALSE(adaptor.F_removeUnit(""));
    // h became current when min was removed, so this moves the selection on again, to ms, and the
    // next removal leaves s.
    EXPECT_TRUE(adaptor.F_removeUnit("h"));
    EXPECT_TRUE(adaptor.F_removeUnit("ms"));
    EXPECT_EQ(adaptor.F_getCurrentUnit().m_symbol, "s");
    EXPECT_TRUE(adaptor.F_removeUnit("s"));
    EXPECT_TRUE(adaptor.F_getCurrentUnit().m_symbol.empty());
    EXPECT_EQ(adaptor.F_getCurrentUnit().m_multiplier, 1);
    std::string text;
    adaptor.F_formatWithPrecision(1.5, text, 1);
    // Without a unit the factors are 1 and the empty symbol adds no trailing blank.
    EXPECT_EQ(text, "1.5");
    // The first unit added to an emptied table becomes current, just as in a new adaptor.
    EXPECT_TRUE(adaptor.F_addUnit("m", 1, 1, 0, "meter"));
    EXPECT_EQ(adaptor.F_getCurrentUnit().m_symbol, "m");
}

TEST(PhysicalValueAdaptor, MergeAddsMissingUnitsAndKeepsTheSelection)
{
    CPhysicalValueAdaptor target;
    target.F_addUnit("m", 1, 1, 0, "meter");
    // These factors make a foot 30 / 100 = 0.3 m; the source below gives 30.48 / 100 = 0.3048 m
    // under the same symbol, and the merge has to replace the entry.
    target.F_addUnit("ft", 30, 100, 0, "foot, rough");
    target.F_selectUnit("ft");

    CPhysicalValueAdaptor source;
    source.F_addUnit("ft", 30.48, 100, 0, "foot");
    source.F_addUnit("km", 1000, 1, 0, "kilometer");
    target.P_mergeUnits(source.F_getUnits());

    EXPECT_EQ(target.F_getUnitCount(), 3u);
    EXPECT_EQ(target.F_getCurrentUnit().m_symbol, "ft");
    EXPECT_EQ(target.F_getCurrentUnit().m_label, "foot");
    std::string text;
    // 30.48 * 100 / 30.48 = 100.00, while the old factors would give 101.60. The selected unit
    // must therefore not remain a copy from before the merge.
    target.F_formatWithPrecision(30.48, text, 2);
    EXPECT_EQ(text, "100.00 ft") << "the current unit follows the merged factors";

    CPhysicalValueAdaptor empty;
    empty.P_mergeUnits(source.F_getUnits());
    EXPECT_EQ(empty.F_getCurrentUnit().m_symbol, "ft"); // first in symbol order, added first
}

TEST(PhysicalValueAdaptor, CompleteWithUnit)
{
    CPhysicalValueAdaptor adaptor = F_timeAdaptor();
    adaptor.F_selectUnit("s");
    EXPECT_EQ(adaptor.F_completeWithUnit("90"), "90 s");
    // Trailing blanks are dropped before the symbol is added, while the leading blank stays.
    EXPECT_EQ(adaptor.F_completeWithUnit(" 90 "), " 90 s");
    EXPECT_EQ(adaptor.F_completeWithUnit("90 min"), "90 min");
    // Text that does not read as a number is returned unchanged, as is text that already carries a
    // unit.
    EXPECT_EQ(adaptor.F_completeWithUnit("abc"), "abc");
    CPhysicalValueAdaptor identity;
    // The symbol of an adaptor without units is empty, so there is nothing to add.
    EXPECT_EQ(identity.F_completeWithUnit("90"), "90");
}

} // namespace
