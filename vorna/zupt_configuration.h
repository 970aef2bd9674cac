// ZuptConfiguration: the five ZUPT kinds "zupt", "trzu", "rozu", "pozu", "rszu" (slots 52, 53, 54, 55,
// 57) and the two noise variances that they share. The kind records are reset by the whole-state
// initialisation; the shared variances are kept from run to run.
#ifndef VORNA_ZUPT_CONFIGURATION_H
#define VORNA_ZUPT_CONFIGURATION_H

#include <cstdint>

#include "vorna/library_constants.h"

struct ZuptKindConfiguration {
  std::int32_t mode;  // 0, 1, 2
  double noiseSd[3];  // three equal values
  std::uint8_t velocityNoiseFlag;
  std::uint8_t positionNoiseFlag;
};

struct ZuptConfiguration {
  ZuptKindConfiguration kinds[kZuptKindCount];
  std::int16_t kindSlots[6];  // 52 .. 57, set by the whole-state initialisation
  double positionNoiseVariance;
  double velocityNoiseVariance;
};

#endif  // VORNA_ZUPT_CONFIGURATION_H
