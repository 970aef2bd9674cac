// The stateless geodesy exports.
#include "vorna/geodesy.h"
#include "vorna/vorna.h"

extern "C" {

VORNA_API VORNA_Status VORNA_LLAToECEF(double latitude, double longitude, double height, double* x, double* y,
                                       double* z) {
  // All outputs are checked before the first is written, so a rejected call leaves the caller's
  // values as they were.
  if (x == nullptr || y == nullptr || z == nullptr) {
    return VORNA_STATUS_BAD_PARAMETER;
  }
  vorna_geodeticToEcef(x, y, z, latitude, longitude, height);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_ECEFToLLA(double x, double y, double z, double* latitude, double* longitude,
                                       double* height) {
  if (latitude == nullptr || longitude == nullptr || height == nullptr) {
    return VORNA_STATUS_BAD_PARAMETER;
  }
  // Angles come back in radians; the forward export takes radians too, with (b/a)² as its default
  // polar factor.
  vorna_ecefToGeodetic(latitude, longitude, height, x, y, z);
  return VORNA_STATUS_OK;
}

}  // extern "C"
