#pragma once

#include "qdf/qdf_field_def.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Storage_Qdf
{

// A packet definition: id (the data kind), version of its layout and the ordered field
// definitions, with the field offsets within a payload.
//
// The definition is fixed-size while no field has count -1; its total size (the payload size of
// its packets) is the sum of the field byte sizes, and field n lies at the sum of the byte sizes of
// the fields before it. Offsets exist only for the fields added while the definition was
// fixed-size. A field of byte size 0 (count 0, or a type code above 8) adds nothing; a definition
// declared for writing (CQdfFile::F_addPacketDef) refuses such fields, since they carry no data.
class CQdfPacketDef
{
  public:
    CQdfPacketDef(std::uint16_t id, std::uint32_t version);
    // Copies id, version and the refusal rule, then adds a copy of each field through F_addField,
    // so the copy recomputes offsets, flag and total.
    CQdfPacketDef(const CQdfPacketDef& other);
    CQdfPacketDef& operator=(const CQdfPacketDef&) = delete;
    virtual ~CQdfPacketDef();

    // Appends a field; none (nullptr) when a field of that name exists (names compared as stored,
    // cut to 30 characters), when 65535 fields exist, when the count is below -1, when the fixed
    // total would no longer fit a packet, or when the definition refuses fields of size 0 and this
    // is one. Texts are cut to their widths.
    CQdfFieldDef* F_addField(const std::string& name, const std::string& description, std::int32_t count,
                             std::uint8_t type, std::uint8_t nature);

    // The field of that exact name, or none.
    const CQdfFieldDef* F_getFieldDef(const std::string& name) const;
    // The field at index, or none when index is not below the field count.
    const CQdfFieldDef* F_getFieldDef(std::uint16_t index) const;
    bool F_getFieldIndex(const std::string& name, std::uint16_t& index) const;

    std::uint16_t F_getId() const { return m_id; }
    std::uint32_t F_getVersion() const { return m_version; }
    std::uint16_t F_getFieldCount() const { return m_fieldCount; }
    bool F_isFixedSize() const { return m_fixedSize; }
    // The payload size of a packet of this definition; 0 while not fixed-size.
    std::uint32_t F_getTotalSize() const { return m_totalSize; }
    // One offset per field added while the definition was fixed-size.
    const std::vector<std::uint32_t>& F_getFieldOffsets() const { return m_offsets; }
    bool F_getFieldOffset(std::uint16_t index, std::uint32_t& offset) const;

    void P_setRefuseEmptyFields(bool refuse) { m_refuseEmptyFields = refuse; }
    bool F_refusesEmptyFields() const { return m_refuseEmptyFields; }

  private:
    std::uint16_t m_id;
    std::uint32_t m_version;
    std::uint16_t m_fieldCount;
    std::vector<std::unique_ptr<CQdfFieldDef>> m_fields;
    std::unordered_map<std::string, std::uint16_t> m_fieldIndexes;
    std::vector<std::uint32_t> m_offsets;
    bool m_fixedSize;
    std::uint32_t m_totalSize;
    bool m_refuseEmptyFields;
};

} // namespace Storage_Qdf
