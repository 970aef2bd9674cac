#pragma once

#include "qdf/qdf_packet_def.h"

#include <cstdint>
#include <vector>

namespace Application_Exporters
{

// One quantity that an exporter reads from a packet: the index of its field in the packet definition
// (c_none when the channel has no such field), the field's QDF type (float or double), nature and
// byte offset in the payload.
struct _S_navigationField
{
    static constexpr std::uint16_t c_none = 0xFFFF;

    std::uint16_t index = c_none;
    std::uint8_t type = 0;
    std::uint8_t nature = 0;
    std::uint32_t offset = 0;

    bool F_isSet() const { return index != c_none; }
    // Fills the slot from field index of the definition; false, the slot left as it was, when there
    // is no such field.
    bool F_take(const Storage_Qdf::CQdfPacketDef& packetDef, std::uint16_t index);
    // The field's value in a payload of the definition's size; 0 when the slot is empty.
    double F_read(const std::vector<std::uint8_t>& payload) const;
};

// True when field index exists, has one element, is a float or a double and has the nature.
bool F_qualifies(const Storage_Qdf::CQdfPacketDef& packetDef, std::uint32_t index, std::uint8_t nature);
// True when field index exists with one element and the type date.
bool F_isDateField(const Storage_Qdf::CQdfPacketDef& packetDef, std::uint32_t index);
// The nature of field index, or 0 ("unknown") when there is none.
std::uint8_t F_natureOf(const Storage_Qdf::CQdfPacketDef& packetDef, std::uint32_t index);

// A longitude in degrees brought into -180..180 by whole turns (190 gives -170); a value that is not
// finite stays so.
double F_normalizeLongitude(double longitude);
// True for a finite latitude within -90..90 degrees.
bool F_isLatitudeInRange(double latitude);
// True for a position that names a place: a latitude within -90..90 degrees, a finite longitude and
// height. Any other is damage: folding or writing it would make a real but wrong place, or a "nan".
bool F_isSoundPosition(double latitude, double longitude, double height);

} // namespace Application_Exporters
