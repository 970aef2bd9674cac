/*
 * Keeps pairs of file pointer and identifier in a vector searched from the front, comparing files
 * by address and not by content.
 */
#include "storage_xml/job/data_file_table.h"

#include <cstdio>

namespace Storage_Xml
{

void CDataFileTable::P_add(const Business_Processing::CQdfDataFile* dataFile)
{
    if (dataFile == nullptr || F_find(dataFile) != nullptr)
        return;
    char identifier[24];
    // The number is the entry count plus one, padded to two digits: the third entry gets "file03",
    // the hundredth "file100".
    std::snprintf(identifier, sizeof identifier, "file%02zu", m_entries.size() + 1);
    m_entries.emplace_back(dataFile, identifier);
}

void CDataFileTable::P_setIdentifier(const Business_Processing::CQdfDataFile* dataFile,
                                     const std::string& identifier)
{
    if (dataFile == nullptr)
        return;
    for (TEntry& entry : m_entries)
    {
        if (entry.first == dataFile)
        {
            entry.second = identifier;
            return;
        }
    }
    m_entries.emplace_back(dataFile, identifier);
}

// The result points into the vector, so a later addition can invalidate it.
const std::string* CDataFileTable::F_find(const Business_Processing::CQdfDataFile* dataFile) const
{
    for (const TEntry& entry : m_entries)
        if (entry.first == dataFile)
            return &entry.second;
    return nullptr;
}

} // namespace Storage_Xml
