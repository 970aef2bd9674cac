// Error states between two navigation solutions and the two-filter combination of the forward/backward
// merge.
//
// A navigation state record is 15 doubles: position quaternion q_Geo,v (0-3), altitude (4), velocity in
// the computation frame (5-7), attitude quaternion q_bv (8-11), body rotation rate (12-14). An error
// state is the ten base error states of the Kalman filter in their units (eps1, eps2 m; eps3 deg; z m;
// vn1..vn3 m/s; eta1..eta3 deg) and in the filter's error model (1 or 5).
#ifndef VORNA_MERGE_ERROR_STATES_H
#define VORNA_MERGE_ERROR_STATES_H

#include <cstdint>

inline constexpr int kNavigationStateSize = 15;
inline constexpr int kMergeErrorStateCount = 10;

// Ten-value error state of the position error quaternion, velocity difference, attitude error quaternion
// and altitude difference.
void vorna_encodeErrorState(const double* dqPos, const double* dv, const double* dqAtt, double dh,
                            std::int32_t errorModel, double* e);
// The inverse: the quaternions and differences that the Kalman correction applies for e.
void vorna_decodeErrorState(const double* e, std::int32_t errorModel, double* dqPos, double* dh, double* dv,
                            double* dqAtt);

// Error state of solution s relative to the reference m.
void vorna_stateErrorBetween(const double* s, const double* m, std::int32_t errorModel, double* e);

// The reference state m corrected by delta (the body rate is copied).
void vorna_applyMergedCorrection(const double* delta, const double* m, std::int32_t errorModel, double* out);
// The same by the decoded correction (vorna_decodeErrorState).
void vorna_applyDecodedCorrection(const double* dqPos, double dh, const double* dv, const double* dqAtt,
                                  const double* m, double* out);

// Whether all count values are finite.
bool vorna_allFinite(const double* x, int count);
// Euclidean norm of n values, scaled against overflow and underflow.
double vorna_normScaled(const double* x, int n);

#endif  // VORNA_MERGE_ERROR_STATES_H
