#pragma once

#include "gui/app/view_processing/gnss_file_filters.h"

#include "gui/app/view_processing/qor_itm_base.h"

#include <string>
#include <vector>

namespace Business_Processing_Gnss
{
class CDazovProcessingParameters;
}
namespace Business_Gnss
{
class CBaseStation;
}

namespace Application_CormalIns_View_Processing
{
class CQorItmBaseStation;

namespace Gnss_Tables
{
extern const std::vector<std::string> c_enabledDisabled; // "Enabled" (0), "Disabled" (1)
} // namespace Gnss_Tables

// The GNSS engine's additional commands: the "..." button opens the commands editor.
class CQorItmDazovCommandsEdit : public CQorItmEdit
{
  public:
    CQorItmDazovCommandsEdit(CQorViewProcessing* view, const std::string& label, const std::string& commands);
    // OK: the editor's text; Cancel: false, the edit is cancelled.
    bool F_browse(std::string& text) override;

  protected:
    // Runs the commands editor on the text; false on Cancel. Tests replace it.
    virtual bool F_editCommands(std::string& text);
};

// The "Rover" section: the rover file's menu.
class CQorItmDazovRover : public CQorItmSection, public IQorItmCommandRow
{
  public:
    CQorItmDazovRover(CQorViewProcessing* view,
                      const Business_Processing_Gnss::CDazovProcessingParameters* parameters);
    int F_getPopup() const override { return E_popupDazovRover; }
    bool F_getSbfFile(std::string& path, bool& rover) const override;

  private:
    const Business_Processing_Gnss::CDazovProcessingParameters* m_parameters;
};

// The second top-level row: whether GNSS processing is enabled, then its rover file, elevation mask,
// commands and base stations.
class CQorItmDazovProcessingParameters : public CQorItmCombo, public IQorItmChildHost
{
  public:
    CQorItmDazovProcessingParameters(Business_Processing_Gnss::CDazovProcessingParameters* parameters,
                                     CQorViewProcessing* view,
                                     Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid);

    void P_notifyChanged() override;
    void P_notifyChildChanged(CHGItem* child) override;
    void P_update() override;
    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;
    // The row and its rover, elevation-mask and commands rows (not the base stations).
    virtual void P_setReadOnly(bool readOnly);

    // Hints 62 (add) and 64 (remove), the station.
    bool F_addChildFor(int hint, const void* object) override;
    bool F_removeChildFor(int hint, const void* object) override;
    CQorItmBaseStation* F_addBaseStation(Business_Gnss::CBaseStation* station);
    bool F_removeBaseStation(const Business_Gnss::CBaseStation* station);

    CQorItmSection* F_getRoverSection() const { return m_rover; }
    CQorItmPathEdit* F_getRoverFileRow() const { return m_roverFile; }
    CQorItmNumericValueEdit* F_getElevationMaskRow() const { return m_elevationMask; }
    CQorItmDazovCommandsEdit* F_getCommandsRow() const { return m_commands; }
    std::vector<CQorItmBaseStation*> F_getBaseStationItems() const;

  private:
    Business_Processing_Gnss::CDazovProcessingParameters* m_parameters;
    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* m_grid;
    CQorItmSection* m_rover = nullptr;
    CQorItmPathEdit* m_roverFile = nullptr;
    CQorItmNumericValueEdit* m_elevationMask = nullptr;
    CQorItmDazovCommandsEdit* m_commands = nullptr;
    CQorItmBaseStation* m_firstStation = nullptr;
    CQorItmBaseStation* m_lastStation = nullptr;
};

// The GNSS top-level row for the view's builders; none without a project.
CHGItem* F_newGnssItem(CQorViewProcessing& view);
} // namespace Application_CormalIns_View_Processing
