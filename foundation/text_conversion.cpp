#include "foundation/text_conversion.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>
#include <utility>

namespace Tools
{

namespace
{

bool F_isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool F_isDigitIn(char c, int base)
{
    int digit = base;
    if (c >= '0' && c <= '9')
    {
        digit = c - '0';
    }
    else if (c >= 'a' && c <= 'z')
    {
        digit = c - 'a' + 10;
    }
    else if (c >= 'A' && c <= 'Z')
    {
        digit = c - 'A' + 10;
    }
    return digit < base;
}

enum class E_parse
{
    ok,          // the whole text is the number
    trailing,    // a number was read but other text follows
    noNumber,    // no number, out of range or refused
    refusedSign, // "-" for an unsigned target
};

// The text between the blanks, with the sign taken off.
struct _S_number
{
    const char* first = nullptr;
    const char* last = nullptr;
    bool negative = false;
};

E_parse F_splitSign(const std::string& text, bool allowMinus, _S_number& number)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && F_isBlank(*p))
    {
        ++p;
    }
    if (p < end && (*p == '+' || *p == '-'))
    {
        if (*p == '-' && !allowMinus)
        {
            return E_parse::refusedSign;
        }
        number.negative = *p == '-';
        ++p;
    }
    number.first = p;
    number.last = end;
    return E_parse::ok;
}

// After the number: only blanks and tabs.
E_parse F_checkRest(const char* p, const char* end)
{
    while (p < end && F_isBlank(*p))
    {
        ++p;
    }
    return p == end ? E_parse::ok : E_parse::trailing;
}

template <typename T> E_parse F_parseInteger(const std::string& text, T& value, int base)
{
    value = 0;
    if (base < 2 || base > 36)
    {
        return E_parse::noNumber;
    }
    _S_number number;
    const E_parse sign = F_splitSign(text, std::is_signed_v<T>, number);
    if (sign != E_parse::ok)
    {
        return sign;
    }
    const char* p = number.first;
    if (base == 16 && number.last - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
        F_isDigitIn(p[2], 16))
    {
        p += 2;
    }
    // The digits must follow the sign at once ("+-5" and "- 5" are not numbers).
    if (p == number.last || !F_isDigitIn(*p, base))
    {
        return E_parse::noNumber;
    }
    // Read the magnitude unsigned, then apply the sign, so that the most negative value reads too.
    using U = std::make_unsigned_t<T>;
    U magnitude = 0;
    const auto [next, error] = std::from_chars(p, number.last, magnitude, base);
    if (error != std::errc())
    {
        return E_parse::noNumber;
    }
    if constexpr (std::is_signed_v<T>)
    {
        const U limit =
            number.negative ? U(std::numeric_limits<T>::max()) + 1u : U(std::numeric_limits<T>::max());
        if (magnitude > limit)
        {
            return E_parse::noNumber;
        }
        value = number.negative ? T(U(U(0) - magnitude)) : T(magnitude);
    }
    else
    {
        value = magnitude;
    }
    return F_checkRest(next, number.last);
}

// Reads an integer of type Wide and narrows it to T; the output gets written only on success.
template <typename T, typename Wide> bool F_parseNarrow(const std::string& text, T& value, int base)
{
    Wide wide = 0;
    if (F_parseInteger(text, wide, base) != E_parse::ok || !std::in_range<T>(wide))
    {
        return false;
    }
    value = static_cast<T>(wide);
    return true;
}

} // namespace

bool F_textToDouble(const std::string& text, double& value)
{
    value = 0.0;
    _S_number number;
    F_splitSign(text, true, number);
    const char* p = number.first;
    // Decimal notation only: a digit or a point must come first, which rules out "nan" and "inf".
    const bool startsWithDigit = p < number.last && *p >= '0' && *p <= '9';
    const bool startsWithPoint = number.last - p > 1 && p[0] == '.' && p[1] >= '0' && p[1] <= '9';
    if (!startsWithDigit && !startsWithPoint)
    {
        return false;
    }
    double magnitude = 0.0;
    const auto [next, error] = std::from_chars(p, number.last, magnitude, std::chars_format::general);
    if (error != std::errc() || !std::isfinite(magnitude))
    {
        return false;
    }
    value = number.negative ? -magnitude : magnitude;
    if (magnitude == 0.0 && *p != '0')
    {
        return false;
    }
    return F_checkRest(next, number.last) == E_parse::ok;
}

bool F_textToInt(const std::string& text, int32_t& value)
{
    return F_parseInteger(text, value, 10) == E_parse::ok;
}

bool F_textToShort(const std::string& text, int16_t& value)
{
    return F_parseNarrow<int16_t, int32_t>(text, value, 10);
}

bool F_textToChar(const std::string& text, int8_t& value)
{
    return F_parseNarrow<int8_t, int32_t>(text, value, 10);
}

bool F_textToUInt(const std::string& text, uint32_t& value, int base)
{
    uint32_t parsed = 0;
    const E_parse result = F_parseInteger(text, parsed, base);
    if (result == E_parse::refusedSign)
    {
        return false;
    }
    value = parsed;
    return result == E_parse::ok;
}

bool F_textToUShort(const std::string& text, uint16_t& value, int base)
{
    return F_parseNarrow<uint16_t, uint32_t>(text, value, base);
}

bool F_textToUChar(const std::string& text, uint8_t& value, int base)
{
    return F_parseNarrow<uint8_t, uint32_t>(text, value, base);
}

bool F_textToUInt64(const std::string& text, uint64_t& value)
{
    uint64_t parsed = 0;
    const E_parse result = F_parseInteger(text, parsed, 10);
    if (result == E_parse::refusedSign)
    {
        return false;
    }
    value = parsed;
    return result == E_parse::ok;
}

} // namespace Tools
