/*
 * Reads one setting from the XML tree and turns its text into a number, a truth value or a colour.
 * P_bind, run by the constructor and again by the section whenever its element is set, finds the
 * value's place or creates it with the default text. The typed readers fetch the text through
 * F_getText at every call and fall back on the default text when it does not convert; no converted
 * result is kept. A child element is held in m_element, while an attribute is reached through the
 * section's current element.
 */
#include "foundation/xml_config_read_only_value.h"

#include "foundation/text_conversion.h"
#include "foundation/xml_config_section.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>

namespace Application
{

namespace
{

// Converts the stored text; when it does not convert, the default text is converted from a reset
// result instead (the suite's default texts always convert).
template <class T, class TConvert>
T F_convert(const std::string& text, const std::string& defaultText, T reset, TConvert convert)
{
    T value{};
    if (convert(text, value))
        return value;
    // A failed conversion may already have written to value, as F_textToFloat does, so the second
    // one starts from a known result.
    value = reset;
    convert(defaultText, value);
    return value;
}

// 1 for a true word, 0 for a false word, -1 for any other text.
int F_boolWord(const std::string& text)
{
    static constexpr std::array<const char*, 4> c_trueWords = {"true", "yes", "vrai", "oui"};
    static constexpr std::array<const char*, 4> c_falseWords = {"false", "no", "faux", "non"};
    std::string lower = text;
    // Going through unsigned char matters: std::tolower is undefined for a negative char, which a
    // non-ASCII byte can be. The whole text has to match a word, so "Oui" gives 1 but "1" gives
    // -1.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : c_trueWords)
    {
        if (lower == word)
            return 1;
    }
    for (const char* word : c_falseWords)
    {
        if (lower == word)
            return 0;
    }
    return -1;
}

// Goes through a double: 1e39 is finite there but above the float maximum of about 3.4e38, so it
// becomes infinity. value is written even when the conversion fails.
bool F_textToFloat(const std::string& text, float& value)
{
    double wide = 0.0;
    const bool converted = Tools::F_textToDouble(text, wide);
    // A finite double beyond the float range narrows to an infinity of its sign, as the hardware
    // conversion does (written out, since the language leaves that conversion undefined).
    if (std::isfinite(wide) && std::fabs(wide) > std::numeric_limits<float>::max())
        value = wide > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    else
        value = static_cast<float>(wide);
    return converted;
}

} // namespace

CXmlConfigReadOnlyValue::CXmlConfigReadOnlyValue(CXmlConfigSection& section, std::string name,
                                                 std::string defaultText, bool attribute)
    : CXmlConfigItem(section.F_getFile(), &section), m_section(section), m_name(std::move(name)),
      m_defaultText(std::move(defaultText)), m_attribute(attribute)
{
    // Uses the members initialised above, and needs a section that already has its element.
    CXmlConfigReadOnlyValue::P_bind();
}

CXmlConfigReadOnlyValue::~CXmlConfigReadOnlyValue() = default;

void CXmlConfigReadOnlyValue::P_bind()
{
    const Platform::CXmlElement sectionElement = m_section.F_getElement();
    if (m_attribute)
    {
        m_element = Platform::CXmlElement();
        // Only a missing attribute receives the default, so binding again keeps a stored text.
        if (!sectionElement.F_hasAttribute(m_name))
            sectionElement.F_setAttribute(m_name, m_defaultText);
        return;
    }
    m_element = sectionElement.F_getFirstChild(m_name);
    if (!m_element)
    {
        m_element = sectionElement.F_appendChild(m_name);
        m_element.F_setText(m_defaultText);
    }
}

std::string CXmlConfigReadOnlyValue::F_getText() const
{
    if (!m_attribute)
        return m_element.F_getText();
    std::string text;
    m_section.F_getElement().F_getAttribute(m_name, text);
    return text;
}

bool CXmlConfigReadOnlyValue::F_storeText(const std::string& text) const
{
    if (m_attribute)
        return m_section.F_getElement().F_setAttribute(m_name, text);
    return m_element.F_setText(text);
}

int32_t CXmlConfigReadOnlyValue::F_getInt() const
{
    return F_convert<int32_t>(F_getText(), m_defaultText, 0,
                              [](const std::string& t, int32_t& v) { return Tools::F_textToInt(t, v); });
}

uint16_t CXmlConfigReadOnlyValue::F_getUnsignedShort() const
{
    return F_convert<uint16_t>(F_getText(), m_defaultText, 0,
                               [](const std::string& t, uint16_t& v)
                               { return Tools::F_textToUShort(t, v, 10); });
}

uint32_t CXmlConfigReadOnlyValue::F_getUInt() const
{
    return F_convert<uint32_t>(F_getText(), m_defaultText, 0,
                               [](const std::string& t, uint32_t& v)
                               { return Tools::F_textToUInt(t, v, 10); });
}

uint64_t CXmlConfigReadOnlyValue::F_getUInt64() const
{
    return F_convert<uint64_t>(F_getText(), m_defaultText, 0,
                               [](const std::string& t, uint64_t& v) { return Tools::F_textToUInt64(t, v); });
}

// F_boolWord has three answers, so F_convert does not fit here. With "maybe" stored and "oui" as
// the default the result is true; if neither text is a known word it is false.
bool CXmlConfigReadOnlyValue::F_getBool() const
{
    const int stored = F_boolWord(F_getText());
    if (stored >= 0)
        return stored == 1;
    return F_boolWord(m_defaultText) == 1;
}

double CXmlConfigReadOnlyValue::F_getDouble() const
{
    return F_convert<double>(F_getText(), m_defaultText, 0.0,
                             [](const std::string& t, double& v) { return Tools::F_textToDouble(t, v); });
}

float CXmlConfigReadOnlyValue::F_getFloat() const
{
    return F_convert<float>(F_getText(), m_defaultText, 0.0f, F_textToFloat);
}

// Takes the digits as CXmlConfigValue::F_setColor writes them: ff336699 is alpha ff, red 33, green
// 66, blue 99.
uint32_t CXmlConfigReadOnlyValue::F_getColor() const
{
    // An unreadable colour falls back from opaque black.
    return F_convert<uint32_t>(F_getText(), m_defaultText, 0xFF000000u,
                               [](const std::string& t, uint32_t& v)
                               { return Tools::F_textToUInt(t, v, 16); });
}

} // namespace Application
