#pragma once

#include "business/views/iv_item.h"

#include <cstdint>
#include <string>

namespace Business_InstantValues
{

// A measure shown with its value and unit; the nature chooses the unit.
class CIVItemMeasure : public CIVItem
{
  public:
    CIVItemMeasure(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel,
                   const std::string& field, uint8_t nature)
        : CIVItem(dataFile, channel, field), m_nature(nature)
    {
    }

    uint8_t F_getNature() const { return m_nature; }

  private:
    uint8_t m_nature;
};

} // namespace Business_InstantValues
