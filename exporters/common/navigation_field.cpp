/*
 * Locates fields in a QDF packet definition, reads their values from raw payload bytes, and checks
 * or folds the coordinates read. F_take stores a field's type and offset in a slot once, and
 * F_read then needs only the payload of each packet. The lookups go through F_field, so an index
 * beyond the definition ends as false or 0.
 */
#include "exporters/common/navigation_field.h"

#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_field_def.h"

#include <cmath>

namespace Application_Exporters
{

using Storage_Qdf::CQdfFieldDef;

namespace
{

const CQdfFieldDef* F_field(const Storage_Qdf::CQdfPacketDef& packetDef, std::uint32_t index)
{
    // The test uses the full 32 bits, before the cast: an index of 65536 narrowed first would turn
    // into field 0.
    if (index >= packetDef.F_getFieldCount())
        return nullptr;
    return packetDef.F_getFieldDef(static_cast<std::uint16_t>(index));
}

} // namespace

bool _S_navigationField::F_take(const Storage_Qdf::CQdfPacketDef& packetDef, std::uint16_t fieldIndex)
{
    const CQdfFieldDef* field = F_field(packetDef, fieldIndex);
    std::uint32_t fieldOffset = 0;
    if (!field || !packetDef.F_getFieldOffset(fieldIndex, fieldOffset))
        return false;
    index = fieldIndex;
    type = field->F_getType();
    nature = field->F_getNature();
    offset = fieldOffset;
    return true;
}

double _S_navigationField::F_read(const std::vector<std::uint8_t>& payload) const
{
    if (!F_isSet())
        return 0.0;
    if (type == CQdfFieldDef::typeDouble && offset + 8 <= payload.size())
        return Storage_Qdf::F_getLeDouble(payload.data() + offset);
    if (type == CQdfFieldDef::typeFloat && offset + 4 <= payload.size())
        return Storage_Qdf::F_getLeFloat(payload.data() + offset);
    // Other types and a payload too short for the field end here too, so a 0 does not prove that
    // the packet held a zero.
    return 0.0;
}

bool F_qualifies(const Storage_Qdf::CQdfPacketDef& packetDef, std::uint32_t index, std::uint8_t nature)
{
    const CQdfFieldDef* field = F_field(packetDef, index);
    return field && field->F_getCount() == 1 && field->F_getNature() == nature &&
           (field->F_getType() == CQdfFieldDef::typeFloat || field->F_getType() == CQdfFieldDef::typeDouble);
}

bool F_isDateField(const Storage_Qdf::CQdfPacketDef& packetDef, std::uint32_t index)
{
    const CQdfFieldDef* field = F_field(packetDef, index);
    return field && field->F_getCount() == 1 && field->F_getType() == CQdfFieldDef::typeDate;
}

std::uint8_t F_natureOf(const Storage_Qdf::CQdfPacketDef& packetDef, std::uint32_t index)
{
    const CQdfFieldDef* field = F_field(packetDef, index);
    return field ? field->F_getNature() : 0;
}

double F_normalizeLongitude(double longitude)
{
    if (!std::isfinite(longitude) || (longitude >= -180.0 && longitude <= 180.0))
        return longitude;
    // fmod is exact, where a loop of single turns would never end on a huge value.
    double turn = std::fmod(longitude + 180.0, 360.0);
    // fmod keeps the sign of its first operand, so results below zero are lifted by one turn: -190
    // gives -10, then 350, and ends as 170. A remainder of 0 is lifted as well, so 540 ends as 180
    // and not as -180.
    if (turn <= 0.0)
        turn += 360.0;
    return turn - 180.0;
}

bool F_isLatitudeInRange(double latitude)
{
    return std::isfinite(latitude) && latitude >= -90.0 && latitude <= 90.0;
}

bool F_isSoundPosition(double latitude, double longitude, double height)
{
    // A longitude of 190 passes because F_normalizeLongitude can fold it by a whole turn; a
    // latitude of 91 has no such equal and fails.
    return F_isLatitudeInRange(latitude) && std::isfinite(longitude) && std::isfinite(height);
}

} // namespace Application_Exporters
