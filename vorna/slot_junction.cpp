#include "vorna/slot_junction.h"

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/measurement_models.h"
#include "vorna/core/vector3.h"
#include "vorna/merge_error_states.h"

namespace {

constexpr int kS = kNavigationStateSize;

// rv(conj(a) ⊗ b), the product taken with a non-negative scalar part so that either sign of a stored
// quaternion gives the same increment.
void incrementBetween(const double* a, const double* b, double* r) {
  double ca[4], d[4];
  vorna_quatConjugate(a, ca);
  vorna_quatMultiply(ca, b, d);
  if (d[0] < 0.0) {
    for (double& v : d) v = -v;
  }
  vorna_quatToRotationVector(d, r);
}

// The quaternion of the rotation vector times the weight.
void scaledRotation(const double* rotation, double weight, double* out) {
  double scaled[3];
  for (int i = 0; i < 3; ++i) scaled[i] = weight * rotation[i];
  vorna_rotationVectorToQuat(scaled, out);
}

}  // namespace

void vorna_slotJunctionSmoothing(double* out, const double* merged, int n, SlotJunctionMemory& memory,
                                 double positionJumpLimit) {
  if (n <= 0) return;
  const double* first = merged;
  const double* second = n > 1 ? merged + kS : merged;
  const double* last = merged + kS * (n - 1);
  const double* beforeLast = n > 1 ? last - kS : last;

  if (memory.junctionReady == 0) {
    for (int k = 0; k < kS * n; ++k) out[k] = merged[k];
    memory.junctionReady = 1;
  } else {
    double dp[3], da[3], jumpP[3], jumpA[3], jumpV[3];
    incrementBetween(second, first, dp);
    incrementBetween(second + 8, first + 8, da);
    incrementBetween(first, memory.positionQuat, jumpP);
    incrementBetween(first + 8, memory.attitudeQuat, jumpA);
    for (int i = 0; i < 3; ++i) {
      jumpP[i] -= 0.5 * (memory.positionIncrement[i] + dp[i]);
      jumpA[i] -= 0.5 * (memory.attitudeIncrement[i] + da[i]);
      jumpV[i] = first[5 + i] - memory.velocity[i] -
                 0.5 * ((second[5 + i] - first[5 + i]) + memory.velocityIncrement[i]);
    }
    const double jumpH =
        first[4] - memory.altitude - 0.5 * ((second[4] - first[4]) + memory.altitudeIncrement);
    // A slot that a fix has just made far better than the one before it is not moved back by the
    // previous slot's error beyond its own uncertainty.
    const double horizontal = std::hypot(jumpP[0], jumpP[1]);
    if (horizontal > positionJumpLimit) {
      for (double& j : jumpP) j *= positionJumpLimit / horizontal;
    }
    // The rotations by W_i·J: each is the one before it turned back by J/n about the same axis, so that
    // only the first and the step take trigonometry; the last, by W = 0, leaves the sample as it is.
    double turnP[4], turnA[4], stepP[4], stepA[4];
    scaledRotation(jumpP, static_cast<double>(n - 1) / n, turnP);
    scaledRotation(jumpA, static_cast<double>(n - 1) / n, turnA);
    scaledRotation(jumpP, -1.0 / n, stepP);
    scaledRotation(jumpA, -1.0 / n, stepA);
    for (int k = 0; k < n; ++k) {
      const double* s = merged + kS * k;
      double* o = out + kS * k;
      const double w = static_cast<double>(n - k - 1) / n;
      if (k == n - 1) {
        vorna_copy4(s, o);
        vorna_copy4(s + 8, o + 8);
      } else {
        vorna_quatMultiply(s, turnP, o);
        vorna_quatMultiply(s + 8, turnA, o + 8);
        double next[4];
        vorna_quatMultiply(turnP, stepP, next);
        vorna_copy4(next, turnP);
        vorna_quatMultiply(turnA, stepA, next);
        vorna_copy4(next, turnA);
      }
      o[4] = s[4] - w * jumpH;
      for (int i = 0; i < 3; ++i) {
        o[5 + i] = s[5 + i] - w * jumpV[i];
        o[12 + i] = s[12 + i];
      }
    }
  }

  vorna_copy4(last, memory.positionQuat);
  vorna_copy4(last + 8, memory.attitudeQuat);
  memory.altitude = last[4];
  vorna_copy3(last + 5, memory.velocity);
  memory.altitudeIncrement = last[4] - beforeLast[4];
  for (int i = 0; i < 3; ++i) memory.velocityIncrement[i] = last[5 + i] - beforeLast[5 + i];
  incrementBetween(last, beforeLast, memory.positionIncrement);
  incrementBetween(last + 8, beforeLast + 8, memory.attitudeIncrement);
}
