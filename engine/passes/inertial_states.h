#pragma once

#include "vorna/vorna.h"

#include <map>
#include <string>

namespace Application_PelkorIns
{

// The inertial sensor errors that the filter estimates in a run. The advanced parameters that set
// the initial or the least standard deviation of one of them change nothing while its state group is
// off, and the filter switches these groups on only when the run's configuration asks for them: the
// engine asks for those whose figures the job gives.
struct _S_inertialStates
{
    bool m_gyroBias = false;
    bool m_accelerometerBias = false;
    bool m_gyroScaleFactor = false;
    bool m_accelerometerScaleFactor = false;
};

// Switches on in the extended init record the state groups of the errors that the job's advanced
// parameters give figures of (an IMU model with a gyro bias estimates gyro biases). A record that then
// switches any group on also switches on the water current, which the filter estimates by default at
// sea (maritime) only while no switch is on.
void F_switchOnInertialStatesOf(const std::map<std::string, double>& advancedParameters, bool maritime,
                                VORNA_ExtendedInitStructure& extended);

// Whether the advanced parameter gives the initial or the least standard deviation of an IMU error's
// states (the initialisation builds the filter's first sigma points from them).
bool F_isInertialStateParameter(const std::string& parameter);

// The states that the extended init record given to the filter switches on (a switch of 1).
_S_inertialStates F_inertialStatesOf(const VORNA_ExtendedInitStructure& extended);

// The errors ("gyro biases", ...) that the advanced parameter is about when the run does not
// estimate them; empty when the parameter acts in the run (also when it is about something else).
std::string F_statesMissingFor(const std::string& parameter, const _S_inertialStates& states);

} // namespace Application_PelkorIns
