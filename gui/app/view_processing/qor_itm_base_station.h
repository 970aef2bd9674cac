/*
 * Declares the grid row that presents and edits one base station, along with the texts its combo
 * boxes offer. The notify methods turn edits into actions, and P_update brings the rows in line
 * with the station again.
 */
#pragma once

#include "gui/app/view_processing/gnss_file_filters.h"

#include "gui/app/view_processing/qor_itm_base.h"

#include <array>
#include <string>
#include <vector>

namespace Business_Gnss
{
class CBaseStation;
}

namespace Application_CormalIns_View_Processing
{
namespace Base_Station_Tables
{
extern const std::vector<std::string> c_types;     // "Public" (0), "Custom" (1)
extern const std::vector<std::string> c_positions; // "Automatic" (0), "User defined" (1)
inline constexpr const char* c_siteIdHint = "enter site ID";
} // namespace Base_Station_Tables

// One GNSS base station: the row's value is its site ID, its children the type, label, data file
// and position.
class CQorItmBaseStation : public CQorItmEdit, public IQorItmCommandRow
{
  public:
    int F_getPopup() const override { return E_popupDazovBaseStation; }
    Tools_Application::CUserAction* F_createRemoveAction() override;
    // The station's data file.
    bool F_getSbfFile(std::string& path, bool& rover) const override;
    CQorItmBaseStation(Business_Gnss::CBaseStation* station, CQorViewProcessing* view,
                       Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid);

    void P_notifyChanged() override;
    void P_notifyChildChanged(CHGItem* child) override;
    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;
    void P_setViolationColour(int flag) override;
    void P_update() override;

    Business_Gnss::CBaseStation* F_getStation() const { return m_station; }
    CQorItmCombo* F_getTypeRow() const { return m_type; }
    CQorItmEdit* F_getLabelRow() const { return m_label; }
    CQorItmPathEdit* F_getDataFileRow() const { return m_dataFile; }
    CQorItmCombo* F_getPositionRow() const { return m_position; }
    // Latitude, longitude, altitude; none while the position is automatic.
    CQorItmNumericValueEdit* F_getPositionValueRow(std::size_t index) const { return m_values.at(index); }
    // Null while the position is automatic, like the three value rows.
    CQorItmEdit* F_getFrameRow() const { return m_frame; }

  private:
    void P_createPositionRows();
    // Leaves m_values and m_frame ready for P_createPositionRows to fill again.
    void P_deletePositionRows();
    std::string F_dataFile() const;

    // Held by plain pointer and not deleted here. It is read on each update, so the station has to
    // outlive the row.
    Business_Gnss::CBaseStation* m_station;
    CQorItmCombo* m_type = nullptr;
    CQorItmEdit* m_label = nullptr;
    CQorItmPathEdit* m_dataFile = nullptr;
    CQorItmCombo* m_position = nullptr;
    // Either all three are set or all are null, and m_frame follows them. P_update therefore tests
    // just the first entry to learn whether the position rows exist.
    std::array<CQorItmNumericValueEdit*, 3> m_values{};
    CQorItmEdit* m_frame = nullptr;
};
} // namespace Application_CormalIns_View_Processing
