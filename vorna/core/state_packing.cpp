#include "vorna/core/state_packing.h"

#include <cmath>
#include <cstring>

#include "vorna/attitude.h"
#include "vorna/core/small_kernels.h"
#include "vorna/geodesy.h"

namespace {

const double kIdentityQuat[4] = {1.0, 0.0, 0.0, 0.0};

void copyQuat(const double* from, double* to) { std::memcpy(to, from, 4 * sizeof(double)); }

// Rotation vector of a quaternion, by the angle form of the filter: 2·phi·q_i / sin(phi).
void quatToRotationVector(const double* q, double* r) {
  const double vectorNorm = std::sqrt(q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  const double phi = vorna_atan2Safe(vectorNorm, q[0]);
  if (phi > 0.0) {
    const double f = 2.0 * phi / std::sin(phi);
    r[0] = f * q[1];
    r[1] = f * q[2];
    r[2] = f * q[3];
  } else {
    r[0] = r[1] = r[2] = 0.0;
  }
}

// Quaternion of the rotation vector (0, a, b).
void misalignmentQuat(double a, double b, double* q) {
  const double phi[3] = {0.0, a, b};
  vorna_rotationVectorToQuat(phi, q);
}

void thirdRowToAttitudeQuat(const double* y, double* q) {
  const double d = std::sqrt(1.0 - (y[0] * y[0] + y[1] * y[1]));
  const double h = 0.5 * (d + 1.0);
  const double q0 = std::sqrt(0.5 * (std::sqrt(vorna_powSafe(h, 2.0) - vorna_powSafe(y[2], 2.0)) + h));
  const double q3 = 0.5 * y[2] / q0;
  const double k = 0.5 / (q0 * q0 + q3 * q3);
  q[0] = q0;
  q[1] = k * (q3 * y[1] - q0 * y[0]);
  q[2] = k * (y[1] * q0 + y[0] * q3);
  q[3] = q3;
}

}  // namespace

void vorna_errorVectorToQuat(double u, double v, double azimuth, double* q) {
  const double d = std::sqrt(1.0 - (u * u + v * v));
  const double f = std::sqrt(0.5 * (1.0 + d));
  const double qt[4] = {f, -v / (2.0 * f), u / (2.0 * f), 0.0};
  const double halfKappa = 0.5 * std::atan(-u * v / ((1.0 + d) - u * u));
  const double kappa[4] = {std::cos(halfKappa), 0.0, 0.0, -std::sin(halfKappa)};
  double r[4];
  vorna_quatMultiplyVerticalRotation(qt, kappa, r);
  const double alpha[4] = {std::cos(azimuth / 2.0), 0.0, 0.0, std::sin(azimuth / 2.0)};
  vorna_quatMultiplyVerticalRotation(r, alpha, q);
}

StateUnitDivisors vorna_standardStateUnitDivisors() {
  using namespace vorna_state_units;
  return {kPosition,        kAzimuth, kAttitude,       kGyroBias,
          kGyroScaleFactor, kAccBias, kAccScaleFactor, kGyroMisalignment};
}

void vorna_unpackStateColumn(const std::uint8_t* estimatedGroups, std::int32_t positionForm,
                             const double* column, const StateUnitDivisors& divisors, StateQuantities& out) {
  const double* x = column - 1;  // 1-based state indices below
  std::memset(&out, 0, sizeof(out));

  if (positionForm == kPositionFormTiltAzimuth) {
    vorna_errorVectorToQuat(x[1] / divisors.position, x[2] / divisors.position, x[3] / divisors.azimuth,
                            out.positionQuat);
  } else {
    const double phi[3] = {x[1] / divisors.position, x[2] / divisors.position, x[3] / divisors.azimuth};
    vorna_rotationVectorToQuat(phi, out.positionQuat);
  }
  const double att[3] = {x[8] / divisors.attitude, x[9] / divisors.attitude, x[10] / divisors.attitude};
  if (positionForm == kPositionFormThirdRow) {
    thirdRowToAttitudeQuat(att, out.attitudeQuat);
  } else {
    vorna_rotationVectorToQuat(att, out.attitudeQuat);
  }
  out.altitude = x[4];
  out.velocity[0] = x[5];
  out.velocity[1] = x[6];
  out.velocity[2] = x[7];

  std::uint16_t s[kStateGroupCount];
  vorna_stateGroupStarts(estimatedGroups, s);
  auto on = [&](int g) { return estimatedGroups[g] != 0; };
  if (on(gyroBias)) {
    for (int k = 0; k < 3; ++k) out.gyroBias[k] = x[s[gyroBias] + k] / divisors.gyroBias;
  }
  if (on(gyroScaleFactor)) {
    for (int k = 0; k < 3; ++k) out.gyroMatrix[4 * k] = x[s[gyroScaleFactor] + k] / divisors.gyroScaleFactor;
  }
  if (on(gyroMisalignment)) {
    out.gyroMatrix[6] = x[s[gyroMisalignment]] / divisors.gyroMisalignment;
    out.gyroMatrix[7] = x[s[gyroMisalignment] + 1] / divisors.gyroMisalignment;
  }
  if (on(accBias)) {
    for (int k = 0; k < 3; ++k) out.accBias[k] = x[s[accBias] + k] / divisors.accBias;
  }
  if (on(accScaleFactor)) {
    for (int k = 0; k < 3; ++k) out.accMatrix[4 * k] = x[s[accScaleFactor] + k] / divisors.accScaleFactor;
  }
  if (on(speedSensorScaleFactor)) out.speedSensorScaleFactor = x[s[speedSensorScaleFactor]];
  if (on(speedSensorMisalignment)) {
    misalignmentQuat(x[s[speedSensorMisalignment]], x[s[speedSensorMisalignment] + 1],
                     out.speedSensorMisalignmentQuat);
  } else {
    copyQuat(kIdentityQuat, out.speedSensorMisalignmentQuat);
  }
  if (on(waterCurrent)) {
    out.waterCurrent[0] = x[s[waterCurrent]];
    out.waterCurrent[1] = x[s[waterCurrent] + 1];
  }
  if (on(lblBeaconOffsets)) {
    for (int k = 0; k < 10; ++k) {
      out.lblBeaconOffsetsA[k] = x[s[lblBeaconOffsets] + k];
      out.lblBeaconOffsetsB[k] = x[s[lblBeaconOffsets] + 10 + k];
      out.lblBeaconOffsetsC[k] = x[s[lblBeaconOffsets] + 20 + k];
    }
  }
  if (on(gnssCorrelatedNoise)) {
    out.gnssCorrelatedNoise[0] = x[s[gnssCorrelatedNoise]];
    out.gnssCorrelatedNoise[1] = x[s[gnssCorrelatedNoise] + 1];
  }
  if (on(stateGroup9)) out.stateGroup9 = x[s[stateGroup9]];
  if (on(stateGroup10)) {
    out.stateGroup10[0] = x[s[stateGroup10]];
    out.stateGroup10[1] = x[s[stateGroup10] + 1];
  }
  if (on(stateGroup11)) out.stateGroup11 = x[s[stateGroup11]];
  if (on(stateGroup12)) out.stateGroup12 = x[s[stateGroup12]];
  if (on(stateGroup13)) out.stateGroup13 = x[s[stateGroup13]];
  if (on(displacementSensorScaleFactor))
    out.displacementSensorScaleFactor = x[s[displacementSensorScaleFactor]];
  if (on(displacementSensorMisalignment)) {
    misalignmentQuat(x[s[displacementSensorMisalignment]], x[s[displacementSensorMisalignment] + 1],
                     out.displacementSensorMisalignmentQuat);
  } else {
    copyQuat(kIdentityQuat, out.displacementSensorMisalignmentQuat);
  }
  if (on(leverArmA)) {
    for (int k = 0; k < 3; ++k) out.leverArmA[k] = x[s[leverArmA] + k];
  }
  if (on(positionLeverArm1Horizontal)) {
    out.positionLeverArm1Horizontal[0] = x[s[positionLeverArm1Horizontal]];
    out.positionLeverArm1Horizontal[1] = x[s[positionLeverArm1Horizontal] + 1];
  }
  if (on(positionLeverArm1Vertical)) out.positionLeverArm1Vertical = x[s[positionLeverArm1Vertical]];
  if (on(positionLeverArm2Horizontal)) {
    out.positionLeverArm2Horizontal[0] = x[s[positionLeverArm2Horizontal]];
    out.positionLeverArm2Horizontal[1] = x[s[positionLeverArm2Horizontal] + 1];
  }
  if (on(positionLeverArm2Vertical)) out.positionLeverArm2Vertical = x[s[positionLeverArm2Vertical]];
  if (on(speedLeverArm)) {
    for (int k = 0; k < 3; ++k) out.speedLeverArm[k] = x[s[speedLeverArm] + k];
  }
}

std::uint16_t vorna_packStateColumn(const StateQuantities& in, const std::uint8_t* estimatedGroups,
                                    std::int32_t positionForm, double* column) {
  using namespace vorna_state_units;
  double* y = column - 1;  // 1-based state indices below
  std::uint16_t s[kStateGroupCount];
  vorna_stateGroupStarts(estimatedGroups, s);
  std::uint32_t length = kBaseStateCount;
  for (int g = 0; g < kStateGroupCount; ++g) {
    if (estimatedGroups[g] == 1) length += kStateGroupSizes[g];
  }
  auto on = [&](int g) { return estimatedGroups[g] != 0; };

  if (on(gyroBias)) {
    for (int k = 0; k < 3; ++k) y[s[gyroBias] + k] = in.gyroBias[k] * kGyroBias;
  }
  if (on(accBias)) {
    for (int k = 0; k < 3; ++k) y[s[accBias] + k] = in.accBias[k] * kAccBias;
  }
  if (on(gyroScaleFactor)) {
    for (int k = 0; k < 3; ++k) y[s[gyroScaleFactor] + k] = in.gyroMatrix[4 * k] * kGyroScaleFactor;
  }
  if (on(gyroMisalignment)) {
    y[s[gyroMisalignment]] = in.gyroMatrix[6] * kGyroMisalignment;
    y[s[gyroMisalignment] + 1] = in.gyroMatrix[7] * kGyroMisalignment;
  }
  if (on(accScaleFactor)) {
    for (int k = 0; k < 3; ++k) y[s[accScaleFactor] + k] = in.accMatrix[4 * k] * kAccScaleFactor;
  }
  if (on(speedSensorScaleFactor)) y[s[speedSensorScaleFactor]] = in.speedSensorScaleFactor;
  if (on(stateGroup9)) y[s[stateGroup9]] = in.stateGroup9;
  if (on(stateGroup12)) y[s[stateGroup12]] = in.stateGroup12;
  if (on(stateGroup13)) y[s[stateGroup13]] = in.stateGroup13;
  if (on(displacementSensorScaleFactor))
    y[s[displacementSensorScaleFactor]] = in.displacementSensorScaleFactor;
  if (on(positionLeverArm1Vertical)) y[s[positionLeverArm1Vertical]] = in.positionLeverArm1Vertical;
  if (on(positionLeverArm2Vertical)) y[s[positionLeverArm2Vertical]] = in.positionLeverArm2Vertical;
  if (on(stateGroup10)) {
    y[s[stateGroup10]] = in.stateGroup10[0] * 1.0;
    y[s[stateGroup10] + 1] = in.stateGroup10[1] * 1.0;
  }
  if (on(stateGroup11)) y[s[stateGroup11]] = in.stateGroup11 * 1.0;
  auto copyVector = [&](int g, const double* v, int count) {
    if (on(g)) {
      for (int k = 0; k < count; ++k) y[s[g] + k] = v[k];
    }
  };
  copyVector(waterCurrent, in.waterCurrent, 2);
  copyVector(gnssCorrelatedNoise, in.gnssCorrelatedNoise, 2);
  copyVector(leverArmA, in.leverArmA, 3);
  copyVector(positionLeverArm1Horizontal, in.positionLeverArm1Horizontal, 2);
  copyVector(positionLeverArm2Horizontal, in.positionLeverArm2Horizontal, 2);
  copyVector(speedLeverArm, in.speedLeverArm, 3);
  if (on(lblBeaconOffsets)) {
    for (int k = 0; k < 10; ++k) {
      y[s[lblBeaconOffsets] + k] = in.lblBeaconOffsetsA[k];
      y[s[lblBeaconOffsets] + 10 + k] = in.lblBeaconOffsetsB[k];
      y[s[lblBeaconOffsets] + 20 + k] = in.lblBeaconOffsetsC[k];
    }
  }
  double r[3];
  if (on(speedSensorMisalignment)) {
    quatToRotationVector(in.speedSensorMisalignmentQuat, r);
    y[s[speedSensorMisalignment]] = r[1];
    y[s[speedSensorMisalignment] + 1] = r[2];
  }
  if (on(displacementSensorMisalignment)) {
    quatToRotationVector(in.displacementSensorMisalignmentQuat, r);
    y[s[displacementSensorMisalignment]] = r[1];
    y[s[displacementSensorMisalignment] + 1] = r[2];
  }

  const double* q = in.positionQuat;
  if (positionForm == kPositionFormTiltAzimuth) {
    double z[3];
    vorna_quatUpInBody(q, z);
    y[1] = -kPosition * z[0];
    y[2] = -kPosition * z[1];
    y[3] = kAzimuth * vorna_atan2Safe(2.0 * (q[2] * q[1] + q[0] * q[3]),
                                      q[1] * q[1] + q[0] * q[0] - q[2] * q[2] - q[3] * q[3]);
  } else {
    quatToRotationVector(q, r);
    y[1] = kPosition * r[0];
    y[2] = kPosition * r[1];
    y[3] = kAzimuth * r[2];
  }
  y[4] = in.altitude;
  y[5] = in.velocity[0];
  y[6] = in.velocity[1];
  y[7] = in.velocity[2];
  const double* a = in.attitudeQuat;
  if (positionForm == kPositionFormThirdRow) {
    y[8] = kAttitude * 2.0 * (a[3] * a[2] - a[1] * a[0]);
    y[9] = kAttitude * 2.0 * (a[3] * a[1] + a[2] * a[0]);
    y[10] = kAttitude * 2.0 * a[0] * a[3];
  } else {
    quatToRotationVector(a, r);
    y[8] = kAttitude * r[0];
    y[9] = kAttitude * r[1];
    y[10] = kAttitude * r[2];
  }
  return static_cast<std::uint16_t>(length > 65535U ? 65535U : length);
}

void vorna_unpackSigmaPoints(const SigmaUnpackInputs& in, SigmaPointQuantities& out) {
  std::int32_t noiseSize = 0;
  for (int b = 0; b < kConsiderGroupCount; ++b) {
    if (in.noiseBlocks[b] != 0) noiseSize += kConsiderGroupSizes[b];
  }
  const std::int32_t readColumns = in.singleColumn ? (in.size.columns > 0 ? 1 : 0) : in.size.columns;
  std::int32_t m = in.singleColumn ? 1 : in.size.columns + 2 * noiseSize;
  // The store bounds what the layout allows; a larger request is cut rather than written past it.
  if (m > kMaxUnpackedColumns) m = kMaxUnpackedColumns;
  const std::int32_t columns = readColumns < m ? readColumns : m;
  out.columnCount = m;

  const StateUnitDivisors divisors = vorna_standardStateUnitDivisors();
  for (std::int32_t j = 0; j < columns; ++j) {
    vorna_unpackStateColumn(in.estimatedGroups, in.positionForm, in.sigmaPoints + j * in.columnStride,
                            divisors, out.columns[j]);
  }

  if (in.consideredGroups[gyroMisalignment] != 0 && in.gyroMisalignmentSubstitutes != nullptr) {
    std::uint32_t p = 0;
    for (int b = 0; b < gyroMisalignment; ++b) {
      if (in.consideredGroups[b] != 0) p += kStateGroupSizes[b];
    }
    const std::uint32_t sum = p + in.stateCount;
    const std::uint32_t k0 = sum >= 32768U ? 65535U : (2U * sum + 1U > 65535U ? 65535U : 2U * sum + 1U);
    for (std::uint32_t i = 1; i <= 4; ++i) {
      const std::uint32_t column = k0 + i - 1;  // 0-based
      if (column < static_cast<std::uint32_t>(columns)) {
        out.columns[column].gyroMatrix[6] = in.gyroMisalignmentSubstitutes[i - 1][0];
        out.columns[column].gyroMatrix[7] = in.gyroMisalignmentSubstitutes[i - 1][1];
      }
    }
  }

  if (in.singleColumn || columns < 1) {
    return;
  }
  const std::int32_t first = in.size.columns;
  for (std::int32_t j = first; j < m; ++j) {
    out.columns[j] = out.columns[0];
  }
  std::int32_t next = first;
  if (in.noiseBlocks[0] != 0 && in.gyroBiasPerturbations != nullptr) {
    for (int k = 0; k < 6 && next + k < m; ++k) {
      for (int i = 0; i < 3; ++i) out.columns[next + k].gyroBias[i] += in.gyroBiasPerturbations[k][i];
    }
  }
  if (in.noiseBlocks[0] != 0) next += 6;
  if (in.noiseBlocks[1] != 0 && in.accBiasPerturbations != nullptr) {
    for (int k = 0; k < 6 && next + k < m; ++k) {
      for (int i = 0; i < 3; ++i) out.columns[next + k].accBias[i] += in.accBiasPerturbations[k][i];
    }
  }
}

void vorna_loadSigmaPointQuantities(const SigmaUnpackInputs& in, SigmaPointQuantities& stored) {
  // Unpacking straight into the stage's record gives the same arrays as a work copy would.
  vorna_unpackSigmaPoints(in, stored);
}
