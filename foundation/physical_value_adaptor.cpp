#include "foundation/physical_value_adaptor.h"

#include <cmath>
#include <iterator>

namespace Business_UserInterface_Text
{

CPhysicalValueAdaptor::CPhysicalValueAdaptor() = default;

double CPhysicalValueAdaptor::F_toUnit(double baseValue, const _S_unit& unit)
{
    return baseValue * unit.m_divisor / unit.m_multiplier + unit.m_offset;
}

double CPhysicalValueAdaptor::F_fromUnit(double unitValue, const _S_unit& unit)
{
    return (unitValue - unit.m_offset) * unit.m_multiplier / unit.m_divisor;
}

bool CPhysicalValueAdaptor::F_addUnit(const std::string& symbol, double multiplier, double divisor,
                                      double offset, const std::string& label)
{
    // A NaN or infinite factor would turn every value of the kind into NaN.
    if (symbol.empty() || multiplier == 0.0 || divisor == 0.0 || !std::isfinite(multiplier) ||
        !std::isfinite(divisor) || !std::isfinite(offset))
        return false;
    if (m_units.count(symbol) != 0)
        return false;
    _S_unit unit{symbol, multiplier, divisor, offset, label};
    m_units.emplace(symbol, unit);
    if (m_currentUnit.m_symbol.empty())
        m_currentUnit = unit;
    return true;
}

bool CPhysicalValueAdaptor::F_selectUnit(const std::string& symbol)
{
    if (symbol.empty())
        return false;
    const auto found = m_units.find(symbol);
    if (found == m_units.end())
        return false;
    m_currentUnit = found->second;
    return true;
}

bool CPhysicalValueAdaptor::F_removeUnit(const std::string& symbol)
{
    if (symbol.empty())
        return false;
    const auto found = m_units.find(symbol);
    if (found == m_units.end())
        return false;
    m_units.erase(found);
    if (m_currentUnit.m_symbol == symbol)
        m_currentUnit = m_units.empty() ? _S_unit{} : m_units.begin()->second;
    return true;
}

void CPhysicalValueAdaptor::P_mergeUnits(const T_unitTable& units)
{
    for (const auto& [symbol, unit] : units)
    {
        const auto found = m_units.find(symbol);
        if (found == m_units.end())
        {
            F_addUnit(symbol, unit.m_multiplier, unit.m_divisor, unit.m_offset, unit.m_label);
            continue;
        }
        found->second.m_multiplier = unit.m_multiplier;
        found->second.m_divisor = unit.m_divisor;
        found->second.m_offset = unit.m_offset;
        found->second.m_label = unit.m_label;
        // The current unit is a copy: keep it in step with the table it was selected from.
        if (m_currentUnit.m_symbol == symbol)
            m_currentUnit = found->second;
    }
}

bool CPhysicalValueAdaptor::F_formatNumberWithPrecision(double value, std::string& text,
                                                        int32_t decimals) const
{
    return CNumericValueAdaptor::F_formatWithPrecision(F_toUnit(value, m_currentUnit), text, decimals);
}

bool CPhysicalValueAdaptor::F_formatNumber(double value, std::string& text) const
{
    return F_formatNumberWithPrecision(value, text, F_getDecimals());
}

bool CPhysicalValueAdaptor::F_formatWithPrecision(double value, std::string& text, int32_t decimals) const
{
    F_formatNumberWithPrecision(value, text, decimals);
    if (m_showSymbol && !m_currentUnit.m_symbol.empty())
        text += " " + m_currentUnit.m_symbol;
    return true;
}

bool CPhysicalValueAdaptor::F_parse(const std::string& text, double& value, std::size_t* endPosition) const
{
    double number = 0.0;
    std::size_t numberEnd = 0;
    if (!CNumericValueAdaptor::F_parse(text, number, &numberEnd))
        return false;
    const std::string symbol = F_trimBlanks(text.substr(numberEnd));
    const _S_unit* unit = &m_currentUnit;
    if (!symbol.empty())
    {
        const auto found = m_units.find(symbol);
        if (found == m_units.end())
            return false;
        unit = &found->second;
    }
    const double baseValue = F_fromUnit(number, *unit);
    if (!std::isfinite(baseValue))
        return false;
    value = baseValue;
    if (endPosition != nullptr)
        *endPosition = text.size();
    return true;
}

std::string CPhysicalValueAdaptor::F_completeWithUnit(const std::string& text) const
{
    double number = 0.0;
    std::size_t numberEnd = 0;
    if (m_currentUnit.m_symbol.empty() || !CNumericValueAdaptor::F_parse(text, number, &numberEnd))
        return text;
    if (!F_trimBlanks(text.substr(numberEnd)).empty())
        return text;
    std::size_t end = text.size();
    while (end > 0 && F_isBlankOrTab(text[end - 1]))
        --end;
    return text.substr(0, end) + " " + m_currentUnit.m_symbol;
}

void CPhysicalValueAdaptor::F_getUnit(std::size_t index, std::string& label, double& multiplier,
                                      double& divisor, double& offset, std::string& symbol) const
{
    if (index >= m_units.size())
        return;
    const _S_unit& unit = std::next(m_units.begin(), static_cast<std::ptrdiff_t>(index))->second;
    label = unit.m_label;
    multiplier = unit.m_multiplier;
    divisor = unit.m_divisor;
    offset = unit.m_offset;
    symbol = unit.m_symbol;
}

} // namespace Business_UserInterface_Text
