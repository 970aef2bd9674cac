#pragma once

#include "business/project/qdf_data_file.h"

#include <string>
#include <utility>
#include <vector>

namespace Storage_Xml
{

// The identifiers of the data files that one engine parameters file names: "file01", "file02", ...
// in the order the files are met, each file once. Lives for one write.
class CDataFileTable
{
  public:
    using TEntry = std::pair<const Business_Processing::CQdfDataFile*, std::string>;

    // The file's identifier, a new one when the file is not in the table yet; none is ignored.
    void P_add(const Business_Processing::CQdfDataFile* dataFile);
    // Gives the file that identifier (a former one of the file is replaced); none is ignored.
    void P_setIdentifier(const Business_Processing::CQdfDataFile* dataFile, const std::string& identifier);
    // None when the file has no identifier.
    const std::string* F_find(const Business_Processing::CQdfDataFile* dataFile) const;
    // In the order the files were added.
    const std::vector<TEntry>& F_getEntries() const { return m_entries; }

  private:
    std::vector<TEntry> m_entries;
};

} // namespace Storage_Xml
