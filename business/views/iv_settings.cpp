/*
 * Adds, finds and removes the items of the instant-values pane in one list that holds measure and
 * enumerated items side by side. Each add method first calls the matching find method and builds
 * an item when nothing is found, which keeps duplicates out. The find methods walk the list in
 * order and go by the item's class to skip the other kind. The list owns the items, so a pointer
 * handed out is good until its item is removed.
 */
#include "business/views/iv_settings.h"

#include "business/views/iv_item_enum.h"
#include "business/views/iv_item_measure.h"

#include <memory>

namespace Business_InstantValues
{

CIVItemMeasure* CIVSettings::F_addMeasureItem(const Business_Processing::CQdfDataFile* dataFile,
                                              const std::string& channel, const std::string& field,
                                              uint8_t nature)
{
    // The nature takes no part in this search: for a field already shown with nature 5, a call
    // with nature 7 gives back the item with nature 5, unchanged.
    if (CIVItemMeasure* existing = F_findMeasureItem(dataFile, channel, field))
        return existing;
    auto item = std::make_unique<CIVItemMeasure>(dataFile, channel, field, nature);
    // Taken before the move, which leaves the local pointer empty.
    CIVItemMeasure* added = item.get();
    m_items.push_back(std::move(item));
    return added;
}

CIVItemEnum* CIVSettings::F_addEnumItem(const Business_Processing::CQdfDataFile* dataFile,
                                        const std::string& channel, const std::string& field,
                                        const std::string& enumeration)
{
    // The enumeration is part of the key, so one field can have two items under two enumerations.
    if (CIVItemEnum* existing = F_findEnumItem(dataFile, channel, field, enumeration))
        return existing;
    auto item = std::make_unique<CIVItemEnum>(dataFile, channel, field, enumeration);
    CIVItemEnum* added = item.get();
    m_items.push_back(std::move(item));
    return added;
}

bool CIVSettings::F_removeItem(const CIVItem* item)
{
    return Business::F_removeOwned(m_items, item);
}

bool CIVSettings::F_removeDataFile(const Business_Processing::CQdfDataFile* dataFile)
{
    // Files are compared by address; the number of erased items gives the answer, so 0 means
    // false.
    return std::erase_if(m_items, [dataFile](const std::unique_ptr<CIVItem>& item)
                         { return item->F_getDataFile() == dataFile; }) > 0;
}

CIVItemMeasure* CIVSettings::F_findMeasureItem(const Business_Processing::CQdfDataFile* dataFile,
                                               const std::string& channel, const std::string& field) const
{
    for (const std::unique_ptr<CIVItem>& item : m_items)
    {
        // Null for an item of another class, which is then passed over.
        auto* measure = dynamic_cast<CIVItemMeasure*>(item.get());
        if (measure != nullptr && measure->F_isFor(dataFile, channel, field))
            return measure;
    }
    return nullptr;
}

// Unlike the overload without a nature, this gives null for a field shown with another nature.
CIVItemMeasure* CIVSettings::F_findMeasureItem(const Business_Processing::CQdfDataFile* dataFile,
                                               const std::string& channel, const std::string& field,
                                               uint8_t nature) const
{
    for (const std::unique_ptr<CIVItem>& item : m_items)
    {
        auto* measure = dynamic_cast<CIVItemMeasure*>(item.get());
        if (measure != nullptr && measure->F_isFor(dataFile, channel, field) &&
            measure->F_getNature() == nature)
            return measure;
    }
    return nullptr;
}

CIVItemEnum* CIVSettings::F_findEnumItem(const Business_Processing::CQdfDataFile* dataFile,
                                         const std::string& channel, const std::string& field,
                                         const std::string& enumeration) const
{
    for (const std::unique_ptr<CIVItem>& item : m_items)
    {
        auto* enumerated = dynamic_cast<CIVItemEnum*>(item.get());
        if (enumerated != nullptr && enumerated->F_isFor(dataFile, channel, field) &&
            enumerated->F_getEnumeration() == enumeration)
            return enumerated;
    }
    return nullptr;
}

} // namespace Business_InstantValues
