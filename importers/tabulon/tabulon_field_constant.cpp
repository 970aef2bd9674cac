/*
 * Reads the constant text of a definition into a value of the kind that CTabulonField::F_write
 * expects for the packet field's type. F_initialize binds the field first, because the type that
 * selects the conversion comes from the packet definition. F_write of the base class then stores
 * the same value on each call. A text that does not convert leaves no value behind and is
 * reported.
 */
#include "importers/tabulon/tabulon_field_constant.h"

#include "foundation/text_conversion.h"
#include "importers/tabulon/tabulon_messages.h"
#include "qdf/qdf_field_def.h"

#include <cmath>
#include <limits>

namespace Application_Tabulon
{

using Storage_Qdf::CQdfFieldDef;

bool CTabulonFieldConstant::F_initialize()
{
    if (!F_bind())
        return false;
    const std::string& text = m_fieldDef.F_getValue();
    bool read = false;
    switch (m_qdfField->F_getType())
    {
    case CQdfFieldDef::typeByte:
    {
        uint8_t value = 0;
        if ((read = Tools::F_textToUChar(text, value, 10)))
            m_value.P_setByte(value);
        break;
    }
    case CQdfFieldDef::typeWord:
    {
        uint16_t value = 0;
        if ((read = Tools::F_textToUShort(text, value, 10)))
            m_value.P_setWord(value);
        break;
    }
    case CQdfFieldDef::typeDword:
    {
        uint32_t value = 0;
        if ((read = Tools::F_textToUInt(text, value, 10)))
            m_value.P_setDword(value);
        break;
    }
    case CQdfFieldDef::typeChar:
    {
        int8_t value = 0;
        // A char field of more than one character leaves read false, so it cannot be given a
        // constant.
        if (m_qdfField->F_getCount() == 1 && (read = Tools::F_textToChar(text, value)))
            m_value.P_setChar(value);
        break;
    }
    case CQdfFieldDef::typeShort:
    {
        int16_t value = 0;
        if ((read = Tools::F_textToShort(text, value)))
            m_value.P_setShort(value);
        break;
    }
    case CQdfFieldDef::typeInt:
    {
        int32_t value = 0;
        if ((read = Tools::F_textToInt(text, value)))
            m_value.P_setInt(value);
        break;
    }
    case CQdfFieldDef::typeFloat:
    {
        double value = 0.0;
        // Read as a double first: the check rejects what a float cannot hold, such as 1e39, and
        // also NaN, for which the comparison is false.
        read = Tools::F_textToDouble(text, value) && std::fabs(value) <= std::numeric_limits<float>::max();
        if (read)
            m_value.P_setFloat(static_cast<float>(value));
        break;
    }
    case CQdfFieldDef::typeDouble:
    {
        double value = 0.0;
        if ((read = Tools::F_textToDouble(text, value) && Tools::F_isMeasurement(value)))
            m_value.P_setDouble(value);
        break;
    }
    case CQdfFieldDef::typeDate:
    {
        double seconds = 0.0;
        int64_t ticks = 0;
        // The constant is in seconds: "2.5" is kept as 25,000,000 ticks.
        if ((read = Tools::F_textToDouble(text, seconds) && F_secondsToTicks(seconds, ticks)))
            m_value.P_setDate(ticks);
        break;
    }
    // Other field types leave read false and end in message 14.
    default:
        break;
    }
    if (!read)
    {
        m_value.P_clear();
        m_notifier.P_onMessage(E_error,
                               F_formatMessage(MessageId::badConstant, {m_fieldDef.F_getName(), text}));
    }
    return read;
}

} // namespace Application_Tabulon
