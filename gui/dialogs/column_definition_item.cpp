/*
 * Builds a grid section with a column number and, when there is an adaptor, a unit choice with
 * three factor rows below it. The texts of those rows are the conversion itself: choosing a unit
 * writes its factors into them, and F_getConversion reads them back without looking at the
 * selection. Construction, a user's choice, loading and resetting all go through P_selectUnit,
 * which keeps the combo, the texts and their read-only state in step. F_getConversion accepts a
 * divisor of zero, which F_validate rejects.
 */
#include "gui/dialogs/column_definition_item.h"

#include "foundation/physical_value_adaptor.h"
#include "foundation/text_conversion.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace Application_Base_Import
{
namespace
{
// Stands after the last unit in the list, so its index equals F_unitCount(): with three units at 0
// to 2 it is 3.
constexpr const char* c_userDefined = "User defined";
}

// The adaptor's address makes the name, so items on one adaptor find the same list and two living
// adaptors never share one.
std::string
CImportItmColumnDefinition::F_listName(const Business_UserInterface_Text::CPhysicalValueAdaptor& adaptor)
{
    char name[40];
    std::snprintf(name, sizeof name, "adaptor %016llX",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&adaptor)));
    return name;
}

std::string CImportItmColumnDefinition::F_factorText(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

CImportItmColumnDefinition::CImportItmColumnDefinition(
    CHierarchicalGridControl& grid, const Business_UserInterface_Text::CPhysicalValueAdaptor* adaptor,
    bool mandatory, std::string title)
    : CHGItmSection(std::move(title)), m_adaptor(adaptor), m_mandatory(mandatory)
{
    // Stays -1 when the adaptor's current unit is not among its units; the item then starts with
    // no unit and empty factors.
    int initial = -1;
    Tools_Controls_HierarchicalGrid::CHGStringList* list = nullptr;
    if (m_adaptor != nullptr)
    {
        const std::string name = F_listName(*m_adaptor);
        list = grid.F_getStringList(name);
        // Only the first item on an adaptor fills the list; later ones reuse it.
        if (list == nullptr)
        {
            list = grid.F_addStringList(name);
            for (std::size_t i = 0; i < m_adaptor->F_getUnitCount(); ++i)
            {
                std::string label;
                std::string symbol;
                double multiplier = 1.0;
                double divisor = 1.0;
                double offset = 0.0;
                m_adaptor->F_getUnit(i, label, multiplier, divisor, offset, symbol);
                // The library keeps its unit's name as its files spell it; the user reads Celsius.
                if (const std::size_t at = label.find("celcius"); at != std::string::npos)
                    label.replace(at, 7, "Celsius");
                list->F_getStrings().push_back(label + " (" + symbol + ")");
            }
            list->F_getStrings().push_back(c_userDefined);
        }
        for (std::size_t i = 0; i < m_adaptor->F_getUnitCount(); ++i)
        {
            std::string label;
            std::string symbol;
            double multiplier = 1.0;
            double divisor = 1.0;
            double offset = 0.0;
            m_adaptor->F_getUnit(i, label, multiplier, divisor, offset, symbol);
            // Compares the adaptor's own label, since the list entry also carries the symbol and
            // may be respelled.
            if (label == m_adaptor->F_getCurrentUnit().m_label)
            {
                initial = static_cast<int>(i);
                break;
            }
        }
    }
    m_column = new CHGItmEdit("Column", "");
    F_insertChild(m_column);
    if (m_adaptor != nullptr)
    {
        m_unit = new CHGItmCombo("Unit", "");
        m_unit->m_list = list;
        F_insertChild(m_unit);
        m_multiplier = new CHGItmEdit("Multiplier", "");
        m_divisor = new CHGItmEdit("Divisor", "");
        m_offset = new CHGItmEdit("Offset", "");
        m_unit->F_insertChild(m_multiplier);
        m_unit->F_insertChild(m_divisor);
        m_unit->F_insertChild(m_offset);
        // Comes last because it writes to the unit row and all three factor rows.
        P_selectUnit(initial);
    }
}

int CImportItmColumnDefinition::F_unitCount() const
{
    return m_adaptor != nullptr ? static_cast<int>(m_adaptor->F_getUnitCount()) : 0;
}

// With three units, -1 empties the factors, 0 to 2 fill them from the unit, and 3 leaves the texts
// as they are, so typing starts from the factors shown before. Only in that last case can the rows
// be edited.
void CImportItmColumnDefinition::P_selectUnit(int index)
{
    if (m_unit == nullptr)
        return;
    m_unit->P_setCurSel(index);
    const bool typed = index >= F_unitCount();
    if (index == -1)
        for (CHGItmEdit* item : {m_multiplier, m_divisor, m_offset})
            item->P_setValueText("");
    else if (!typed)
    {
        std::string label;
        std::string symbol;
        double multiplier = 1.0;
        double divisor = 1.0;
        double offset = 0.0;
        m_adaptor->F_getUnit(static_cast<std::size_t>(index), label, multiplier, divisor, offset, symbol);
        m_multiplier->P_setValueText(F_factorText(multiplier));
        m_divisor->P_setValueText(F_factorText(divisor));
        m_offset->P_setValueText(F_factorText(offset));
    }
    for (CHGItmEdit* item : {m_multiplier, m_divisor, m_offset})
        item->m_readOnly = !typed;
}

// Only the unit row has an effect on the others; edits of the column or of a factor need no
// follow-up.
void CImportItmColumnDefinition::P_notifyChildChanged(CHGItem* child)
{
    if (child != nullptr && child == m_unit)
        P_selectUnit(m_unit->F_getCurSel());
}

// Looks for a unit with exactly these three factors, and the first match wins. Exact comparison
// works for saved values because F_factorText loses nothing. An equal ratio is not enough: 2, 2, 0
// does not match a unit with 1, 1, 0 and shows as user defined.
void CImportItmColumnDefinition::P_setConversion(double multiplier, double divisor, double offset)
{
    if (m_adaptor == nullptr)
        return;
    for (int i = 0; i < F_unitCount(); ++i)
    {
        std::string label;
        std::string symbol;
        double m = 1.0;
        double d = 1.0;
        double o = 0.0;
        m_adaptor->F_getUnit(static_cast<std::size_t>(i), label, m, d, o, symbol);
        if (m == multiplier && d == divisor && o == offset)
        {
            P_selectUnit(i);
            return;
        }
    }
    // This selection unlocks the rows but writes no factors, so they are filled in here.
    P_selectUnit(F_unitCount());
    m_multiplier->P_setValueText(F_factorText(multiplier));
    m_divisor->P_setValueText(F_factorText(divisor));
    m_offset->P_setValueText(F_factorText(offset));
}

// Without an adaptor the conversion is the identity. Reading stops at the first text that fails,
// so after false the outputs may be partly set and must not be used.
bool CImportItmColumnDefinition::F_getConversion(double& multiplier, double& divisor, double& offset) const
{
    if (m_adaptor == nullptr)
    {
        multiplier = divisor = 1.0;
        offset = 0.0;
        return true;
    }
    return Tools::F_textToDouble(m_multiplier->F_getValueText(), multiplier) &&
           Tools::F_textToDouble(m_divisor->F_getValueText(), divisor) &&
           Tools::F_textToDouble(m_offset->F_getValueText(), offset);
}

// Zero or less empties the row, so the -1 that F_getColumn gives for an empty optional column
// comes back as empty.
void CImportItmColumnDefinition::P_setColumn(int column)
{
    m_column->P_setValueText(column > 0 ? std::to_string(column) : std::string());
}

bool CImportItmColumnDefinition::F_getColumn(int& column) const
{
    const std::string& text = m_column->F_getValueText();
    if (!m_mandatory && text.empty())
    {
        column = -1;
        return true;
    }
    int32_t value = 0;
    if (!Tools::F_textToInt(text, value) || value <= 0)
        return false;
    column = value;
    return true;
}

// The current unit is looked up by its factors, not its label; factors that match no unit appear
// as user defined.
void CImportItmColumnDefinition::P_reset()
{
    m_column->P_setValueText("");
    if (m_adaptor != nullptr)
    {
        const auto& unit = m_adaptor->F_getCurrentUnit();
        P_setConversion(unit.m_multiplier, unit.m_divisor, unit.m_offset);
    }
}

// Colours the ancestors too, so that an error in a factor also shows on the unit row and the
// section above it.
void CImportItmColumnDefinition::P_markInvalid(CHGItem* item)
{
    for (CHGItem* row = item; row != nullptr; row = row->F_getParentItem())
        row->P_setTextColor(c_invalidRowColor);
}

// Checks every row without stopping at the first error, so that all invalid ones are marked in one
// pass.
bool CImportItmColumnDefinition::F_validate()
{
    bool valid = true;
    uint32_t column = 0;
    const std::string& columnText = m_column->F_getValueText();
    // An empty text passes only when the column is optional; "0" fails either way, as columns
    // count from 1.
    if ((!Tools::F_textToUInt(columnText, column) || column == 0) && (m_mandatory || !columnText.empty()))
    {
        P_markInvalid(m_column);
        valid = false;
    }
    if (m_adaptor != nullptr)
    {
        double value = 0.0;
        if (!Tools::F_textToDouble(m_multiplier->F_getValueText(), value))
        {
            P_markInvalid(m_multiplier);
            valid = false;
        }
        if (!Tools::F_textToDouble(m_divisor->F_getValueText(), value) || value == 0.0)
        {
            P_markInvalid(m_divisor);
            valid = false;
        }
        if (!Tools::F_textToDouble(m_offset->F_getValueText(), value))
        {
            P_markInvalid(m_offset);
            valid = false;
        }
    }
    return valid;
}

} // namespace Application_Base_Import
