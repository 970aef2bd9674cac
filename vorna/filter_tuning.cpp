/*
 * Resets the tuning record; clearing must come first, or it would wipe the start values written
 * after it.
 */
#include "vorna/filter_tuning.h"

#include "vorna/core/record_helpers.h"

void vorna_initFilterTuning(FilterTuning& tuning) {
  vorna_clearRecord(tuning);
  tuning.gnssCorrelatedNoiseTime = 1000.0;
  tuning.relativeSpeedZuptSdAlignment = 0.1;
  for (double& size : tuning.inertialGroupSizes) size = 3.0;
  tuning.propagationNoiseFactor = 1.0;
  tuning.shockScale = 0.01;
}
