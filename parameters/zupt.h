#pragma once

#include "business/processing/zupt.h"

#include <cstdint>

namespace PelkorIns::Business_Processing_Ins
{

// The engine's ZUPT period: a mode, or the car-model and automatic-ZUPT settings that stand for it.
class CZupt : public ::Business_Processing_Ins::CZupt
{
  public:
    // Values of the two settings.
    static constexpr int32_t s_settingDefault = -2;
    static constexpr int32_t s_settingOff = 0;
    static constexpr int32_t s_settingOn = 1;
    // The transverse ZUPT as the filter and the engine's "tr-zupt" keyword number it.
    static constexpr int32_t s_modeFilterTrZupt = 9;

    int32_t F_getCarModelSetting() const { return m_carModelSetting; }
    void P_setCarModelSetting(int32_t setting) { m_carModelSetting = setting; }
    int32_t F_getAutomaticZuptSetting() const { return m_automaticZuptSetting; }
    void P_setAutomaticZuptSetting(int32_t setting) { m_automaticZuptSetting = setting; }
    // True when the entry gave the mode, false when it gave the two settings.
    bool F_isModeForm() const { return m_modeForm; }
    void P_setModeForm(bool modeForm) { m_modeForm = modeForm; }

    // The filter's ZUPT mode that a pair of settings stands for, as the GUI's writers give them:
    // on/on car-model, on/off the transverse ZUPT, off/on 0.01 m/s automatic, off/off none, and
    // default/default the engine's default (live). False for a pair no writer gives.
    static bool F_modeOfSettings(int32_t carModel, int32_t automaticZupt, int32_t& mode);

    // The period rules.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    int32_t m_carModelSetting = s_settingDefault;
    int32_t m_automaticZuptSetting = s_settingDefault;
    bool m_modeForm = true;
};

} // namespace PelkorIns::Business_Processing_Ins
