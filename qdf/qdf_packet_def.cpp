/*
 * Builds a packet definition as an ordered list of owned fields, with a name index and, as long as
 * no field is variable, byte offsets and a running payload size. F_addField makes all its checks
 * before changing any of these, so a refused field leaves the definition as it was.
 */
#include "qdf/qdf_packet_def.h"

namespace Storage_Qdf
{

CQdfPacketDef::CQdfPacketDef(std::uint16_t id, std::uint32_t version)
    : m_id(id), m_version(version), m_fieldCount(0), m_fixedSize(true), m_totalSize(0),
      m_refuseEmptyFields(false)
{
}

CQdfPacketDef::CQdfPacketDef(const CQdfPacketDef& other) : CQdfPacketDef(other.m_id, other.m_version)
{
    // Set before the fields are copied, because F_addField consults it.
    m_refuseEmptyFields = other.m_refuseEmptyFields;
    for (const auto& field : other.m_fields)
        F_addField(field->F_getName(), field->F_getUnit(), field->F_getCount(), field->F_getType(),
                   field->F_getNature());
}

CQdfPacketDef::~CQdfPacketDef() = default;

CQdfFieldDef* CQdfPacketDef::F_addField(const std::string& name, const std::string& description,
                                        std::int32_t count, std::uint8_t type, std::uint8_t nature)
{
    if (m_fieldCount == 0xFFFF || count < -1)
        return nullptr;
    auto field = std::make_unique<CQdfFieldDef>(name, description, count, type, nature);
    // Duplicates are judged by the name the field stores, not by the argument.
    std::string storedName = field->F_getName();
    if (m_fieldIndexes.count(storedName) != 0)
        return nullptr;
    const bool variable = count == -1;
    const std::uint64_t byteSize = field->F_getByteSize();
    if (!variable && byteSize == 0 && m_refuseEmptyFields)
        return nullptr;
    const bool staysFixed = m_fixedSize && !variable;
    // The sum is 64-bit, so a huge count cannot wrap past the limit.
    if (staysFixed && m_totalSize + byteSize > kQdfMaxPayloadSize)
        return nullptr;

    if (staysFixed)
    {
        m_offsets.push_back(m_totalSize);
        m_totalSize += static_cast<std::uint32_t>(byteSize);
    }
    else
    {
        // One variable field (count -1) ends fixed sizing: later fields get no offset, but earlier
        // offsets remain.
        m_fixedSize = false;
        m_totalSize = 0;
    }
    m_fieldIndexes.emplace(std::move(storedName), m_fieldCount);
    m_fields.push_back(std::move(field));
    ++m_fieldCount;
    return m_fields.back().get();
}

const CQdfFieldDef* CQdfPacketDef::F_getFieldDef(const std::string& name) const
{
    std::uint16_t index = 0;
    return F_getFieldIndex(name, index) ? m_fields[index].get() : nullptr;
}

const CQdfFieldDef* CQdfPacketDef::F_getFieldDef(std::uint16_t index) const
{
    return index < m_fields.size() ? m_fields[index].get() : nullptr;
}

bool CQdfPacketDef::F_getFieldIndex(const std::string& name, std::uint16_t& index) const
{
    const auto found = m_fieldIndexes.find(name);
    if (found == m_fieldIndexes.end())
        return false;
    index = found->second;
    return true;
}

bool CQdfPacketDef::F_getFieldOffset(std::uint16_t index, std::uint32_t& offset) const
{
    // For fields of 8, 4, variable and 4 bytes, m_offsets holds 0 and 8, so indexes 2 and 3 answer
    // false.
    if (index >= m_offsets.size())
        return false;
    offset = m_offsets[index];
    return true;
}

} // namespace Storage_Qdf
