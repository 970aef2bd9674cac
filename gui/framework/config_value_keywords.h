#pragma once

#include "foundation/xml_config_value.h"

#include <span>
#include <string>

namespace Application_Base_Configuration
{
// A setting that holds one keyword of a fixed table while its users work with the keyword's
// position in that table. A read never rewrites the stored text.
class CXmlConfigKeywordValue : public Application::CXmlConfigValue
{
  public:
    CXmlConfigKeywordValue(Application::CXmlConfigSection& section, std::string name, std::string defaultText,
                           std::span<const char* const> keywords);

    // The position of the stored keyword (compared without regard to case, in table order); a
    // text outside the table gives the default's position, and 0 when the default is none either.
    int F_getValue() const;
    // The keyword of a number; the first keyword for a number outside the table.
    const char* F_getKeyword(int number) const;
    std::span<const char* const> F_getKeywords() const { return m_keywords; }

  protected:
    // Stores the keyword of the number (the first keyword for a number outside the table).
    void P_storeValue(int number);

  private:
    int F_find(const std::string& text) const;

    std::span<const char* const> m_keywords;
};

// Only the values whose users write numbers back have F_setValue; a dialog that stores one of the
// others writes its keyword text itself.

class CXmlConfigValueAppearance : public CXmlConfigKeywordValue
{
  public:
    explicit CXmlConfigValueAppearance(Application::CXmlConfigSection& section);
    CXmlConfigValueAppearance& F_setValue(int number);
};

class CXmlConfigValueTimestampingReference : public CXmlConfigKeywordValue
{
  public:
    explicit CXmlConfigValueTimestampingReference(Application::CXmlConfigSection& section);
};

class CXmlConfigValueColorMode : public CXmlConfigKeywordValue
{
  public:
    explicit CXmlConfigValueColorMode(Application::CXmlConfigSection& section);
};

class CXmlConfigValueAltitudeMode : public CXmlConfigKeywordValue
{
  public:
    explicit CXmlConfigValueAltitudeMode(Application::CXmlConfigSection& section);
    CXmlConfigValueAltitudeMode& F_setValue(int number);
};

class CXmlConfigValueSortMethod : public CXmlConfigKeywordValue
{
  public:
    explicit CXmlConfigValueSortMethod(Application::CXmlConfigSection& section);
    CXmlConfigValueSortMethod& F_setValue(int number);
};

class CXmlConfigValueClockDriftCompensationMethod : public CXmlConfigKeywordValue
{
  public:
    explicit CXmlConfigValueClockDriftCompensationMethod(Application::CXmlConfigSection& section);
    CXmlConfigValueClockDriftCompensationMethod& F_setValue(int number);
};

class CXmlConfigValueQualityFactor : public CXmlConfigKeywordValue
{
  public:
    explicit CXmlConfigValueQualityFactor(Application::CXmlConfigSection& section);
};

class CXmlConfigValueDiffJointure : public CXmlConfigKeywordValue
{
  public:
    explicit CXmlConfigValueDiffJointure(Application::CXmlConfigSection& section);
};
// The navigation-difference join: the same table and operations, in an element of its own.
using CXmlConfigValueNavDiffJointure = CXmlConfigValueDiffJointure;

class CXmlConfigValueSyntax : public CXmlConfigKeywordValue
{
  public:
    explicit CXmlConfigValueSyntax(Application::CXmlConfigSection& section);
};

class CXmlConfigValueMode : public CXmlConfigKeywordValue
{
  public:
    explicit CXmlConfigValueMode(Application::CXmlConfigSection& section);
};

class CXmlConfigValueNotationElapsedTime : public CXmlConfigKeywordValue
{
  public:
    explicit CXmlConfigValueNotationElapsedTime(Application::CXmlConfigSection& section);
};

class CXmlConfigValueNotationAbsolute : public CXmlConfigKeywordValue
{
  public:
    explicit CXmlConfigValueNotationAbsolute(Application::CXmlConfigSection& section);
    CXmlConfigValueNotationAbsolute& F_setValue(int number);
};

class CXmlConfigValueNotation : public CXmlConfigKeywordValue
{
  public:
    explicit CXmlConfigValueNotation(Application::CXmlConfigSection& section);
};
} // namespace Application_Base_Configuration
