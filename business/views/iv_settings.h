#pragma once

#include "business/project/owned_list.h"
#include "business/views/iv_item.h"
#include "foundation/business_object.h"

#include <cstdint>
#include <string>

namespace Business_InstantValues
{

class CIVItemEnum;
class CIVItemMeasure;

// What the instant-values pane shows: an ordered list of items, at most one measure item per
// (data file, channel, field) and one enumerated item per (data file, channel, field, enumeration).
class CIVSettings : public Business::CBusinessObject
{
  public:
    CIVSettings() = default;
    CIVSettings(const CIVSettings&) = delete;
    CIVSettings& operator=(const CIVSettings&) = delete;

    const Business::TOwnedList<CIVItem>& F_getItems() const { return m_items; }

    // The existing measure item of that field (whatever its nature), else a new one.
    CIVItemMeasure* F_addMeasureItem(const Business_Processing::CQdfDataFile* dataFile,
                                     const std::string& channel, const std::string& field, uint8_t nature);
    // The existing enumerated item of those four values, else a new one.
    CIVItemEnum* F_addEnumItem(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel,
                               const std::string& field, const std::string& enumeration);
    bool F_removeItem(const CIVItem* item);
    // True when an item was deleted.
    bool F_removeDataFile(const Business_Processing::CQdfDataFile* dataFile);

    CIVItemMeasure* F_findMeasureItem(const Business_Processing::CQdfDataFile* dataFile,
                                      const std::string& channel, const std::string& field) const;
    CIVItemMeasure* F_findMeasureItem(const Business_Processing::CQdfDataFile* dataFile,
                                      const std::string& channel, const std::string& field,
                                      uint8_t nature) const;
    CIVItemEnum* F_findEnumItem(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel,
                                const std::string& field, const std::string& enumeration) const;

  private:
    Business::TOwnedList<CIVItem> m_items;
};

} // namespace Business_InstantValues
