#pragma once

#include "foundation/numeric_value_adaptor.h"

#include <cstddef>
#include <map>
#include <string>

namespace Business_UserInterface_Text
{

// A number with a table of units. Values are held in the kind's base unit; a value shown in a unit
// is base x divisor / multiplier + offset, and base = (shown - offset) x multiplier / divisor.
class CPhysicalValueAdaptor : public CNumericValueAdaptor
{
  public:
    struct _S_unit
    {
        std::string m_symbol;
        double m_multiplier = 1.0;
        double m_divisor = 1.0;
        double m_offset = 0.0;
        std::string m_label;
    };
    // Units keyed by their symbol, in ascending byte (character code) order.
    using T_unitTable = std::map<std::string, _S_unit>;

    CPhysicalValueAdaptor();
    CPhysicalValueAdaptor(const CPhysicalValueAdaptor&) = default;
    CPhysicalValueAdaptor& operator=(const CPhysicalValueAdaptor&) = default;
    ~CPhysicalValueAdaptor() override = default;

    // False for an empty symbol, a zero or non-finite factor, a non-finite offset or a symbol already
    // in the table; the first unit added while the current unit has no symbol becomes current.
    bool F_addUnit(const std::string& symbol, double multiplier, double divisor, double offset,
                   const std::string& label);
    // False when the symbol is empty or unknown; otherwise that unit becomes current.
    bool F_selectUnit(const std::string& symbol);
    // False when the symbol is empty or unknown. Removing the current unit makes the first unit left
    // current, or the identity unit when the table is empty.
    bool F_removeUnit(const std::string& symbol);
    // Adds the missing units (as F_addUnit does) and gives existing ones the other table's factors and
    // label. The selection of the current unit does not change.
    void P_mergeUnits(const T_unitTable& units);

    // The value in the current unit, then one blank and the symbol when shown. Always true.
    bool F_formatWithPrecision(double value, std::string& text, int32_t decimals) const override;
    // The value in the current unit without the symbol.
    bool F_formatNumber(double value, std::string& text) const;
    bool F_formatNumberWithPrecision(double value, std::string& text, int32_t decimals) const;
    // A number, optionally followed by the exact symbol of a unit of the table (blanks and tabs
    // around it allowed); without a symbol the number is in the current unit. The result is the base
    // value. endPosition, when given, receives the length of the text read (the whole text).
    bool F_parse(const std::string& text, double& value, std::size_t* endPosition = nullptr) const override;
    // The text, plus one blank and the current symbol when the text is a bare number and the current
    // unit has a symbol; otherwise the text unchanged.
    std::string F_completeWithUnit(const std::string& text) const;

    const T_unitTable& F_getUnits() const { return m_units; }
    std::size_t F_getUnitCount() const { return m_units.size(); }
    // Copies the index-th unit of the table (symbol order); the outputs stay as they were when the
    // index is past the last unit.
    void F_getUnit(std::size_t index, std::string& label, double& multiplier, double& divisor, double& offset,
                   std::string& symbol) const;
    const _S_unit& F_getCurrentUnit() const { return m_currentUnit; }
    bool F_getShowSymbol() const { return m_showSymbol; }
    void P_setShowSymbol(bool showSymbol) { m_showSymbol = showSymbol; }

    // Conversions between the base unit and a unit.
    static double F_toUnit(double baseValue, const _S_unit& unit);
    static double F_fromUnit(double unitValue, const _S_unit& unit);

  private:
    T_unitTable m_units;
    _S_unit m_currentUnit;
    bool m_showSymbol = true;
};

} // namespace Business_UserInterface_Text
