#pragma once

#include "foundation/xml_config_item.h"

#include <cstdint>
#include <string>

namespace Application
{

class CXmlConfigSection;

// One setting of a section, with its typed readers and no writers: the form the console programs
// use, since they never change their settings file. CXmlConfigValue adds the writers.
//
// The value is the text of a child element of its section's element, or, with the attribute flag,
// an attribute of that element. A stored text that does not convert reads as the default's value.
class CXmlConfigReadOnlyValue : public CXmlConfigItem
{
  public:
    // Binds at once: a missing element or attribute is created holding the default text.
    CXmlConfigReadOnlyValue(CXmlConfigSection& section, std::string name, std::string defaultText,
                            bool attribute = false);
    ~CXmlConfigReadOnlyValue() override;

    void P_bind() override;

    const std::string& F_getName() const { return m_name; }
    const std::string& F_getDefaultText() const { return m_defaultText; }
    bool F_isAttribute() const { return m_attribute; }
    CXmlConfigSection& F_getSection() const { return m_section; }

    std::string F_getText() const;
    std::string F_getString() const { return F_getText(); }
    int32_t F_getInt() const;
    uint16_t F_getUnsignedShort() const;
    uint32_t F_getUInt() const;
    uint32_t F_getULong() const { return F_getUInt(); }
    uint64_t F_getUInt64() const;
    // "true", "yes", "vrai", "oui" and "false", "no", "faux", "non", in any case.
    bool F_getBool() const;
    double F_getDouble() const;
    float F_getFloat() const;
    // A 32-bit ARGB colour stored in base 16.
    uint32_t F_getColor() const;

  protected:
    // Replaces the stored text; false (nothing changed) when the value has no place in the
    // document or the text is not UTF-8.
    bool F_storeText(const std::string& text) const;

  private:
    CXmlConfigSection& m_section;
    std::string m_name;
    std::string m_defaultText;
    bool m_attribute;
    Platform::CXmlElement m_element;
};

} // namespace Application
