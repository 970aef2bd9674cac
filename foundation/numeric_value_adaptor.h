#pragma once

#include "foundation/business_object.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Business_UserInterface_Text
{

// Writes a plain number as the text that the user sees and reads such a text back.
// Numbers are always converted in the "C" locale; the adaptor's own decimal separator replaces the
// decimal point, so the process locale never changes a text.
class CNumericValueAdaptor : public Business::CBusinessObject
{
  public:
    CNumericValueAdaptor();
    CNumericValueAdaptor(const CNumericValueAdaptor&) = default;
    CNumericValueAdaptor& operator=(const CNumericValueAdaptor&) = default;
    ~CNumericValueAdaptor() override = default;

    // Fixed-point text with the given decimals ("%.*f"), then the plus sign and zero padding of the
    // adaptor and its decimal separator. Always true.
    virtual bool F_formatWithPrecision(double value, std::string& text, int32_t decimals) const;
    // The same with the adaptor's own decimals.
    virtual bool F_format(double value, std::string& text) const;
    // Reads a number written with the adaptor's separator (blanks and tabs first, optional sign).
    // Without endPosition the number must end the text; with it, anything may follow and endPosition
    // receives the index just after the number. False (value untouched) when no number is read.
    virtual bool F_parse(const std::string& text, double& value, std::size_t* endPosition = nullptr) const;

    int32_t F_getDecimals() const { return m_decimals; }
    void P_setDecimals(int32_t decimals) { m_decimals = decimals; }
    const std::string& F_getDecimalSeparator() const { return m_decimalSeparator; }
    // One character (UTF-8); an empty text is ignored.
    void P_setDecimalSeparator(const std::string& separator)
    {
        P_setCharacter(m_decimalSeparator, separator);
    }
    bool F_getPlusSign() const { return m_plusSign; }
    void P_setPlusSign(bool plusSign) { m_plusSign = plusSign; }
    int32_t F_getWidth() const { return m_width; }
    void P_setWidth(int32_t width) { m_width = width; }

    // "%.*f" of the value in the "C" locale: '.' as decimal point, no grouping. A negative number of
    // decimals means 6, as for printf.
    static std::string F_toFixedText(double value, int32_t decimals);
    // Replaces every '.' of a "C" locale number text by the given separator.
    static std::string F_replaceDecimalPoint(const std::string& text, const std::string& separator);
    // Stores a one-character setting (separator or sign); an empty text leaves it as it was.
    static void P_setCharacter(std::string& setting, const std::string& character)
    {
        if (!character.empty())
            setting = character;
    }
    static bool F_isBlankOrTab(char c) { return c == ' ' || c == '\t'; }
    // The text without its leading and trailing blanks and tabs.
    static std::string F_trimBlanks(const std::string& text);

  private:
    int32_t m_decimals = 3;
    std::string m_decimalSeparator = ".";
    bool m_plusSign = false;
    int32_t m_width = -1;
};

} // namespace Business_UserInterface_Text
