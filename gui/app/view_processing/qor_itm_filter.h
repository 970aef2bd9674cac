/*
 * Declares the grid rows through which the filter's settings are shown and edited. Each section or
 * period row keeps a raw pointer to the business object it stands for, overrides
 * P_notifyChildChanged to hear of changes in its child rows and P_update to be refreshed.
 * CQorItmVornaProcessingParameters sits on top: it holds the fixed rows, three ranges of period
 * rows that grow and shrink through hints, and a name-keyed map of advanced parameter rows.
 * Everything is created with the view it belongs to, and the getters hand out plain pointers to
 * rows.
 */
#pragma once

#include "gui/app/view_processing/qor_itm_base.h"
#include "gui/app/view_processing/qor_itm_ins.h"

#include <map>
#include <string>
#include <vector>

namespace Business_Processing_Ins
{
// Forward declarations are enough here because these types appear only as pointers and references;
// code that reads their members needs the full definitions.
class CVornaProcessingParameters;
class CAltitudeMode;
class CCalibrationMode;
class CZupt;
class CCurrentModeling;
class CAtmosphericPressureParameters;
class CVornaAdvParameterGroupDef;
} // namespace Business_Processing_Ins

namespace Application_CormalIns_View_Processing
{
// Only a pointer to this type is stored below, so its definition, including its base class, must
// be included before the row is used as a CHGItem.
class CQorItmWaterParameters;

namespace Filter_Tables
{
// The choice lists of the filter rows, in their order; the position is the stored value, except for
// the altitude modes, stored as the position minus 1 (Live is -1).
extern const std::vector<std::string> c_algorithms;
extern const std::vector<std::string> c_systems;
// For example, the entry at position 0 is stored as -1 and the one at position 2 as 1, so going
// from a stored value back to a list position means adding 1.
extern const std::vector<std::string> c_altitudeModes;
extern const std::vector<std::string> c_calibrationModes;
// The IMU data set's duration: the seconds as 100 ns ticks, rounded half away from zero, in days and
// hh:mm:ss with 3 decimals.
std::string F_durationText(double seconds);
} // namespace Filter_Tables

// A period row that is also a command row: the first base supplies the period handling, the second
// the remove action.
class CQorItmAltitudeMode : public CQorItmUserProcessingPeriod, public IQorItmCommandRow
{
  public:
    Tools_Application::CUserAction* F_createRemoveAction() override;
    CQorItmAltitudeMode(Business_Processing_Ins::CAltitudeMode* period, CQorViewProcessing* view,
                        Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid);
    // The argument is typed as the general CHGItem, so a change of the mode can be told from other
    // changes by comparing it with m_mode.
    void P_notifyChildChanged(CHGItem* child) override;
    void P_update() override;
    CQorItmCombo* F_getModeRow() const { return m_mode; }

  private:
    // Not owned through this field: no destructor is declared and the pointer is raw, so the
    // period has to stay alive for as long as the row uses it.
    Business_Processing_Ins::CAltitudeMode* m_altitudeMode;
    CQorItmCombo* m_mode;
};

// Built like the altitude mode row, with one addition: P_setPeriod is virtual, so a derived row
// can replace how the bounds are applied.
class CQorItmCalibrationMode : public CQorItmUserProcessingPeriod, public IQorItmCommandRow
{
  public:
    Tools_Application::CUserAction* F_createRemoveAction() override;
    CQorItmCalibrationMode(Business_Processing_Ins::CCalibrationMode* period, CQorViewProcessing* view,
                           Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid);
    void P_notifyChildChanged(CHGItem* child) override;
    void P_update() override;
    // The period's mode with the two bounds, as one change.
    virtual void P_setPeriod(const TTimeInput& from, const TTimeInput& to);
    CQorItmCombo* F_getModeRow() const { return m_mode; }

  private:
    Business_Processing_Ins::CCalibrationMode* m_calibrationMode;
    CQorItmCombo* m_mode;
};

class CQorItmCurrentModeling : public CQorItmSection
{
  public:
    CQorItmCurrentModeling(Business_Processing_Ins::CCurrentModeling* modeling, CQorViewProcessing* view);
    void P_notifyChildChanged(CHGItem* child) override;
    void P_update() override;
    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;
    // Amplitude, time, distance.
    CQorItmNumericValueEdit* F_getRow(std::size_t index) const { return m_rows.at(index); }

  private:
    Business_Processing_Ins::CCurrentModeling* m_modeling;
    // Value-initialized, so the entries are null until filled. F_getRow reads with at(): index 2
    // gives the distance row, while index 3 throws std::out_of_range.
    std::array<CQorItmNumericValueEdit*, 3> m_rows{};
};

// A section that can also take its values from a data file: a dropped channel arrives as a file
// plus a channel name, matching the two source rows held beside the default value.
class CQorItmAtmosphericPressureParameters : public CQorItmSection, public IQorItmDropTarget
{
  public:
    // Accepts regardless of the current state; whether a source can be cleared is a separate
    // question, answered by F_canClearSource.
    bool F_acceptsDrop() const override { return true; }
    void P_dropChannel(const Business_Processing::CQdfDataFile* dataFile,
                       const std::string& channel) override;
    bool F_canClearSource() const override;
    void P_clearSource() override;
    CQorItmAtmosphericPressureParameters(Business_Processing_Ins::CAtmosphericPressureParameters* parameters,
                                         CQorViewProcessing* view);
    void P_notifyChildChanged(CHGItem* child) override;
    void P_update() override;
    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;
    CQorItmNumericValueEdit* F_getDefaultValueRow() const { return m_defaultValue; }
    CQorItmQdfDataSource* F_getDataFileRow() const { return m_dataFile; }
    CQorItmQdfDataSource* F_getChannelRow() const { return m_channel; }

  private:
    Business_Processing_Ins::CAtmosphericPressureParameters* m_parameters;
    CQorItmNumericValueEdit* m_defaultValue;
    CQorItmQdfDataSource* m_dataFile;
    CQorItmQdfDataSource* m_channel;
};

// One advanced filter parameter, by name; its value is typed freely.
class CQorItmVornaAdvancedParameter : public CQorItmEdit
{
  public:
    // The label and the name are separate: only the name is kept in this class, taken by value so
    // that it can be moved into m_name.
    CQorItmVornaAdvancedParameter(CQorViewProcessing* view, const std::string& label, std::string name);
    // The reference points into the row and is valid only while the row exists.
    const std::string& F_getName() const { return m_name; }

  private:
    std::string m_name;
};

// The first top-level section: the filter's run parameters and everything the filter owns.
class CQorItmVornaProcessingParameters : public CQorItmSection, public IQorItmChildHost
{
  public:
    CQorItmVornaProcessingParameters(Business_Processing_Ins::CVornaProcessingParameters* parameters,
                                     CQorViewProcessing* view,
                                     Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid);

    void P_notifyChildChanged(CHGItem* child) override;
    void P_update() override;
    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;

    // Hints 51, 54, 57 (the period) and 60 (the name, a std::string) add; 53, 56, 59 remove.
    bool F_addChildFor(int hint, const void* object) override;
    // The object's type is lost in the const void*, so it must really be the type that goes with
    // the hint; a mismatch can't be detected here.
    bool F_removeChildFor(int hint, const void* object) override;

    CHGItem* F_addAltitudeMode(Business_Processing_Ins::CAltitudeMode* period);
    bool F_removeAltitudeMode(const Business_Processing_Ins::CAltitudeMode* period);
    CHGItem* F_addCalibrationMode(Business_Processing_Ins::CCalibrationMode* period);
    bool F_removeCalibrationMode(const Business_Processing_Ins::CCalibrationMode* period);
    CHGItem* F_addZupt(Business_Processing_Ins::CZupt* period);
    bool F_removeZupt(const Business_Processing_Ins::CZupt* period);
    void P_showAdvancedParameter(const std::string& name);

    CQorItmCombo* F_getAlgorithmRow() const { return m_algorithm; }
    CQorItmProcessingTimeEdit* F_getFromRow() const { return m_from; }
    CQorItmProcessingTimeEdit* F_getToRow() const { return m_to; }
    CQorItmProcessingTimeEdit* F_getImuBeginRow() const { return m_imuBegin; }
    // The survey mode row is the one kept in m_system; getter and field use different words for
    // the same row.
    CQorItmCombo* F_getSurveyModeRow() const { return m_system; }
    CQorItmInitialConditions* F_getInitialConditions() const { return m_initialConditions; }
    CQorItmCurrentModeling* F_getCurrentModeling() const { return m_currentModeling; }
    CQorItmAtmosphericPressureParameters* F_getAtmosphericPressure() const { return m_pressure; }
    // Callers must allow for null, since m_water starts out null.
    CQorItmWaterParameters* F_getWater() const { return m_water; }
    Tools_Controls_HierarchicalGrid::CHGItmSection* F_getAdvancedSection() const { return m_advanced; }
    CQorItmVornaAdvancedParameter* F_findAdvancedParameter(const std::string& name) const;

  private:
    using S_periodRange = Qor_Items::S_periodRange;
    CHGItem* F_insertPeriodItem(CHGItem* item, S_periodRange& range, const std::vector<CHGItem*>& anchors);
    // Shared by the three kinds of period. The period travels as a bare address, so the range
    // passed must be the one for its kind; the helper's result is returned unchanged.
    bool F_removePeriodItem(const void* period, S_periodRange& range)
    {
        return Qor_Items::F_removePeriodRow(*this, period, range);
    }
    void P_buildAdvancedSection();
    void P_addAdvancedGroup(Tools_Controls_HierarchicalGrid::CHGItmSection* section,
                            const Business_Processing_Ins::CVornaAdvParameterGroupDef& group);
    // Needs both texts: the label for the row and the name under which it can be found again.
    CQorItmVornaAdvancedParameter*
    F_addAdvancedParameter(Tools_Controls_HierarchicalGrid::CHGItmSection* section, const std::string& label,
                           const std::string& name);
    bool F_needsWater() const;
    void P_followSensors();

    Business_Processing_Ins::CVornaProcessingParameters* m_parameters;
    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* m_grid;
    // The row pointers start as null, so a row that hasn't been created yet can be told from an
    // existing one.
    CQorItmCombo* m_algorithm = nullptr;
    CQorItmProcessingTimeEdit* m_from = nullptr;
    CQorItmProcessingTimeEdit* m_to = nullptr;
    // The IMU data's period, shown as dates once the time reference has its UTC origin.
    CQorItmProcessingTimeEdit* m_imuBegin = nullptr;
    CQorItmProcessingTimeEdit* m_imuEnd = nullptr;
    CQorItmCombo* m_system = nullptr;
    CQorItmInitialConditions* m_initialConditions = nullptr;
    CQorItmCurrentModeling* m_currentModeling = nullptr;
    CQorItmAtmosphericPressureParameters* m_pressure = nullptr;
    CQorItmWaterParameters* m_water = nullptr;
    // One range for each kind of period, so that rows of one kind can be added or removed without
    // being mixed up with the others.
    S_periodRange m_altitudeModes;
    S_periodRange m_calibrationModes;
    S_periodRange m_zupts;
    Tools_Controls_HierarchicalGrid::CHGItmSection* m_advanced = nullptr;
    // Holds one row per name across all groups; two parameters sharing a name could not both be
    // found here. The pointers don't own the rows, so an entry must not be used after its row is
    // gone.
    std::map<std::string, CQorItmVornaAdvancedParameter*> m_advancedItems;
};

// The filter's top-level row for the view's builders; none without a project.
CHGItem* F_newFilterItem(CQorViewProcessing& view);
} // namespace Application_CormalIns_View_Processing
