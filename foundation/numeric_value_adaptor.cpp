/*
 * Converts doubles to fixed-point text and back without using the process locale. Writing goes
 * from F_toFixedText through sign and padding to F_replaceDecimalPoint, which comes last; reading
 * first turns the adaptor's separator back into a point. The static helpers keep no state and also
 * serve derived adaptors.
 */
#include "foundation/numeric_value_adaptor.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Business_UserInterface_Text
{

namespace
{
// Every digit of a double beyond this many decimals is zero.
constexpr int32_t c_exactDecimals = 1100;
} // namespace

CNumericValueAdaptor::CNumericValueAdaptor() = default;

std::string CNumericValueAdaptor::F_toFixedText(double value, int32_t decimals)
{
    if (decimals < 0)
        decimals = 6;
    // Beyond this limit only zeros follow, so 1105 decimals are computed as 1100 with five zeros
    // appended.
    const int32_t computed = decimals > c_exactDecimals ? c_exactDecimals : decimals;
    // The 330 extra characters cover the sign, the point and the 309 integer digits of the largest
    // double.
    std::string text(static_cast<std::size_t>(computed) + 330, '\0');
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, computed);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    if (decimals > computed && std::isfinite(value))
        text.append(static_cast<std::size_t>(decimals - computed), '0');
    return text;
}

std::string CNumericValueAdaptor::F_replaceDecimalPoint(const std::string& text, const std::string& separator)
{
    if (separator == ".")
        return text;
    std::string result;
    result.reserve(text.size() + separator.size());
    for (char c : text)
    {
        if (c == '.')
            result += separator;
        else
            result += c;
    }
    return result;
}

std::string CNumericValueAdaptor::F_trimBlanks(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && F_isBlankOrTab(text[begin]))
        ++begin;
    // For a text of blanks only, begin has already reached end, so this loop does not run and the
    // result is empty.
    while (end > begin && F_isBlankOrTab(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool CNumericValueAdaptor::F_formatWithPrecision(double value, std::string& text, int32_t decimals) const
{
    std::string number = F_toFixedText(value, decimals);
    // The sign comes from the text, not the value: -0.0001 with three decimals is "-0.000" and
    // keeps its minus.
    const bool negative = !number.empty() && number[0] == '-';
    std::string sign;
    if (negative)
    {
        sign = "-";
        number.erase(0, 1);
    }
    else if (m_plusSign)
    {
        sign = "+";
    }
    const std::size_t length = sign.size() + number.size();
    // Zeros go between sign and digits: -3.5 with three decimals and width 8 becomes "-003.500".
    // The width counts the separator as one character, since a longer one is put in only
    // afterwards.
    if (m_width >= 0 && length < static_cast<std::size_t>(m_width))
    {
        const std::size_t padding = static_cast<std::size_t>(m_width) - length;
        // As printf does, infinities and NaNs are padded with blanks before the sign, not zeros.
        if (std::isfinite(value))
            number.insert(0, padding, '0');
        else
            sign.insert(0, padding, ' ');
    }
    text = F_replaceDecimalPoint(sign + number, m_decimalSeparator);
    return true;
}

bool CNumericValueAdaptor::F_format(double value, std::string& text) const
{
    // A virtual call, so a derived class that overrides only F_formatWithPrecision changes this
    // method too.
    return F_formatWithPrecision(value, text, m_decimals);
}

bool CNumericValueAdaptor::F_parse(const std::string& text, double& value, std::size_t* endPosition) const
{
    // Work on a copy in which the first separator becomes the '.' that from_chars reads.
    std::string work = text;
    std::size_t separatorAt = std::string::npos;
    if (m_decimalSeparator != ".")
    {
        // Only the first separator is replaced. A '.' typed by the user is read as a decimal point
        // as well.
        separatorAt = work.find(m_decimalSeparator);
        if (separatorAt != std::string::npos)
            work.replace(separatorAt, m_decimalSeparator.size(), ".");
    }

    std::size_t position = 0;
    while (position < work.size() && F_isBlankOrTab(work[position]))
        ++position;
    const std::size_t numberStart = position;
    if (position < work.size() && (work[position] == '+' || work[position] == '-'))
        ++position;
    if (position >= work.size())
        return false;
    // The character after the optional sign must be a digit or a point, which also refuses a
    // second sign, as in "+-5".
    const char firstCharacter = work[position];
    // from_chars reads no "+" sign; it reads the '-' itself.
    const char* begin = work.data() + (work[numberStart] == '-' ? numberStart : position);
    const char* end = work.data() + work.size();
    // "inf" and "nan" are not numbers a user types; hexadecimal is not read either.
    if (!(firstCharacter >= '0' && firstCharacter <= '9') && firstCharacter != '.')
        return false;
    double result = 0.0;
    const auto conversion = std::from_chars(begin, end, result, std::chars_format::general);
    // Exponents are read, so "1e3" is 1000, but "1e999" is out of range and refused.
    if (conversion.ec != std::errc() || !std::isfinite(result))
        return false;
    // Zero has to start with the digit: "0.0" is read, ".0" is not, while ".5" is.
    if (result == 0.0 && firstCharacter != '0')
        return false;

    std::size_t numberEnd = static_cast<std::size_t>(conversion.ptr - work.data());
    // Maps the index back to the caller's text. With a two-byte separator, "1", separator, "5" is
    // four bytes but three in the copy, so 3 becomes 4. A separator behind the number shifts
    // nothing.
    if (separatorAt != std::string::npos && numberEnd > separatorAt)
        numberEnd += m_decimalSeparator.size() - 1;
    if (endPosition != nullptr)
        *endPosition = numberEnd;
    else if (numberEnd != text.size())
        return false;
    value = result;
    return true;
}

} // namespace Business_UserInterface_Text
