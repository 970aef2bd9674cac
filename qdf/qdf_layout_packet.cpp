#include "qdf/qdf_layout_packet.h"

#include "qdf/qdf_file.h"

namespace Storage_Qdf
{

bool F_hasFieldLayout(const CQdfPacketDef* packetDef, std::span<const _S_qdfFieldLayout> fields)
{
    if (!packetDef || packetDef->F_getFieldCount() != fields.size())
        return false;
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        const CQdfFieldDef* field = packetDef->F_getFieldDef(static_cast<std::uint16_t>(i));
        if (!field || field->F_getType() != fields[i].type || field->F_getCount() != fields[i].count)
            return false;
    }
    return true;
}

CQdfPacketDef* F_addLayoutPacketDef(CQdfFile& file, std::uint16_t id, std::uint32_t version,
                                    std::span<const _S_qdfFieldLayout> fields)
{
    CQdfPacketDef* packetDef = file.F_addPacketDef(id, version);
    if (!packetDef)
        return nullptr;
    // The tables have unique names of at most 30 characters and no empty field (checked when they
    // are compiled), so no field is refused here.
    for (const _S_qdfFieldLayout& field : fields)
        if (!packetDef->F_addField(field.name, field.description, field.count, field.type, field.nature))
            return nullptr;
    return packetDef;
}

} // namespace Storage_Qdf
