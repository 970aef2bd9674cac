// The exports of the extended navigation and extended heave outputs.
#include <cstring>

#include "vorna/extended_heave.h"
#include "vorna/extended_navigation.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

const double kNoLeverArm[3] = {0.0, 0.0, 0.0};
const double kNoMisalignment[3] = {0.0, 0.0, 0.0};

// With a zero lever arm the α × L and ω × (ω × L) terms vanish, so the output point coincides with
// the IMU point.
const double* orZero(const double* v) { return v != nullptr ? v : kNoLeverArm; }
const double* orNone(const double* m) { return m != nullptr ? m : kNoMisalignment; }

// Only the value 1 switches an option on; any other nonzero value counts as off.
bool optionOn(const VornaState& s, int option) { return s.configuration.computationalOptions[option] == 1; }

}  // namespace

extern "C" {

// Option 4 governs only the tilt at out[50], which reads 0 when it is off; the other 51 values are
// written either way. userNavData is read only for that tilt, while rawNavStates is needed on
// every call.
VORNA_API VORNA_Status VORNA_GetUserExtendedNavData(const double* leverArm, const double* misalignment,
                                                    const double* rawNavStates, const double* userNavData,
                                                    double* out) {
  const VornaState& s = vorna_state();
  vorna_userExtendedNavData(vorna_publishedOutputs(s.core.correctedNavigation), orZero(leverArm),
                            orNone(misalignment), rawNavStates, userNavData, optionOn(s, 4), out);
  return VORNA_STATUS_OK;
}

// Option 5 gates only the tilt deviation at out[19]. The filter's heading variance is passed
// beside rawCovStates because it replaces the vertical diagonal element of the attitude block
// there. The unnamed pointer is ignored.
VORNA_API VORNA_Status VORNA_GetUserExtendedNavDataStdDev(const double* leverArm, const double* misalignment,
                                                          const double* rawNavStates,
                                                          const double* rawCovStates,
                                                          const double* userNavData, const void*,
                                                          double* out) {
  const VornaState& s = vorna_state();
  vorna_userExtendedNavDataStdDev(vorna_publishedOutputs(s.core.correctedNavigation),
                                  s.core.kalmanCycle.outputs, s.core.kalman.headingVariance, orZero(leverArm),
                                  orNone(misalignment), rawNavStates, rawCovStates, userNavData,
                                  optionOn(s, 5), out);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetExtendedHeaveData(const double* leverArm, const double* userNavData,
                                                  double* out) {
  const VornaState& s = vorna_state();
  // When off, the caller gets six zeros with an OK status, so the status does not tell a disabled
  // output from a vehicle at rest; userNavData is not read in that case.
  if (!optionOn(s, 0)) {
    std::memset(out, 0, sizeof(double) * kExtendedHeaveCount);
    return VORNA_STATUS_OK;
  }
  vorna_extendedHeaveData(vorna_heaveMotion(vorna_publishedOutputs(s.core.correctedNavigation)),
                          orZero(leverArm), userNavData[7], userNavData[8], userNavData[9], out);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetExtendedHeaveDataStdDev(const double* leverArm, const double* misalignment,
                                                        const double* userNavData, double* out) {
  const VornaState& s = vorna_state();
  // This option is separate from the one for the values, so deviations can be delivered while the
  // values read zero.
  if (!optionOn(s, 1)) {
    std::memset(out, 0, sizeof(double) * kExtendedHeaveCount);
    return VORNA_STATUS_OK;
  }
  const SampleOutputs& sample = vorna_publishedOutputs(s.core.correctedNavigation);
  vorna_extendedHeaveDataStdDev(vorna_heaveMotion(sample), s.core.kalmanCycle.outputs,
                                sample.geographicAttitudeQuat, orZero(leverArm), orNone(misalignment),
                                userNavData[7], out);
  return VORNA_STATUS_OK;
}

}  // extern "C"
