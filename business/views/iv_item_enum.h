#pragma once

#include "business/views/iv_item.h"

#include <string>

namespace Business_InstantValues
{

// An enumerated field shown with the name of its current state.
class CIVItemEnum : public CIVItem
{
  public:
    CIVItemEnum(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel,
                const std::string& field, const std::string& enumeration)
        : CIVItem(dataFile, channel, field), m_enumeration(enumeration)
    {
    }

    const std::string& F_getEnumeration() const { return m_enumeration; }

  private:
    std::string m_enumeration;
};

} // namespace Business_InstantValues
