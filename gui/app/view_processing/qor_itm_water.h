/*
 * Declares the grid rows through which a project's water parameters and water-profile definitions
 * are shown and edited. The parameters row is a combo that also hosts the rows below it: the
 * notify methods tell it of changes to its own value or to a child, and the child-host methods
 * tell it of definitions that came or went. Each definition gets a section row with its own child
 * rows. The rows hold plain pointers to the business objects they show.
 */
#pragma once

#include "gui/app/view_processing/qor_itm_base.h"

#include <string>
#include <vector>

namespace Business_Processing_Ins
{
class CWaterParameters;
class CWaterProfileDefinition;
} // namespace Business_Processing_Ins

namespace Application_CormalIns_View_Processing
{
class CQorItmWaterProfileDefinition;

namespace Water_Tables
{
extern const std::vector<std::string>
    c_methods; // "Standard ocean" (0), "Average density" (1), "Density profile" (2)
extern const std::vector<std::string> c_selections; // "Time" (0), "Location" (1)
} // namespace Water_Tables

// The water row: the method of the water's density, the method's settings, then one item per
// water-profile definition.
class CQorItmWaterParameters : public CQorItmCombo, public IQorItmChildHost
{
  public:
    // The view finds this row by looking up the address of the project's water parameters in its
    // registry, so the water-profile hints reach it only if it is registered under that address.
    CQorItmWaterParameters(Business_Processing_Ins::CWaterParameters* water, CQorViewProcessing* view,
                           Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid);

    void P_notifyChanged() override;
    void P_notifyChildChanged(CHGItem* child) override;
    // The view hands its violation list to top-level rows only, so a row nested deeper sees it
    // only if its parent passes it on.
    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;
    void P_update() override;

    // Hints 91 (add) and 93 (remove), the definition.
    bool F_addChildFor(int hint, const void* object) override;
    bool F_removeChildFor(int hint, const void* object) override;
    CQorItmWaterProfileDefinition*
    P_addProfileDefinitionItem(Business_Processing_Ins::CWaterProfileDefinition* definition);
    void P_removeProfileDefinitionItem(const Business_Processing_Ins::CWaterProfileDefinition* definition);

    // Each is none while the method does not use it.
    CQorItmNumericValueEdit* F_getDensityRow() const { return m_density; }
    CQorItmCombo* F_getSelectionRow() const { return m_selection; }
    CQorItmCombo* F_getInterpolateRow() const { return m_interpolate; }
    std::vector<CQorItmWaterProfileDefinition*> F_getDefinitionItems() const;

  private:
    void P_followMethod();

    Business_Processing_Ins::CWaterParameters* m_water;
    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* m_grid;
    // The optional rows start as null and the getters return them as they are, so callers must
    // test for null.
    CQorItmNumericValueEdit* m_density = nullptr;
    CQorItmCombo* m_selection = nullptr;
    CQorItmCombo* m_interpolate = nullptr;
    CQorItmWaterProfileDefinition* m_first = nullptr;
    CQorItmWaterProfileDefinition* m_last = nullptr;
};

// One water profile taken from a profile database; its data file is shown, not edited.
class CQorItmWaterProfileDefinition : public CQorItmSection, public IQorItmCommandRow
{
  public:
    // The view also calls this just to decide whether Remove is enabled and then deletes the
    // action, so creating it must change nothing in the project. Null means that the row cannot be
    // removed.
    Tools_Application::CUserAction* F_createRemoveAction() override;
    CQorItmWaterProfileDefinition(Business_Processing_Ins::CWaterProfileDefinition* definition,
                                  CQorViewProcessing* view);

    void P_notifyChildChanged(CHGItem* child) override;
    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;
    void P_update() override;

    Business_Processing_Ins::CWaterProfileDefinition* F_getDefinition() const { return m_definition; }
    CQorItmPathEdit* F_getDataFileRow() const { return m_path; }
    CQorItmEdit* F_getLabelRow() const { return m_label; }
    CQorItmDateTimeValueEdit* F_getDateTimeRow() const { return m_dateTime; }
    CQorItmNumericValueEdit* F_getLatitudeRow() const { return m_latitude; }
    CQorItmNumericValueEdit* F_getLongitudeRow() const { return m_longitude; }

  private:
    // None of these pointers has a default value, so the constructor must set each of them.
    Business_Processing_Ins::CWaterProfileDefinition* m_definition;
    CQorItmPathEdit* m_path;
    CQorItmEdit* m_label;
    CQorItmDateTimeValueEdit* m_dateTime;
    CQorItmNumericValueEdit* m_latitude;
    CQorItmNumericValueEdit* m_longitude;
};
} // namespace Application_CormalIns_View_Processing
