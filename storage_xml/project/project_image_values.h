#pragma once

#include "business/rules/numerical_input.h"
#include "foundation/date_time.h"
#include "foundation/date_time_span.h"
#include "foundation/numeric_value_adaptor.h"

#include <cstdint>
#include <string>

// The value holders of the project image: a value and whether the file gave it.
namespace Storage_Xml
{

template <class T> struct THeldValue
{
    THeldValue() = default;
    THeldValue(const T& value) : m_value(value) {} // NOLINT: a default is written as its value

    T m_value{};
    bool m_present = false;
};

using TFlagValue = THeldValue<bool>;
using TTextValue = THeldValue<std::string>;
using TKeywordValue = THeldValue<int32_t>;
using TSpanValue = THeldValue<Tools_DateTime::CDateTimeSpan>;
using TDateValue = THeldValue<Tools_DateTime::CDateTime>;
using TRealValue = THeldValue<double>;

// A number read through a text adaptor. A value the file leaves out is blank (an empty typed
// text, not valid), which the conversions and the checks take as not given.
struct TAdaptedValue
{
    TAdaptedValue() : m_value(std::string()) {}
    explicit TAdaptedValue(double value) : m_value(value) {}

    Business_UserInterface_Text::CNumericalInput<double> m_value;
    const Business_UserInterface_Text::CNumericValueAdaptor* m_adaptor = nullptr;
    bool m_present = false;
};

} // namespace Storage_Xml
