#pragma once

#include "foundation/business_object.h"

#include <array>
#include <cstdint>
#include <string>

namespace Business_DataIO
{

// A water-profile data definition: how a sound-velocity or CTD cast in a text file is laid out.
class CWpdDefinition : public Business::CBusinessObject
{
  public:
    // The six quantities, in their stored order.
    enum E_quantity : int32_t
    {
        E_conductivity = 0,
        E_temperature = 1,
        E_pressure = 2,
        E_salinity = 3,
        E_density = 4,
        E_speedOfSound = 5,
    };
    static constexpr int32_t QUANTITY_COUNT = 6;

    // Where a quantity is in the file and how its text converts: x * multiplier / divisor + offset.
    struct _S_column
    {
        int32_t m_index = -1; // -1: the file has no such column
        double m_multiplier = 1.0;
        double m_divisor = 1.0;
        double m_offset = 0.0;
    };

    // No line skipped, columns separated by the text "\t" (backslash and t, standing for a tab), no
    // column of any quantity.
    CWpdDefinition() = default;

    int32_t F_getLinesToSkip() const { return m_linesToSkip; }
    void P_setLinesToSkip(int32_t lines) { m_linesToSkip = lines; }
    const std::string& F_getColumnSeparator() const { return m_columnSeparator; }
    void P_setColumnSeparator(const std::string& separator) { m_columnSeparator = separator; }

    const _S_column& F_getColumn(E_quantity quantity) const
    {
        return m_columns.at(static_cast<std::size_t>(quantity));
    }
    _S_column& F_getColumn(E_quantity quantity) { return m_columns.at(static_cast<std::size_t>(quantity)); }

    // The stored name of a quantity: "conductivity", "temperature", "pressure", "salinity", "density",
    // "speedOfSound"; "" outside the table.
    static const char* F_quantityName(int32_t quantity)
    {
        static const char* const c_names[QUANTITY_COUNT] = {"conductivity", "temperature", "pressure",
                                                            "salinity",     "density",     "speedOfSound"};
        return (quantity >= 0 && quantity < QUANTITY_COUNT) ? c_names[quantity] : "";
    }

  private:
    int32_t m_linesToSkip = 0;
    std::string m_columnSeparator = "\\t";
    std::array<_S_column, QUANTITY_COUNT> m_columns{};
};

} // namespace Business_DataIO
