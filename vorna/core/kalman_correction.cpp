/*
 * Takes the error-state estimate x off the navigation solution, the sensor calibrations, the lever
 * arms and the beacon positions. groupStarts maps the estimation flags to places in x, and
 * stateValue reads through that map with zero for a group that is not estimated, so most steps
 * need no case of their own. vorna_applyKalmanCorrections runs the whole sequence and uses the
 * other two public routines for the navigation part and the speed calibration. The corrected
 * position has to exist before the water current is turned.
 */
#include "vorna/core/kalman_correction.h"

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/error_state_conversions.h"
#include "vorna/core/vector3.h"
#include "vorna/geodesy.h"

namespace {

using vorna_earth::kOneMinusEccentricitySquared;
using vorna_earth::kSemiMajorAxis;

// 0-based start of each estimated group, -1 for one that is not estimated.
void groupStarts(const std::uint8_t* flags, int* starts) {
  // Estimated groups are packed behind the base states in group order, so a start depends on the
  // flags of the groups before it. With only groups 0 and 2 set, group 2 begins right after group
  // 0 and group 1 gets −1. The flags must be those x was laid out with, or values are read from
  // the wrong group.
  int next = kBaseStateCount;
  for (int g = 0; g < kStateGroupCount; ++g) {
    if (flags[g] != 0) {
      starts[g] = next;
      next += kStateGroupSizes[g];
    } else {
      starts[g] = -1;
    }
  }
}

double stateValue(const double* x, const int* starts, int group, int offset) {
  return starts[group] >= 0 ? x[starts[group] + offset] : 0.0;
}

// The estimated error rotation is removed by multiplying its inverse on the right, which for a
// unit quaternion is the conjugate.
void multiplyConjugate(const double* q, const double* d, double* out) {
  double conj[4];
  vorna_quatConjugate(d, conj);
  vorna_quatMultiply(q, conj, out);
}

void calibrate(double& scale, double* quat, double ds, const double* dq) {
  // 1 + scale is the factor being corrected, and it is multiplied by 1 − ds: scale = 0.02 and ds =
  // 0.01 give 0.02 − 0.0102 = 0.0098, and 1.02·0.99 = 1.0098.
  scale -= (scale + 1.0) * ds;
  double out[4];
  multiplyConjugate(quat, dq, out);
  vorna_copy4(out, quat);
}

}  // namespace

// Corrects the tables in place, so a second call with the same x applies the correction again.
// Only the sensors chosen by slot and index change; the others keep their values.
void vorna_correctSpeedCalibration(const double* x, const std::uint8_t* groups, std::int32_t calibratedSlot,
                                   std::int32_t calibratedIndex, bool speedSensor, bool odometer,
                                   const SpeedCalibrationTables& tables) {
  int g[kStateGroupCount];
  groupStarts(groups, g);
  if (speedSensor) {
    const double ds = stateValue(x, g, StateGroup::speedSensorScaleFactor, 0);
    // The first component stays zero because only two misalignment angles are estimated.
    const double speedRotation[3] = {0.0, stateValue(x, g, StateGroup::speedSensorMisalignment, 0),
                                     stateValue(x, g, StateGroup::speedSensorMisalignment, 1)};
    double dqSpeed[4];
    vorna_rotationVectorToQuat(speedRotation, dqSpeed);
    const int first = calibratedIndex - 1;
    // calibratedIndex counts from 1. Slot 14 corrects three consecutive sensors, so index 2 covers
    // entries 1, 2 and 3; slot 29 corrects one and other slots none. Entries outside the table are
    // skipped in the loop.
    const int count = calibratedSlot == 14 ? 3 : calibratedSlot == 29 ? 1 : 0;
    for (int k = first; k < first + count; ++k) {
      if (k >= 0 && k < kSpeedSensorCount)
        calibrate(tables.speedScaleFactor[k], tables.speedMisalignment[k], ds, dqSpeed);
    }
  }
  if (odometer) {
    const double rotation[3] = {0.0, stateValue(x, g, StateGroup::displacementSensorMisalignment, 0),
                                stateValue(x, g, StateGroup::displacementSensorMisalignment, 1)};
    double dq[4];
    vorna_rotationVectorToQuat(rotation, dq);
    calibrate(*tables.odometerScaleFactor, tables.odometerMisalignment,
              stateValue(x, g, StateGroup::displacementSensorScaleFactor, 0), dq);
  }
}

void vorna_applyNavigationCorrections(const double* attitudeQuat, const double* x, const double* velocity,
                                      const double* positionQuat, double altitude, std::int32_t errorModel,
                                      double* correctedAttitude, double* correctedPosition,
                                      double& correctedAltitude, double* correctedVelocity) {
  double dqPos[4], dqAtt[4];
  vorna_baseStatesToErrorQuats(x, errorModel, dqPos, dqAtt);
  multiplyConjugate(attitudeQuat, dqAtt, correctedAttitude);
  multiplyConjugate(positionQuat, dqPos, correctedPosition);
  // The states are errors of the solution, estimate minus truth, hence the subtraction: altitude
  // 100 with an error state of 2 becomes 98. x[3] is the altitude error and x[4] to x[6] the
  // velocity errors.
  correctedAltitude = altitude - x[3];
  for (int i = 0; i < 3; ++i) correctedVelocity[i] = velocity[i] - x[4 + i];
}

void vorna_applyKalmanCorrections(const double* attitudeQuat, const double* x, const double* velocity,
                                  const double* positionQuat, double altitude, const CorrectionInputs& in,
                                  LblBeaconTable& beacons, CorrectedSolution& out) {
  int g[kStateGroupCount];
  groupStarts(in.stateGroupEstimated, g);

  // 1-2. Navigation solution.
  vorna_applyNavigationCorrections(attitudeQuat, x, velocity, positionQuat, altitude, in.errorModel,
                                   out.attitudeQuat, out.positionQuat, out.altitude, out.velocity);

  // 3. IMU error terms.
  for (int i = 0; i < 9; ++i) out.gyroScaleMatrix[i] = out.accelerometerScaleMatrix[i] = 0.0;
  for (int i = 0; i < 3; ++i) {
    // The IMU terms are set from the states alone, not added to earlier values, so a group that is
    // not estimated leaves zero. The divisors undo the scaling of the states: a scale-factor state
    // of 50 becomes 0.00005. Step 4 * i picks the diagonal elements 0, 4 and 8.
    out.gyroBias[i] = stateValue(x, g, StateGroup::gyroBias, i) / 20626480.624709636;
    out.gyroScaleMatrix[4 * i] = stateValue(x, g, StateGroup::gyroScaleFactor, i) / 1e6;
    out.accelerometerBias[i] = stateValue(x, g, StateGroup::accBias, i) / 1e5;
    out.accelerometerScaleMatrix[4 * i] = stateValue(x, g, StateGroup::accScaleFactor, i) / 1e6;
  }
  if (g[StateGroup::gyroMisalignment] >= 0) {
    // The two misalignment states fill elements 6 and 7; the remaining off-diagonal elements keep
    // the zeros set above.
    out.gyroScaleMatrix[6] = x[g[StateGroup::gyroMisalignment]] / 1e6;
    out.gyroScaleMatrix[7] = x[g[StateGroup::gyroMisalignment] + 1] / 1e6;
  }

  // 4-5. Speed-sensor and odometer calibrations.
  for (int k = 0; k < kSpeedSensorCount; ++k) {
    // The calibrations are copied first because the correction works in place on the output
    // tables; the inputs stay untouched and uncorrected sensors carry over.
    out.speedScaleFactor[k] = in.speedScaleFactor[k];
    vorna_copy4(in.speedMisalignment[k], out.speedMisalignment[k]);
  }
  out.odometerScaleFactor = in.odometerScaleFactor;
  vorna_copy4(in.odometerMisalignment, out.odometerMisalignment);
  SpeedCalibrationTables tables{out.speedScaleFactor, out.speedMisalignment, &out.odometerScaleFactor,
                                out.odometerMisalignment};
  vorna_correctSpeedCalibration(x, in.stateGroupEstimated, in.calibratedSlot, in.calibratedIndex, true,
                                in.calibratedSlot == 91, tables);

  // 6-7. Lever arms and the copied groups.
  for (int i = 0; i < 3; ++i) {
    // The estimate is taken off the configured base value, not off an earlier result, so repeated
    // calls with the same x do not drift.
    out.leverArm16[i] = in.leverArmBase16[i] - stateValue(x, g, StateGroup::leverArmA, i);
    out.leverArm21[i] = in.speedLeverArm13[i] - stateValue(x, g, StateGroup::speedLeverArm, i);
  }
  for (int i = 0; i < 2; ++i) {
    out.leverArm17[i] =
        in.positionLeverArm1[i] - stateValue(x, g, StateGroup::positionLeverArm1Horizontal, i);
    out.leverArm19[i] =
        in.positionLeverArm3[i] - stateValue(x, g, StateGroup::positionLeverArm2Horizontal, i);
    // These groups have no base value and are passed on as they are in x, or as zero.
    out.group8[i] = stateValue(x, g, StateGroup::gnssCorrelatedNoise, i);
    out.group10[i] = stateValue(x, g, StateGroup::stateGroup10, i);
  }
  out.leverArm18 = in.positionLeverArm1[2] - stateValue(x, g, StateGroup::positionLeverArm1Vertical, 0);
  out.leverArm20 = in.positionLeverArm3[2] - stateValue(x, g, StateGroup::positionLeverArm2Vertical, 0);
  out.group9 = stateValue(x, g, StateGroup::stateGroup9, 0);
  out.group11 = stateValue(x, g, StateGroup::stateGroup11, 0);

  // 8. Water current: the negated current state turned from the computation frame to north/west.
  const double c = vorna_azimuthOffset(out.positionQuat);
  // Half-angle quaternion about the vertical; the minus sign turns by −c. The azimuth offset comes
  // from the corrected position, so step 2 has to precede this one.
  const double turn[4] = {std::cos(c / 2.0), 0.0, 0.0, -std::sin(c / 2.0)};
  const double current[3] = {-stateValue(x, g, StateGroup::waterCurrent, 0),
                             -stateValue(x, g, StateGroup::waterCurrent, 1), 0.0};
  double geographic[3];
  vorna_quatRotateVectorDcm(turn, current, geographic);
  out.waterCurrent[0] = geographic[0];
  out.waterCurrent[1] = geographic[1];

  // 9. LBL beacons.
  // The 30 beacon states never fit the 26 of the store beside the base states; the bound keeps the reads
  // inside the vector whatever the flags say.
  const int b = g[StateGroup::lblBeaconOffsets];
  if (in.beaconEstimation && b >= 0 && b + 3 * kLblBeaconCount <= kMaxStateCount) {
    for (int j = 0; j < kLblBeaconCount; ++j) {
      if (beacons.inUse[j] == 0) continue;
      // Offsets come off the fixed reference position, so the result depends on x and not on a
      // previous correction.
      const double* ref = beacons.reference[j];
      const double sinLat = std::sin(ref[0]);
      // s = e²·sin²L enters first-order series of the two radii of curvature, which turn the
      // horizontal offsets from lengths into angles. The second also needs the cosine of the
      // latitude, as meridians converge towards the poles.
      const double s = vorna_earth::kEccentricitySquared * sinLat * sinLat;
      beacons.position[j][0] =
          ref[0] - x[b + j] / ((1.5 * s + kOneMinusEccentricitySquared) * kSemiMajorAxis);
      beacons.position[j][1] = ref[1] - x[b + 10 + j] / ((0.5 * s + 1.0) * kSemiMajorAxis * std::cos(ref[0]));
      beacons.position[j][2] = ref[2] - x[b + 20 + j];
    }
  }
}
