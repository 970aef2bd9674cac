#pragma once

#include "gui/framework/hierarchical_grid.h"

#include <string>

namespace Business_UserInterface_Text
{
class CPhysicalValueAdaptor;
}

namespace Application_Base_Import
{
using Tools_Controls_HierarchicalGrid::CHGItem;
using Tools_Controls_HierarchicalGrid::CHGItmCombo;
using Tools_Controls_HierarchicalGrid::CHGItmEdit;
using Tools_Controls_HierarchicalGrid::CHierarchicalGridControl;

// A section row of the grid that tells where a quantity is found in the columns of a text file and,
// for a quantity with a unit, the unit's conversion (multiplier, divisor, offset), chosen among the
// units of a value adaptor or typed by hand ("User defined"). Factors are shown in their shortest
// form that reads back to the same number, so that saving never rounds them.
class CImportItmColumnDefinition : public Tools_Controls_HierarchicalGrid::CHGItmSection
{
  public:
    // adaptor: the units offered, or none for a quantity without unit (borrowed).
    CImportItmColumnDefinition(CHierarchicalGridControl& grid,
                               const Business_UserInterface_Text::CPhysicalValueAdaptor* adaptor,
                               bool mandatory, std::string title);

    // Whether every entry is valid; an invalid one is shown in red with its ancestors.
    bool F_validate();
    // A child row changed (the grid's owner forwards its change notices here).
    void P_notifyChildChanged(CHGItem* child);

    // An optional column left empty gives -1; false for a column that is no number above 0.
    bool F_getColumn(int& column) const;
    void P_setColumn(int column);
    // -1: no unit; a unit's index; any other index lets the factors be typed.
    void P_selectUnit(int index);
    void P_setConversion(double multiplier, double divisor, double offset);
    // The factors as typed; false when one does not read.
    bool F_getConversion(double& multiplier, double& divisor, double& offset) const;
    void P_reset();

    CHGItmEdit* F_columnItem() const { return m_column; }
    CHGItmCombo* F_unitItem() const { return m_unit; }
    CHGItmEdit* F_multiplierItem() const { return m_multiplier; }
    CHGItmEdit* F_divisorItem() const { return m_divisor; }
    CHGItmEdit* F_offsetItem() const { return m_offset; }

    // The grid's string list of an adaptor's units, shared by the items on that adaptor.
    static std::string F_listName(const Business_UserInterface_Text::CPhysicalValueAdaptor& adaptor);
    // A factor as the rows show it.
    static std::string F_factorText(double value);

  private:
    void P_markInvalid(CHGItem* item);
    int F_unitCount() const;

    const Business_UserInterface_Text::CPhysicalValueAdaptor* m_adaptor;
    bool m_mandatory;
    CHGItmEdit* m_column = nullptr;
    CHGItmCombo* m_unit = nullptr;
    CHGItmEdit* m_multiplier = nullptr;
    CHGItmEdit* m_divisor = nullptr;
    CHGItmEdit* m_offset = nullptr;
};

// The colour of a row in error.
constexpr int64_t c_invalidRowColor = 0x780000;

} // namespace Application_Base_Import
