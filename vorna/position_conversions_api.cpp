// Conversions between small position differences and distances. The east scale is the cosine of the
// latitude of the library's current position: the difference alone says nothing about where it lies.
#include <cmath>

#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

constexpr double kRadius = 6378137.0;

double currentLatitude() { return vorna_publishedOutputs(vorna_state().core.correctedNavigation).latitude; }

}  // namespace

extern "C" {

VORNA_API VORNA_Status VORNA_ComputePostionRadToMeters(double deltaLatitude, double deltaLongitude,
                                                       double* north, double* east) {
  if (north == nullptr || east == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  *north = deltaLatitude * kRadius;
  *east = std::cos(currentLatitude()) * deltaLongitude * kRadius;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_ComputePostionMetersToRad(double north, double east, double* deltaLatitude,
                                                       double* deltaLongitude) {
  if (deltaLatitude == nullptr || deltaLongitude == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const double c = std::cos(currentLatitude());
  // Within 1e-12 rad of a pole a metre east is no finite longitude difference.
  if (!(std::fabs(c) > 1e-12)) return VORNA_STATUS_ERROR;
  *deltaLatitude = north / kRadius;
  *deltaLongitude = east / (kRadius * c);
  return VORNA_STATUS_OK;
}

}  // extern "C"
