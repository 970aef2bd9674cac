/*
 * Connects one field of a definition to the packet field of the same name and stores values in it.
 * F_bind must succeed first: it records the index and the field description that F_write works
 * from. F_write picks the setter by the packet field's type and demands a value of the matching
 * kind, with no conversion between number types; only date fields take more than one kind, a tick
 * count or seconds. The value itself is put in m_value by the derived classes.
 */
#include "importers/tabulon/tabulon_field.h"

#include "importers/tabulon/tabulon_messages.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_fixed_size_packet.h"
#include "qdf/qdf_packet_def.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Application_Tabulon
{

using Business_DataIO::CValue;
using Storage_Qdf::CQdfFieldDef;

CTabulonField::CTabulonField(TNotification& notifier, const Storage_Qdf::CQdfPacketDef& packetDef,
                             const Business_DataIO::CGenericTextFieldDefinition& fieldDef)
    : m_notifier(notifier), m_packetDef(packetDef), m_fieldDef(fieldDef)
{
}

bool CTabulonField::F_secondsToTicks(double seconds, int64_t& ticks)
{
    // One second is 10,000,000 ticks, so 1.5 gives 15,000,000.
    const double scaled = seconds * 1e7;
    // Beyond the 64-bit range (or not a number) a tick count would be meaningless.
    if (!(std::fabs(scaled) < 9.2e18))
        return false;
    // The limit 9.2e18 lies below 2^63, about 9.223e18, so llround cannot overflow; a NaN fails
    // the comparison above and does not get here.
    ticks = std::llround(scaled);
    return true;
}

bool CTabulonField::F_bind()
{
    uint16_t index = 0;
    if (!m_packetDef.F_getFieldIndex(m_fieldDef.F_getName(), index))
    {
        // A failed lookup clears an earlier binding, so that F_write refuses instead of using the
        // old index.
        m_index.reset();
        m_qdfField = nullptr;
        m_notifier.P_onMessage(E_error,
                               F_formatMessage(MessageId::fieldMissing, {"unknown", m_fieldDef.F_getName()}));
        return false;
    }
    m_index = index;
    m_qdfField = m_packetDef.F_getFieldDef(index);
    return m_qdfField != nullptr;
}

bool CTabulonField::F_write(Storage_Qdf::CQdfFixedSizePacket& packet, bool& /*continueImport*/)
{
    if (!m_index || !m_qdfField)
        return false;
    const uint16_t index = *m_index;
    const CValue::E_type kind = m_value.F_getType();
    switch (m_qdfField->F_getType())
    {
    case CQdfFieldDef::typeByte:
        return kind == CValue::E_byte && packet.F_setFieldByte(index, m_value.F_getByte());
    case CQdfFieldDef::typeWord:
        return kind == CValue::E_word && packet.F_setFieldWord(index, m_value.F_getWord());
    case CQdfFieldDef::typeDword:
        return kind == CValue::E_dword && packet.F_setFieldDword(index, m_value.F_getDword());
    case CQdfFieldDef::typeShort:
        // Shorts and ints go through the unsigned setters with their bits unchanged: -2 as a short
        // is passed as 65534.
        return kind == CValue::E_short &&
               packet.F_setFieldWord(index, static_cast<uint16_t>(m_value.F_getShort()));
    case CQdfFieldDef::typeInt:
        return kind == CValue::E_int &&
               packet.F_setFieldDword(index, static_cast<uint32_t>(m_value.F_getInt()));
    case CQdfFieldDef::typeFloat:
        return kind == CValue::E_float && packet.F_setFieldFloat(index, m_value.F_getFloat());
    case CQdfFieldDef::typeDouble:
        return kind == CValue::E_double && packet.F_setFieldDouble(index, m_value.F_getDouble());
    case CQdfFieldDef::typeDate:
    {
        int64_t ticks = 0;
        if (kind == CValue::E_date)
            ticks = m_value.F_getDate();
        else if (kind == CValue::E_double)
        {
            if (!F_secondsToTicks(m_value.F_getDouble(), ticks))
                return false;
        }
        else if (kind == CValue::E_float)
        {
            if (!F_secondsToTicks(m_value.F_getFloat(), ticks))
                return false;
        }
        else
            return false;
        return packet.F_setFieldDate(index, Tools_DateTime::CDateTime(static_cast<uint64_t>(ticks)));
    }
    case CQdfFieldDef::typeChar:
    {
        const int32_t count = m_qdfField->F_getCount();
        if (count == 1)
            return kind == CValue::E_char &&
                   packet.F_setFieldByte(index, static_cast<uint8_t>(m_value.F_getChar()));
        uint32_t offset = 0;
        // The sum is taken in 64 bits so that it cannot wrap before it is compared with the packet
        // size.
        if (kind != CValue::E_string || count < 1 || !m_packetDef.F_getFieldOffset(index, offset) ||
            packet.F_getData() == nullptr || uint64_t(offset) + uint64_t(count) > packet.F_getSize())
            return false;
        // The text up to the field's width, the rest of the field zero.
        const std::string& text = m_value.F_getString();
        uint8_t* place = packet.F_getData() + offset;
        const std::size_t copied = std::min<std::size_t>(text.size(), static_cast<std::size_t>(count));
        // In a field of 12, "DVL" gives 3 bytes and 9 zeros; a text of 12 or more fills the field
        // and leaves no closing zero.
        std::memset(place, 0, static_cast<std::size_t>(count));
        std::memcpy(place, text.data(), copied);
        return true;
    }
    default:
        return false;
    }
}

} // namespace Application_Tabulon
