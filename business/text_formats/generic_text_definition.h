#pragma once

#include "business/text_formats/generic_text_channel_definition.h"
#include "business/text_formats/generic_text_record_definition.h"
#include "foundation/business_object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Business_DataIO
{

// A generic-text definition: the separators and optional tag line of a column-oriented text file, the
// channels the import writes and the kinds of line it reads. It holds either one untagged record or
// any number of tagged records with distinct tags, never both.
class CGenericTextDefinition : public Business::CBusinessObject
{
  public:
    // Column separator a tab, record separator CR LF, no tag line.
    CGenericTextDefinition() = default;
    CGenericTextDefinition(const CGenericTextDefinition&) = delete;
    CGenericTextDefinition& operator=(const CGenericTextDefinition&) = delete;
    ~CGenericTextDefinition() override;

    // Null when a channel with that label exists (labels compare exactly).
    CGenericTextChannelDefinition* F_addChannel(const std::string& label, const std::string& description,
                                                const std::string& type, int32_t version);
    CGenericTextChannelDefinition* F_findChannel(const std::string& label) const;
    // The untagged record: null when the definition holds a record already.
    CGenericTextRecordDefinition* F_addRecord(const CGenericTextChannelDefinition& channel);
    // A tagged record: null when the definition holds the untagged record or the tag is used.
    CGenericTextRecordDefinition* F_addRecord(const std::string& tag,
                                              const CGenericTextChannelDefinition& channel);
    CGenericTextRecordDefinition* F_findRecord(const std::string& tag) const;
    // True when every record is tagged (also when there is none).
    bool F_areRecordsTagged() const { return m_records.size() == m_recordIndex.size(); }

    bool F_hasTagLine() const { return m_hasTagLine; }
    const std::string& F_getTagLine() const { return m_tagLine; }
    // An empty text removes the tag line.
    void P_setTagLine(const std::string& tagLine)
    {
        m_tagLine = tagLine;
        m_hasTagLine = !tagLine.empty();
    }
    const std::string& F_getColumnSeparator() const { return m_columnSeparator; }
    void P_setColumnSeparator(const std::string& separator) { m_columnSeparator = separator; }
    const std::string& F_getRecordSeparator() const { return m_recordSeparator; }
    void P_setRecordSeparator(const std::string& separator) { m_recordSeparator = separator; }

    const std::vector<std::unique_ptr<CGenericTextChannelDefinition>>& F_getChannels() const
    {
        return m_channels;
    }
    const std::vector<std::unique_ptr<CGenericTextRecordDefinition>>& F_getRecords() const
    {
        return m_records;
    }

  private:
    bool m_hasTagLine = false;
    std::string m_tagLine;
    std::string m_columnSeparator = "\t";
    std::string m_recordSeparator = "\r\n";
    std::vector<std::unique_ptr<CGenericTextChannelDefinition>> m_channels;
    std::map<std::string, CGenericTextChannelDefinition*> m_channelIndex;
    std::vector<std::unique_ptr<CGenericTextRecordDefinition>> m_records;
    std::map<std::string, CGenericTextRecordDefinition*> m_recordIndex;
};

} // namespace Business_DataIO
