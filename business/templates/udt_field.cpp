#include "business/templates/udt_field.h"

#include "business/data_model/value.h"
#include "business/templates/udt_line_context.h"
#include "foundation/date_time_adaptor.h"
#include "foundation/date_time_span_adaptor.h"
#include "foundation/latitude_longitude_adaptor.h"
#include "foundation/numeric_value_adaptor.h"

#include <cstdio>

namespace Business_DataIO
{
namespace
{

using Business_UserInterface_Text::CDateTimeAdaptor;
using Business_UserInterface_Text::CDateTimeSpanAdaptor;
using Business_UserInterface_Text::CNumericValueAdaptor;

// Integers print the same in every locale; reals go through the "C"-locale helper.
std::string F_printUnsigned(unsigned long long value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%llu", value);
    return buffer;
}

std::string F_printSigned(long long value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", value);
    return buffer;
}

std::string F_numeric(const CNumericValueAdaptor* adaptor, double value, const std::string& fallback)
{
    if (adaptor == nullptr)
        return fallback;
    std::string text;
    adaptor->F_format(value, text);
    return text;
}

} // namespace

std::string CUdtField::F_formatValue(const CValue& value, const CUdtField& field,
                                     const Tools_DateTime::CDateTime& origin)
{
    const Business::CBusinessObject* formatter = field.F_getFormatter();
    // The latitude/longitude and physical adaptors derive from the numeric one.
    const auto* numeric = dynamic_cast<const CNumericValueAdaptor*>(formatter);
    switch (value.F_getType())
    {
    case CValue::E_byte:
        return F_printUnsigned(value.F_getByte());
    case CValue::E_word:
        return F_printUnsigned(value.F_getWord());
    case CValue::E_dword:
        return F_printUnsigned(value.F_getDword());
    case CValue::E_uint64:
        return F_printUnsigned(value.F_getUInt64());
    case CValue::E_char:
        return F_numeric(numeric, value.F_getChar(), F_printSigned(value.F_getChar()));
    case CValue::E_short:
        return F_numeric(numeric, value.F_getShort(), F_printSigned(value.F_getShort()));
    case CValue::E_int:
        return F_numeric(numeric, value.F_getInt(), F_printSigned(value.F_getInt()));
    case CValue::E_date:
    {
        const int64_t ticks = value.F_getDate();
        const double seconds = static_cast<double>(ticks) / Tools_DateTime::CDateTime::TICKS_PER_SECOND;
        std::string text;
        if (const auto* dateAdaptor = dynamic_cast<const CDateTimeAdaptor*>(formatter))
        {
            if (!origin.F_isValid())
                return std::string();
            dateAdaptor->F_format(origin + Tools_DateTime::CDateTimeSpan(ticks), text,
                                  dateAdaptor->F_getDecimals());
            return text;
        }
        if (const auto* spanAdaptor = dynamic_cast<const CDateTimeSpanAdaptor*>(formatter))
        {
            spanAdaptor->F_format(Tools_DateTime::CDateTimeSpan(ticks), text, spanAdaptor->F_getDecimals());
            return text;
        }
        return F_numeric(numeric, seconds, CNumericValueAdaptor::F_toFixedText(seconds, 7));
    }
    case CValue::E_float:
        return F_numeric(numeric, value.F_getFloat(),
                         CNumericValueAdaptor::F_toFixedText(value.F_getFloat(), 6));
    case CValue::E_double:
        return F_numeric(numeric, value.F_getDouble(),
                         CNumericValueAdaptor::F_toFixedText(value.F_getDouble(), 6));
    case CValue::E_string:
        return value.F_getString();
    default:
        return std::string();
    }
}

std::string CUdtField::F_getContextText(const IUdtLineContext& context,
                                        const Tools_DateTime::CDateTime& origin) const
{
    CValue value;
    if (!context.F_getValue(*this, value))
        return std::string();
    return F_formatValue(value, *this, origin);
}

} // namespace Business_DataIO
