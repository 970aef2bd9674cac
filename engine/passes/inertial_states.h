#pragma once

#include "vorna/vorna.h"

#include <string>

namespace Application_PelkorIns
{

// The inertial sensor errors that the filter estimates in a run. The advanced parameters that set
// the initial or the least standard deviation of one of them change nothing while its state group is
// off, and the filter switches these groups on only when the run's configuration asks for them.
struct _S_inertialStates
{
    bool m_gyroBias = false;
    bool m_accelerometerBias = false;
    bool m_gyroScaleFactor = false;
    bool m_accelerometerScaleFactor = false;
};

// The states that the extended init record given to the filter switches on (a switch of 1).
_S_inertialStates F_inertialStatesOf(const VORNA_ExtendedInitStructure& extended);

// The errors ("gyro biases", ...) that the advanced parameter is about when the run does not
// estimate them; empty when the parameter acts in the run (also when it is about something else).
std::string F_statesMissingFor(const std::string& parameter, const _S_inertialStates& states);

} // namespace Application_PelkorIns
