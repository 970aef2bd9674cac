// Conversions between small position differences and distances. The east scale is the cosine of the
// latitude of the library's current position: the difference alone says nothing about where it lies.
#include <cmath>

#include "vorna/geodesy.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

using vorna_earth::kSemiMajorAxis;

double currentLatitude() { return vorna_publishedOutputs(vorna_state().core.correctedNavigation).latitude; }

}  // namespace

extern "C" {

VORNA_API VORNA_Status VORNA_ComputePostionRadToMeters(double deltaLatitude, double deltaLongitude,
                                                       double* north, double* east) {
  if (north == nullptr || east == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  *north = deltaLatitude * kSemiMajorAxis;
  *east = std::cos(currentLatitude()) * deltaLongitude * kSemiMajorAxis;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_ComputePostionMetersToRad(double north, double east, double* deltaLatitude,
                                                       double* deltaLongitude) {
  if (deltaLatitude == nullptr || deltaLongitude == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const double c = std::cos(currentLatitude());
  // Within 1e-12 rad of a pole a metre east is no finite longitude difference.
  if (!(std::fabs(c) > 1e-12)) return VORNA_STATUS_ERROR;
  *deltaLatitude = north / kSemiMajorAxis;
  *deltaLongitude = east / (kSemiMajorAxis * c);
  return VORNA_STATUS_OK;
}

}  // extern "C"
