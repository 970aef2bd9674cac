#include "engine/passes/inertial_states.h"

namespace Application_PelkorIns
{

namespace
{

struct _S_stateParameter
{
    const char* m_name;
    bool _S_inertialStates::*m_state;
    const char* m_errors;
};

constexpr _S_stateParameter s_stateParameters[] = {
    {"StdDevIniKalman.Gyro.Bias", &_S_inertialStates::m_gyroBias, "gyro biases"},
    {"StdMin.FogBias", &_S_inertialStates::m_gyroBias, "gyro biases"},
    {"StdDevIniKalman.Acc.Bias", &_S_inertialStates::m_accelerometerBias, "accelerometer biases"},
    {"StdMin.AccBias", &_S_inertialStates::m_accelerometerBias, "accelerometer biases"},
    {"StdDevIniKalman.Gyro.ScaleFactor", &_S_inertialStates::m_gyroScaleFactor, "gyro scale factors"},
    {"StdMin.FogSF", &_S_inertialStates::m_gyroScaleFactor, "gyro scale factors"},
    {"StdDevIniKalman.Acc.ScaleFactor", &_S_inertialStates::m_accelerometerScaleFactor,
     "accelerometer scale factors"},
    {"StdMin.AccSF", &_S_inertialStates::m_accelerometerScaleFactor, "accelerometer scale factors"},
};

} // namespace

_S_inertialStates F_inertialStatesOf(const VORNA_ExtendedInitStructure& extended)
{
    // The switches list gyro bias, accelerometer bias, gyro scale factor, accelerometer scale factor.
    const int32_t* switches = extended.stateGroupSwitches;
    return {switches[0] == 1, switches[1] == 1, switches[2] == 1, switches[3] == 1};
}

std::string F_statesMissingFor(const std::string& parameter, const _S_inertialStates& states)
{
    for (const _S_stateParameter& entry : s_stateParameters)
        if (parameter == entry.m_name)
            return states.*entry.m_state ? std::string() : std::string(entry.m_errors);
    return {};
}

} // namespace Application_PelkorIns
