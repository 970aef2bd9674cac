/*
 * Identifies one displayed value by data file, channel and field, which are fixed at construction.
 * Derived classes add what their kind of display needs, and F_isFor lets a caller look up an item
 * by its key.
 */
#pragma once

#include "foundation/business_object.h"

#include <string>

namespace Business_Processing
{
class CQdfDataFile;
}

namespace Business_InstantValues
{

// One value shown by the instant-values pane: a field of a channel of a data file.
class CIVItem : public Business::CBusinessObject
{
  public:
    // Not copyable, so an item is handled by pointer or reference and keeps its derived type.
    CIVItem(const CIVItem&) = delete;
    CIVItem& operator=(const CIVItem&) = delete;
    ~CIVItem() override = default;

    const Business_Processing::CQdfDataFile* F_getDataFile() const { return m_dataFile; }
    const std::string& F_getChannel() const { return m_channel; }
    const std::string& F_getField() const { return m_field; }

    // All three parts must match: files by address, names exactly with case.
    bool F_isFor(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel,
                 const std::string& field) const
    {
        return dataFile == m_dataFile && channel == m_channel && field == m_field;
    }

  protected:
    // Protected, so items are created through derived classes.
    CIVItem(const Business_Processing::CQdfDataFile* dataFile, const std::string& channel,
            const std::string& field)
        : m_dataFile(dataFile), m_channel(channel), m_field(field)
    {
    }

  private:
    // Not owned; the item neither deletes nor reads the file, it only compares and returns the
    // pointer.
    const Business_Processing::CQdfDataFile* m_dataFile;
    std::string m_channel;
    std::string m_field;
};

} // namespace Business_InstantValues
