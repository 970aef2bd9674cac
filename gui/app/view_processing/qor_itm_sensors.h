#pragma once

#include "gui/app/view_processing/qor_itm_base.h"
#include "gui/app/view_processing/qor_itm_ins.h"

#include <string>
#include <vector>

namespace Business_Inertial
{
class CAidingSensor;
class CMountedSensor;
class CGps;
class CDepthSensor;
class CRangeMeter;
class CUsbl;
class CEmLog;
class CDmi;
class CDvl;
} // namespace Business_Inertial
namespace Business_Processing_Ins
{
class CAidingSensorParameters;
class COperatingMode;
class CUserSd;
class CMinimumSd;
} // namespace Business_Processing_Ins
namespace Business_UserInterface_Text
{
class CNumericValueAdaptor;
}

namespace Application_CormalIns_View_Processing
{
class CQorItmDvl;

namespace Sensor_Tables
{
extern const std::vector<std::string> c_enabledDisabled;   // "Enabled" (0), "Disabled" (1)
extern const std::vector<std::string> c_mountingLocations; // "Vehicle" (0), "Gyro-stabilized platform" (1)
extern const std::vector<std::string> c_depthSources;      // "Automatic" (0), "Pressure" (1), "Depth" (2)
} // namespace Sensor_Tables

// The row of one aiding sensor: the row itself chooses whether the sensor takes part in the
// processing; its children show the label, the data source, the mounting location, the sensor's own
// values and its processing periods. The part form (one track of a DVL) has no label and no
// mounting location.
class CQorItmAidingSensor : public CQorItmCombo,
                            public IQorItmChildHost,
                            public IQorItmDropTarget,
                            public IQorItmCommandRow
{
  public:
    // A channel dropped on the data-source rows, and "Clear data source".
    bool F_acceptsDrop() const override { return !m_readOnly; }
    void P_dropChannel(const Business_Processing::CQdfDataFile* dataFile,
                       const std::string& channel) override;
    bool F_canClearSource() const override;
    void P_clearSource() override;
    // The menu of a GPS or of another sensor; "&Remove" takes the sensor away (a DVL with both tracks).
    int F_getPopup() const override;
    Tools_Application::CUserAction* F_createRemoveAction() override;
    const void* F_getAidingSensor() const override { return m_sensor; }
    bool F_isSensorReadOnly() const override { return m_readOnly; }
    void P_notifyChanged() override;
    void P_notifyChildChanged(CHGItem* child) override;
    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;
    void P_update() override;

    // Hints 80, 83, 86 add the period's item; 82, 85, 88 remove it.
    bool F_addChildFor(int hint, const void* object) override;
    bool F_removeChildFor(int hint, const void* object) override;
    CHGItem* F_addOperatingModeItem(Business_Processing_Ins::COperatingMode* period);
    bool F_removeOperatingModeItem(const Business_Processing_Ins::COperatingMode* period);
    CHGItem* F_addUserSdItem(Business_Processing_Ins::CUserSd* period);
    bool F_removeUserSdItem(const Business_Processing_Ins::CUserSd* period);
    CHGItem* F_addMinimumSdItem(Business_Processing_Ins::CMinimumSd* period);
    bool F_removeMinimumSdItem(const Business_Processing_Ins::CMinimumSd* period);

    // The sensor row and every editable row and installation section of the item.
    virtual void P_setReadOnly(bool readOnly);
    // The last fixed row: the first period item goes after it.
    virtual CHGItem* F_getPeriodAnchor() const;

    Business_Inertial::CAidingSensor* F_getSensor() const { return m_sensor; }
    // None when the sensor has no processing parameters.
    Business_Processing_Ins::CAidingSensorParameters* F_getParameters() const;
    CQorItmEdit* F_getLabelRow() const { return m_label; }
    CQorItmQdfDataSource* F_getDataFileRow() const { return m_dataFile; }
    CQorItmQdfDataSource* F_getChannelRow() const { return m_channel; }
    CQorItmCombo* F_getMountingLocationRow() const { return m_mounting; }
    bool F_isPart() const { return m_part; }

  protected:
    CQorItmAidingSensor(Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid,
                        Business_Inertial::CAidingSensor* sensor,
                        Business_UserInterface_Text::CNumericValueAdaptor* sdAdaptor,
                        CQorViewProcessing* view, const std::string& kindLabel, bool part);

    // A change of one of the subclass's own rows; false when the row is not one of them.
    virtual bool F_notifyOwnRow(CHGItem* /*child*/) { return false; }
    // The subclass's own violations; true when one was shown.
    virtual bool F_displayOwnViolations(const Business::TRuleViolationList& /*violations*/) { return false; }
    virtual void P_updateOwnRows() {}
    // Appends the period items of the sensor's parameters, after the subclass's rows.
    void P_buildPeriodItems();
    // Appends a row last (before any period item, which come afterwards).
    void P_append(CHGItem* row) { F_insertChild(row); }
    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* F_getGrid() const { return m_grid; }
    // The installation sections, for the read-only switch.
    std::vector<CQorItmThreeAxisValues*> m_installations;

  private:
    using S_periodRange = Qor_Items::S_periodRange;
    CHGItem* F_insertPeriod(CHGItem* item, S_periodRange& range, const std::vector<CHGItem*>& anchors);
    bool F_removePeriod(const void* period, S_periodRange& range)
    {
        return Qor_Items::F_removePeriodRow(*this, period, range);
    }
    void P_followMount();

    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* m_grid;
    Business_Inertial::CAidingSensor* m_sensor;
    Business_UserInterface_Text::CNumericValueAdaptor* m_sdAdaptor;
    bool m_part;
    CQorItmEdit* m_label = nullptr;
    CQorItmQdfDataSource* m_dataFile = nullptr;
    CQorItmQdfDataSource* m_channel = nullptr;
    CQorItmCombo* m_mounting = nullptr;
    S_periodRange m_operatingModes;
    S_periodRange m_userSds;
    S_periodRange m_minimumSds;
};

class CQorItmGps : public CQorItmAidingSensor
{
  public:
    CQorItmGps(Business_Inertial::CGps* sensor, CQorViewProcessing* view,
               Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid);
    CHGItem* F_getPeriodAnchor() const override { return m_leverArm; }
    CQorItmLeverArm* F_getLeverArm() const { return m_leverArm; }

  private:
    CQorItmLeverArm* m_leverArm;
};

class CQorItmRangeMeter : public CQorItmAidingSensor
{
  public:
    CQorItmRangeMeter(Business_Inertial::CRangeMeter* sensor, CQorViewProcessing* view,
                      Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid);
    CHGItem* F_getPeriodAnchor() const override { return m_leverArm; }
    CQorItmLeverArm* F_getLeverArm() const { return m_leverArm; }

  private:
    CQorItmLeverArm* m_leverArm;
};

class CQorItmUsbl : public CQorItmAidingSensor
{
  public:
    CQorItmUsbl(Business_Inertial::CUsbl* sensor, CQorViewProcessing* view,
                Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid);
    CHGItem* F_getPeriodAnchor() const override { return m_leverArm; }
    CQorItmEdit* F_getTransponderRow() const { return m_transponder; }

  private:
    CQorItmEdit* m_transponder;
    CQorItmLeverArm* m_leverArm;
};

class CQorItmDepthSensor : public CQorItmAidingSensor
{
  public:
    CQorItmDepthSensor(Business_Inertial::CDepthSensor* sensor, CQorViewProcessing* view,
                       Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid);
    CHGItem* F_getPeriodAnchor() const override { return m_source; }
    CQorItmNumericValueEdit* F_getOffsetRow() const { return m_offset; }
    CQorItmCombo* F_getSourceRow() const { return m_source; }

  protected:
    bool F_notifyOwnRow(CHGItem* child) override;
    bool F_displayOwnViolations(const Business::TRuleViolationList& violations) override;
    void P_updateOwnRows() override;

  private:
    Business_Inertial::CDepthSensor* m_depth;
    CQorItmLeverArm* m_leverArm;
    CQorItmNumericValueEdit* m_offset;
    CQorItmCombo* m_source;
};

class CQorItmEmLog : public CQorItmAidingSensor
{
  public:
    CQorItmEmLog(Business_Inertial::CEmLog* sensor, CQorViewProcessing* view,
                 Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid);
    CHGItem* F_getPeriodAnchor() const override;
    CQorItmNumericValueEdit* F_getScaleFactorRow() const { return m_scaleFactor; }
    // None unless expert mode was on when the item was built.
    CQorItmNumericValueEdit* F_getBiasRow() const { return m_bias; }

  protected:
    bool F_notifyOwnRow(CHGItem* child) override;
    bool F_displayOwnViolations(const Business::TRuleViolationList& violations) override;
    void P_updateOwnRows() override;

  private:
    Business_Inertial::CEmLog* m_log;
    CQorItmNumericValueEdit* m_scaleFactor;
    CQorItmNumericValueEdit* m_bias = nullptr;
};

class CQorItmDmi : public CQorItmAidingSensor
{
  public:
    CQorItmDmi(Business_Inertial::CDmi* sensor, CQorViewProcessing* view,
               Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid);
    CHGItem* F_getPeriodAnchor() const override { return m_scaleFactor; }
    CQorItmNumericValueEdit* F_getScaleFactorRow() const { return m_scaleFactor; }

  protected:
    bool F_notifyOwnRow(CHGItem* child) override;
    bool F_displayOwnViolations(const Business::TRuleViolationList& violations) override;
    void P_updateOwnRows() override;

  private:
    Business_Inertial::CDmi* m_dmi;
    CQorItmNumericValueEdit* m_scaleFactor;
};

// One track of a DVL, under its DVL section: data source and periods only.
class CQorItmDvlPart : public CQorItmAidingSensor
{
  public:
    CQorItmDvlPart(CQorViewProcessing* view, const std::string& kindLabel,
                   Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid,
                   Business_Inertial::CDvl* dvl);
    Business_Inertial::CDvl* F_getDvl() const { return m_dvl; }

  protected:
    void P_updateOwnRows() override;

  private:
    Business_Inertial::CDvl* m_dvl;
};

// A DVL: the values its two tracks share, then one part item per track.
class CQorItmDvl : public CQorItmSection, public IQorItmChildHost, public IQorItmCommandRow
{
  public:
    int F_getPopup() const override { return E_popupAidingSensor; }
    Tools_Application::CUserAction* F_createRemoveAction() override;
    CQorItmDvl(Business_Inertial::CDvl* dvl, CQorViewProcessing* view,
               Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid);

    void P_notifyChildChanged(CHGItem* child) override;
    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;
    void P_update() override;
    virtual void P_setReadOnly(bool readOnly);

    // Hint 66 (a track removed): the track's part goes; true while another part stays. The period
    // hints go to the part whose track owns the period.
    bool F_addChildFor(int hint, const void* object) override;
    bool F_removeChildFor(int hint, const void* object) override;
    void P_removePartItem(const Business_Inertial::CDvl* dvl);
    // Re-shows the shared rows from the first part's track.
    void P_showShared();

    CQorItmEdit* F_getLabelRow() const { return m_label; }
    CQorItmCombo* F_getMountingLocationRow() const { return m_mounting; }
    CQorItmLeverArm* F_getLeverArm() const { return m_leverArm; }
    CQorItmMisalignment* F_getMisalignment() const { return m_misalignment; }
    CQorItmNumericValueEdit* F_getScaleFactorRow() const { return m_scaleFactor; }
    CQorItmSpeedBias* F_getSpeedBias() const { return m_speedBias; }
    CQorItmDvlPart* F_getBottomPart() const { return m_bottom; }
    CQorItmDvlPart* F_getWaterPart() const { return m_water; }

  private:
    // The track whose values the shared rows show: bottom track, else water track.
    Business_Inertial::CDvl* F_firstTrack() const;
    std::vector<CQorItmDvlPart*> F_parts() const;
    void P_followMount();

    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* m_grid;
    Business_Inertial::CDvl* m_dvl;
    CQorItmEdit* m_label = nullptr;
    CQorItmCombo* m_mounting = nullptr;
    CQorItmLeverArm* m_leverArm = nullptr;
    CQorItmMisalignment* m_misalignment = nullptr;
    CQorItmNumericValueEdit* m_scaleFactor = nullptr;
    CQorItmSpeedBias* m_speedBias = nullptr;
    CQorItmDvlPart* m_bottom = nullptr;
    CQorItmDvlPart* m_water = nullptr;
};

// The row of a sensor of any kind (a DVL section for either track); none for an unknown kind.
CHGItem* F_newAidingSensorItem(CQorViewProcessing& view, const Business_Inertial::CAidingSensor& sensor);
} // namespace Application_CormalIns_View_Processing
