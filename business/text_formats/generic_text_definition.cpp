/*
 * Keeps the channels and line kinds of a generic-text definition and enforces its rules on labels
 * and tags. Channels come first, because a record is created for an existing channel and keeps a
 * pointer to it. Vectors own the objects in insertion order, while maps point to the same objects
 * for lookup. The tagged or untagged state is not stored: it follows from comparing the sizes of
 * the record vector and its index.
 */
#include "business/text_formats/generic_text_definition.h"

namespace Business_DataIO
{

CGenericTextDefinition::~CGenericTextDefinition()
{
    // Records refer to the channels.
    m_recordIndex.clear();
    m_records.clear();
}

CGenericTextChannelDefinition* CGenericTextDefinition::F_addChannel(const std::string& label,
                                                                    const std::string& description,
                                                                    const std::string& type, int32_t version)
{
    // Tests and reserves the label in one lookup; the null is replaced as soon as the channel
    // exists.
    auto [position, inserted] = m_channelIndex.try_emplace(label, nullptr);
    if (!inserted)
        return nullptr;
    m_channels.push_back(std::make_unique<CGenericTextChannelDefinition>(label, description, type, version));
    position->second = m_channels.back().get();
    return position->second;
}

CGenericTextChannelDefinition* CGenericTextDefinition::F_findChannel(const std::string& label) const
{
    const auto found = m_channelIndex.find(label);
    return found == m_channelIndex.end() ? nullptr : found->second;
}

CGenericTextRecordDefinition*
CGenericTextDefinition::F_addRecord(const CGenericTextChannelDefinition& channel)
{
    // The untagged record must be alone, so any earlier record, tagged or not, refuses it. It is
    // not put in the index, and F_findRecord cannot return it.
    if (!m_records.empty())
        return nullptr;
    m_records.push_back(std::make_unique<CGenericTextRecordDefinition>(channel));
    return m_records.back().get();
}

CGenericTextRecordDefinition*
CGenericTextDefinition::F_addRecord(const std::string& tag, const CGenericTextChannelDefinition& channel)
{
    // An untagged record gives one record against no index entry, so the sizes differ and every
    // tag is refused from then on. With no records, 0 equals 0 and the first tag is accepted.
    if (!F_areRecordsTagged() || m_recordIndex.count(tag) != 0)
        return nullptr;
    m_records.push_back(std::make_unique<CGenericTextRecordDefinition>(channel));
    m_recordIndex[tag] = m_records.back().get();
    return m_records.back().get();
}

CGenericTextRecordDefinition* CGenericTextDefinition::F_findRecord(const std::string& tag) const
{
    const auto found = m_recordIndex.find(tag);
    return found == m_recordIndex.end() ? nullptr : found->second;
}

} // namespace Business_DataIO
