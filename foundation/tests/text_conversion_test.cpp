#include "foundation/text_conversion.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>

using namespace Tools;

namespace
{

struct DoubleCase
{
    const char* text;
    bool ok;
    double value; // the value written, also on failure
};

const DoubleCase DOUBLE_CASES[] = {
    {"1.5", true, 1.5},
    {" \t-2.25\t ", true, -2.25},
    {"+3", true, 3.0},
    {".5", true, 0.5},
    {"-.5", true, -0.5},
    {"5.", true, 5.0},
    {"1e3", true, 1000.0},
    {"1.5E-3", true, 0.0015},
    {"0", true, 0.0},
    {"-0", true, 0.0},
    {"+00", true, 0.0},
    {"0.0", true, 0.0},
    {".0", false, 0.0},
    {"", false, 0.0},
    {"   ", false, 0.0},
    {"abc", false, 0.0},
    {"12abc", false, 12.0},
    {"1 2", false, 1.0},
    {"1,5", false, 1.0},
    {"0x10", false, 0.0},
    {"0x1p4", false, 0.0},
    {"nan", false, 0.0},
    {"-nan", false, 0.0},
    {"NAN", false, 0.0},
    {"inf", false, 0.0},
    {"+infinity", false, 0.0},
    {"1e400", false, 0.0},
    {"-1e400", false, 0.0},
    {"1e-400", false, 0.0}, // underflows to zero: out of range too
    {"4.9e-324", true, 4.9e-324},
    {"+-1", false, 0.0},
    {"- 1", false, 0.0},
    {"1e", false, 1.0},
    {".", false, 0.0},
};

void P_checkDoubles()
{
    for (const DoubleCase& c : DOUBLE_CASES)
    {
        double value = 99.0;
        EXPECT_EQ(F_textToDouble(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

} // namespace

TEST(TextConversion, Double)
{
    P_checkDoubles();
    double value = 0.0;
    EXPECT_TRUE(F_textToDouble("-0", value));
    EXPECT_TRUE(std::signbit(value));
    EXPECT_TRUE(F_textToDouble("0.1", value));
    EXPECT_EQ(value, 0.1); // correctly rounded
}

// Puts the process locale back when a test that changed it ends, also on a failed assertion.
class CLocaleRestorer
{
  public:
    CLocaleRestorer()
    {
        const char* previous = std::setlocale(LC_ALL, nullptr);
        m_saved = previous ? previous : "C";
    }
    CLocaleRestorer(const CLocaleRestorer&) = delete;
    CLocaleRestorer& operator=(const CLocaleRestorer&) = delete;
    ~CLocaleRestorer() { std::setlocale(LC_ALL, m_saved.c_str()); }

  private:
    std::string m_saved;
};

TEST(TextConversion, DoubleUnderCommaDecimalLocale)
{
    const CLocaleRestorer restorer;
    ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr ||
                std::setlocale(LC_ALL, "de_DE.utf8") != nullptr)
        << "no de_DE locale installed (scripts/deps.sh installs it)";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    P_checkDoubles();
}

TEST(TextConversion, SignedIntegers)
{
    struct Case
    {
        const char* text;
        bool ok;
        int32_t value;
    };
    const Case cases[] = {
        {" -0 ", true, 0},
        {"+00", true, 0},
        {"\t42\t", true, 42},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"0x10", false, 0},
        {"1.5", false, 1},
        {"1e3", false, 1},
        {"12abc", false, 12},
        {"", false, 0},
        {"-", false, 0},
        {"+-5", false, 0},
        {"--5", false, 0},
        {"nan", false, 0},
    };
    for (const Case& c : cases)
    {
        int32_t value = 77;
        EXPECT_EQ(F_textToInt(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }

    // Narrow targets write only on success.
    struct NarrowCase
    {
        const char* text;
        bool shortOk;
        bool charOk;
        int32_t value;
    };
    const NarrowCase narrow[] = {
        {"-128", true, true, -128},  {"127", true, true, 127},        {"128", true, false, 128},
        {"-129", true, false, -129}, {"32767", true, false, 32767},   {"-32768", true, false, -32768},
        {"32768", false, false, 0},  {"-32769", false, false, 0},     {" +7 ", true, true, 7},
        {"7x", false, false, 0},     {"5000000000", false, false, 0},
    };
    for (const NarrowCase& c : narrow)
    {
        int16_t shortValue = 11;
        int8_t charValue = 11;
        EXPECT_EQ(F_textToShort(c.text, shortValue), c.shortOk) << c.text;
        EXPECT_EQ(shortValue, c.shortOk ? c.value : 11) << c.text;
        EXPECT_EQ(F_textToChar(c.text, charValue), c.charOk) << c.text;
        EXPECT_EQ(charValue, c.charOk ? c.value : 11) << c.text;
    }
}

TEST(TextConversion, UnsignedIntegers)
{
    struct Case
    {
        const char* text;
        int base;
        bool ok;
        uint32_t value; // 55 means untouched
    };
    const Case cases[] = {
        {"ff000000", 16, true, 0xFF000000u},
        {"FFFFFFFF", 16, true, 0xFFFFFFFFu},
        {"0x1A", 16, true, 0x1Au},
        {"0x", 16, false, 0},
        {"100000000", 16, false, 0},
        {"0x10", 10, false, 0},
        {"ff", 10, false, 0},
        {"4294967295", 10, true, 4294967295u},
        {"4294967296", 10, false, 0},
        {" +12 ", 10, true, 12},
        {"-1", 10, false, 55},
        {"  -0", 10, false, 55},
        {"+-1", 10, false, 0},
        {"12 3", 10, false, 12},
        {"7", 0, false, 0},
        {"7", 37, false, 0},
    };
    for (const Case& c : cases)
    {
        uint32_t value = 55;
        EXPECT_EQ(F_textToUInt(c.text, value, c.base), c.ok) << c.text << " base " << c.base;
        EXPECT_EQ(value, c.value) << c.text << " base " << c.base;
    }

    uint16_t shortValue = 9;
    EXPECT_TRUE(F_textToUShort("65535", shortValue));
    EXPECT_EQ(shortValue, 65535);
    shortValue = 9;
    EXPECT_FALSE(F_textToUShort("65536", shortValue));
    EXPECT_FALSE(F_textToUShort("-1", shortValue));
    EXPECT_FALSE(F_textToUShort("4294967296", shortValue));
    EXPECT_EQ(shortValue, 9);
    EXPECT_TRUE(F_textToUShort("ffff", shortValue, 16));
    EXPECT_EQ(shortValue, 0xFFFF);

    uint8_t charValue = 9;
    EXPECT_TRUE(F_textToUChar("255", charValue));
    EXPECT_EQ(charValue, 255);
    charValue = 9;
    EXPECT_FALSE(F_textToUChar("256", charValue));
    EXPECT_FALSE(F_textToUChar("1ff", charValue, 16));
    EXPECT_EQ(charValue, 9);
    EXPECT_TRUE(F_textToUChar(" 0a ", charValue, 16));
    EXPECT_EQ(charValue, 10);

    uint64_t wide = 3;
    EXPECT_TRUE(F_textToUInt64("18446744073709551615", wide));
    EXPECT_EQ(wide, 18446744073709551615ull);
    EXPECT_FALSE(F_textToUInt64("18446744073709551616", wide));
    EXPECT_EQ(wide, 0u);
    wide = 3;
    EXPECT_FALSE(F_textToUInt64("-5", wide));
    EXPECT_EQ(wide, 3u);
    EXPECT_FALSE(F_textToUInt64("0x10", wide));
    EXPECT_TRUE(F_textToUInt64("\t+0\t", wide));
    EXPECT_EQ(wide, 0u);
}
