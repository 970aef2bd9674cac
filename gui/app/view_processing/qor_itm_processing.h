#pragma once

#include "gui/app/view_processing/qor_itm_base.h"

#include <cstdint>
#include <string>

namespace Business_Processing_Ins
{
class COperatingMode;
class CUserSd;
class CMinimumSd;
class CZupt;
class COutputParameters;
class COutputRate;
class CSynchronizedOutput;
} // namespace Business_Processing_Ins

// The rows of the user periods of the aiding sensors and the filter, and of the outputs.
namespace Application_CormalIns_View_Processing
{
// The mode codes of the choice lists and back.
namespace ProcessingCodes
{
// "operatingMode": index = mode + 1.
int F_operatingModeIndex(int32_t mode);
int32_t F_operatingModeOf(int index);
// "zuptMode": -1 0 1 2 3 4 5 7 100 at indices 0 to 8; any other code has no index (-1); no
// selection gives -1.
int F_zuptIndex(int32_t mode);
int32_t F_zuptModeOf(int index);
// "yesNo": 0 when set.
inline int F_yesNoIndex(bool flag)
{
    return flag ? 0 : 1;
}
} // namespace ProcessingCodes

// The choice lists of these rows, registered in the grid by name.
Tools_Controls_HierarchicalGrid::CHGStringList* F_getProcessingList(CQorViewProcessing* view,
                                                                    const std::string& name);

// An operating-mode period of an aiding sensor: "Mode", "Axis", "From", "To".
class CQorItmOperatingMode : public CQorItmAxisUserProcessingPeriod, public IQorItmCommandRow
{
  public:
    Tools_Application::CUserAction* F_createRemoveAction() override;
    CQorItmOperatingMode(CQorViewProcessing* view, Business_Processing_Ins::COperatingMode* period,
                         const Business_Processing_Ins::CAidingSensorParameters* parameters);
    void P_notifyChildChanged(CHGItem* child) override;
    void P_update() override;
    CQorItmCombo* F_getModeItem() const { return m_mode; }

  private:
    Business_Processing_Ins::COperatingMode* m_period;
    CQorItmCombo* m_mode;
};

// A user standard deviation: "Mode", "Axis", "Value" (only while the mode is not raw data), "From",
// "To". The value is read with the scale-factor adaptor in the scaled mode, else with the creator's.
class CQorItmUserSd : public CQorItmAxisUserProcessingPeriod, public IQorItmCommandRow
{
  public:
    Tools_Application::CUserAction* F_createRemoveAction() override;
    CQorItmUserSd(CQorViewProcessing* view, Business_Processing_Ins::CUserSd* period,
                  const Business_Processing_Ins::CAidingSensorParameters* parameters,
                  Business_UserInterface_Text::CNumericValueAdaptor* adaptor);
    void P_notifyChildChanged(CHGItem* child) override;
    void P_update() override;
    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;
    CQorItmCombo* F_getModeItem() const { return m_mode; }
    // None in the raw-data mode.
    CQorItmNumericValueEdit* F_getValueItem() const { return m_value; }

  private:
    Business_UserInterface_Text::CNumericValueAdaptor* F_adaptorFor(int32_t mode) const;
    void P_setValueRule(int32_t mode);

    Business_Processing_Ins::CUserSd* m_period;
    Business_UserInterface_Text::CNumericValueAdaptor* m_adaptor;
    CQorItmCombo* m_mode;
    CQorItmNumericValueEdit* m_value = nullptr;
};

// A minimum standard deviation: "Axis", "Value", "From", "To".
class CQorItmMinimumSd : public CQorItmAxisUserProcessingPeriod, public IQorItmCommandRow
{
  public:
    Tools_Application::CUserAction* F_createRemoveAction() override;
    CQorItmMinimumSd(CQorViewProcessing* view, Business_Processing_Ins::CMinimumSd* period,
                     const Business_Processing_Ins::CAidingSensorParameters* parameters,
                     Business_UserInterface_Text::CNumericValueAdaptor* adaptor);
    void P_notifyChildChanged(CHGItem* child) override;
    void P_update() override;
    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;
    CQorItmNumericValueEdit* F_getValueItem() const { return m_value; }

  private:
    Business_Processing_Ins::CMinimumSd* m_period;
    CQorItmNumericValueEdit* m_value;
};

// A ZUPT period of the filter: "Mode", "From", "To".
class CQorItmZupt : public CQorItmUserProcessingPeriod, public IQorItmCommandRow
{
  public:
    Tools_Application::CUserAction* F_createRemoveAction() override;
    CQorItmZupt(CQorViewProcessing* view, Business_Processing_Ins::CZupt* period);
    void P_notifyChildChanged(CHGItem* child) override;
    void P_update() override;
    CQorItmCombo* F_getModeItem() const { return m_mode; }

  private:
    Business_Processing_Ins::CZupt* m_period;
    CQorItmCombo* m_mode;
};

// An output-rate period: "From", "To", "Value" and, in expert mode when built, "Source".
class CQorItmOutputRate : public CQorItmUserProcessingPeriod, public IQorItmCommandRow
{
  public:
    Tools_Application::CUserAction* F_createRemoveAction() override;
    CQorItmOutputRate(CQorViewProcessing* view, Business_Processing_Ins::COutputRate* period);
    void P_notifyChildChanged(CHGItem* child) override;
    void P_update() override;
    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;
    Business_Processing_Ins::COutputRate* F_getRate() const { return m_period; }
    CQorItmNumericValueEdit* F_getValueItem() const { return m_value; }
    // None outside expert mode.
    CQorItmCombo* F_getSourceItem() const { return m_source; }

  private:
    Business_Processing_Ins::COutputRate* m_period;
    CQorItmNumericValueEdit* m_value;
    CQorItmCombo* m_source = nullptr;
};

// A synchronized output: "From", "To", "Data file", "Channel", "User label".
class CQorItmSynchronizedOutput : public CQorItmUserProcessingPeriod,
                                  public IQorItmDropTarget,
                                  public IQorItmCommandRow
{
  public:
    Tools_Application::CUserAction* F_createRemoveAction() override;
    int F_getPopup() const override { return E_popupSynchronizedOutput; }
    // A source with a data file may be cleared.
    bool F_canClearSource() const override;
    void P_clearSource() override;
    CQorItmSynchronizedOutput(CQorViewProcessing* view, Business_Processing_Ins::CSynchronizedOutput* period);
    void P_notifyChildChanged(CHGItem* child) override;
    void P_update() override;
    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;
    bool F_acceptsDrop() const override { return true; }
    void P_dropChannel(const Business_Processing::CQdfDataFile* dataFile,
                       const std::string& channel) override;
    Business_Processing_Ins::CSynchronizedOutput* F_getSynchronizedOutput() const { return m_period; }
    CQorItmQdfDataSource* F_getDataFileItem() const { return m_dataFile; }
    CQorItmQdfDataSource* F_getChannelItem() const { return m_channel; }
    CQorItmEdit* F_getLabelItem() const { return m_label; }

  private:
    Business_Processing_Ins::CSynchronizedOutput* m_period;
    CQorItmQdfDataSource* m_dataFile;
    CQorItmQdfDataSource* m_channel;
    CQorItmEdit* m_label;
};

// An output: its attributes, its lever arm and misalignment, then its rate and synchronized-output
// periods, which come and go with the update hints.
class CQorItmOutputParameters : public CQorItmSection, public IQorItmChildHost, public IQorItmCommandRow
{
  public:
    Tools_Application::CUserAction* F_createRemoveAction() override;
    int F_getPopup() const override { return E_popupOutputParameters; }
    CQorItmOutputParameters(CQorViewProcessing* view, Business_Processing_Ins::COutputParameters* output);
    void P_notifyChildChanged(CHGItem* child) override;
    void P_update() override;
    bool F_displayRuleViolations(const Business::TRuleViolationList& violations) override;
    // Hints 74 and 77 (a new rate or synchronized output), 76 and 79 (one removed: found by
    // identity, never read).
    bool F_addChildFor(int hint, const void* object) override;
    bool F_removeChildFor(int hint, const void* object) override;

    Business_Processing_Ins::COutputParameters* F_getOutput() const { return m_output; }
    // Once in the grid (whose new rows start expanded): the output and its installation sections
    // start collapsed.
    void P_collapse();
    CHGItem* F_getLeverArmItem() const { return m_leverArm; }
    CHGItem* F_getMisalignmentItem() const { return m_misalignment; }
    CQorItmEdit* F_getLabelItem() const { return m_label; }
    CQorItmCombo* F_getHeaveItem() const { return m_heave; }
    CQorItmCombo* F_getUserSpeedItem() const { return m_userSpeed; }
    // None while the algorithm is not the optimized one.
    CQorItmCombo* F_getIntermediateTrajectoryItem() const { return m_intermediate; }
    // None while the GNSS processing cannot give its positions to the output.
    CQorItmCombo* F_getGnssPvtItem() const { return m_gnssPvt; }
    CQorItmCombo* F_getAltitudeReferenceItem() const { return m_altitudeReference; }
    const std::vector<CQorItmOutputRate*>& F_getRateItems() const { return m_rates; }
    const std::vector<CQorItmSynchronizedOutput*>& F_getSynchronizedItems() const { return m_synchronized; }

  private:
    bool F_wantsIntermediateRow() const;
    bool F_wantsGnssPvtRow() const;
    void P_followProject();
    void P_showTitle();
    CQorItmOutputRate* P_addRate(Business_Processing_Ins::COutputRate* rate);
    CQorItmSynchronizedOutput* P_addSynchronized(Business_Processing_Ins::CSynchronizedOutput* synchronized);

    Business_Processing_Ins::COutputParameters* m_output;
    CQorItmEdit* m_label;
    CHGItem* m_leverArm = nullptr;
    CHGItem* m_misalignment = nullptr;
    CQorItmCombo* m_heave;
    CQorItmCombo* m_userSpeed;
    CQorItmCombo* m_intermediate = nullptr;
    CQorItmCombo* m_gnssPvt = nullptr;
    CQorItmCombo* m_altitudeReference;
    std::vector<CQorItmOutputRate*> m_rates;
    std::vector<CQorItmSynchronizedOutput*> m_synchronized;
};
} // namespace Application_CormalIns_View_Processing
