// DensityProfile: the water-density profile loaded by the caller for the depth conversion (heap part of
// the state, created by the first load, freed by VORNA_Terminate). Pressures are kept in dbar.
#ifndef VORNA_DENSITY_PROFILE_H
#define VORNA_DENSITY_PROFILE_H

#include <cstdint>

#include "vorna/vorna.h"

inline constexpr int kDensityProfileCapacity = 1000;

struct DensityProfile {
  double time;  // s
  std::int32_t levelCount;
  double salinity[kDensityProfileCapacity];
  double temperature[kDensityProfileCapacity];  // deg C
  double pressure[kDensityProfileCapacity];     // dbar
};

// Copies `count` levels of (salinity, temperature, pressure in Pa) into the profile, resampled linearly to
// kDensityProfileCapacity levels when there are more. count must be at least 1.
void vorna_fillDensityProfile(std::int64_t count, const double* levels, DensityProfile& profile);

#endif  // VORNA_DENSITY_PROFILE_H
