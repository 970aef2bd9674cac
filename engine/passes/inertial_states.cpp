/*
 * Links the names of advanced parameters to the filter's state groups through one table, which
 * three of the four functions search. Before a run, F_switchOnInertialStatesOf turns on the groups
 * that the job gives figures for; afterwards F_inertialStatesOf reads the switches back, and
 * F_statesMissingFor uses that result to tell which parameters have no effect.
 */
#include "engine/passes/inertial_states.h"

namespace Application_PelkorIns
{

namespace
{

// The switches list gyro bias, accelerometer bias, gyro scale factor, accelerometer scale factor.
struct _S_stateParameter
{
    const char* m_name;
    // A pointer to member, so that one loop can read whichever flag the row is about.
    bool _S_inertialStates::*m_state;
    int m_switch;
    const char* m_errors;
};

// Each state has two rows, which must agree in flag, switch and text.
constexpr _S_stateParameter s_stateParameters[] = {
    {"StdDevIniKalman.Gyro.Bias", &_S_inertialStates::m_gyroBias, 0, "gyro biases"},
    {"StdMin.FogBias", &_S_inertialStates::m_gyroBias, 0, "gyro biases"},
    {"StdDevIniKalman.Acc.Bias", &_S_inertialStates::m_accelerometerBias, 1, "accelerometer biases"},
    {"StdMin.AccBias", &_S_inertialStates::m_accelerometerBias, 1, "accelerometer biases"},
    {"StdDevIniKalman.Gyro.ScaleFactor", &_S_inertialStates::m_gyroScaleFactor, 2, "gyro scale factors"},
    {"StdMin.FogSF", &_S_inertialStates::m_gyroScaleFactor, 2, "gyro scale factors"},
    {"StdDevIniKalman.Acc.ScaleFactor", &_S_inertialStates::m_accelerometerScaleFactor, 3,
     "accelerometer scale factors"},
    {"StdMin.AccSF", &_S_inertialStates::m_accelerometerScaleFactor, 3, "accelerometer scale factors"},
};

// The switch of the water current.
constexpr int c_waterCurrentSwitch = 6;

} // namespace

void F_switchOnInertialStatesOf(const std::map<std::string, double>& advancedParameters, bool maritime,
                                VORNA_ExtendedInitStructure& extended)
{
    bool any = false;
    for (const _S_stateParameter& entry : s_stateParameters)
        if (advancedParameters.count(entry.m_name) != 0)
        {
            // Only the presence of the name counts: a figure of 0 also switches its group on.
            // "StdMin.FogBias" alone sets switch 0, and at sea also switch 6; other switches keep
            // their values.
            extended.stateGroupSwitches[entry.m_switch] = 1;
            any = true;
        }
    if (any && maritime)
        extended.stateGroupSwitches[c_waterCurrentSwitch] = 1;
}

bool F_isInertialStateParameter(const std::string& parameter)
{
    for (const _S_stateParameter& entry : s_stateParameters)
        if (parameter == entry.m_name)
            return true;
    return false;
}

_S_inertialStates F_inertialStatesOf(const VORNA_ExtendedInitStructure& extended)
{
    const int32_t* switches = extended.stateGroupSwitches;
    // The values are matched by position, so they must follow the order of the members in
    // _S_inertialStates.
    return {switches[0] == 1, switches[1] == 1, switches[2] == 1, switches[3] == 1};
}

std::string F_statesMissingFor(const std::string& parameter, const _S_inertialStates& states)
{
    for (const _S_stateParameter& entry : s_stateParameters)
        if (parameter == entry.m_name)
            return states.*entry.m_state ? std::string() : std::string(entry.m_errors);
    // An unknown name gives the same empty text as one whose state is on.
    return {};
}

} // namespace Application_PelkorIns
