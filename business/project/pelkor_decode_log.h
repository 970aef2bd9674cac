#pragma once

#include "foundation/business_object.h"
#include "foundation/date_time.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Business_Processing
{

// The raw-log decoder's report: which data files a decoding produced, with their configuration
// files and time ranges.
class CPelkorDecodeLog : public Business::CBusinessObject
{
  public:
    struct _S_entry
    {
        std::string m_dataFile;
        std::string m_configurationFile;
        Tools_DateTime::CDateTime m_from; // invalid until given
        Tools_DateTime::CDateTime m_to;
    };

    // Appends an INS entry and returns it.
    _S_entry& F_addInsEntry(const std::string& dataFile, const std::string& configurationFile,
                            const Tools_DateTime::CDateTime& from, const Tools_DateTime::CDateTime& to);
    // The single long-baseline and USBL entries, created when missing and overwritten.
    void P_setHaldorEntry(const std::string& dataFile, const std::string& configurationFile,
                          const Tools_DateTime::CDateTime& from, const Tools_DateTime::CDateTime& to);
    void P_setUsblEntry(const std::string& dataFile, const std::string& configurationFile,
                        const Tools_DateTime::CDateTime& from, const Tools_DateTime::CDateTime& to);

    // INS entry number index; false past the end.
    bool F_getEntry(std::size_t index, std::string& dataFile, std::string& configurationFile,
                    Tools_DateTime::CDateTime& from, Tools_DateTime::CDateTime& to) const;

    std::size_t F_getInsEntryCount() const { return m_insEntries.size(); }
    const std::vector<_S_entry>& F_getInsEntries() const { return m_insEntries; }
    // None when the report has no such entry.
    const _S_entry* F_getHaldorEntry() const { return m_haldorEntry ? &*m_haldorEntry : nullptr; }
    const _S_entry* F_getUsblEntry() const { return m_usblEntry ? &*m_usblEntry : nullptr; }

  private:
    std::vector<_S_entry> m_insEntries;
    std::optional<_S_entry> m_haldorEntry;
    std::optional<_S_entry> m_usblEntry;
};

} // namespace Business_Processing
