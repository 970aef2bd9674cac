// GNSS feedback outputs: the inertial solution at a GNSS antenna in earth-centred earth-fixed
// coordinates (position, velocity, displacement since the previous output) with its covariances, and
// their alignment on the GNSS epochs.
#ifndef VORNA_SIGIL_OUTPUTS_H
#define VORNA_SIGIL_OUTPUTS_H

#include <cstdint>

#include "vorna/vorna.h"

struct VornaState;

// The antenna's position, velocity and step displacement of this sample (ECEF).
struct SigilSample {
  double position[3];
  double velocity[3];
  double displacement[3];
};

// Position part: the antenna of lever arm leverArm (body frame); updates the previous-velocity memory.
SigilSample vorna_sigilSample(VornaState& state, const double* leverArm, const double* rawNavigation,
                              const double* preparedUserData, double period);

// Covariance part: the 18 outputs, with a the time since the previous covariance epoch and period the
// covariance period; updates the stored displacement covariance.
void vorna_sigilCovariance(VornaState& state, const double* rawNavigation, const double* rawCovariance,
                           double a, double period, double* groups);

// Status word of the position record for the GNSS sensor whose slot is slot.
std::int32_t vorna_sigilStatus(VornaState& state, int slot, const VORNA_PrepareSigilData& prepared);

#endif  // VORNA_SIGIL_OUTPUTS_H
