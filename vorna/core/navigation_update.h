// Navigation update stage of the IMU step: the velocity, vertical-channel and attitude updates of the
// strapdown solution and, on the sample that closes a frame-update interval, the normal gravity, earth
// rate and curvature of the new position; then the commit of the results into the strapdown state.
#ifndef VORNA_CORE_NAVIGATION_UPDATE_H
#define VORNA_CORE_NAVIGATION_UPDATE_H

#include <cstdint>

#include "vorna/navigation_frame.h"

// WGS84 normal gravity at geodetic latitude L (rad) and height h (m) in the local level frame:
// g[0] the southward component, g[1] = 0, g[2] the upward one (negative). Above the ellipsoid (h ≥ 0)
// the closed formula of the normal field; below it (or for a NaN h) the surface value growing by
// 2.27e-7 of itself per metre of depth.
void vorna_normalGravityLocalLevel(double latitude, double height, double* g);

// Normal gravity g in the computation frame of the position quaternion q (the horizontal component turned
// from the meridian into the frame), the earth rate ω_n = R(q)ᵀ·(0, ω, 0) and the curvature matrix F
// (transport rate = F·velocity, with the meridian and prime-vertical radii of curvature plus h).
void vorna_normalGravityAndCurvature(const double* q, double height, double* gravity, double* earthRate,
                                     double* curvature);

// Stores one update: every sample the velocity (the old one becomes the previous one), the interval
// sums, the attitude and the vertical channel; on a frame update also the position, gravity, earth rate
// and curvature (the old ones become the previous ones) and the interval sums are cleared.
void vorna_commitNavigationUpdate(StrapdownState& s, const VelocityUpdateResult& velocity,
                                  const VerticalChannelResult& vertical, const AttitudeUpdateResult& attitude,
                                  const double* newGravity, const double* newEarthRate,
                                  const double* newCurvature, bool frameUpdate);

// The strapdown step of one sample with the compensated body increments: velocity update, position and
// vertical channel, the new gravity, earth rate and curvature on a frame update, attitude update, commit.
void vorna_navigationUpdateStage(StrapdownState& s, const NavigationStepSettings& settings, bool frameUpdate,
                                 std::uint16_t sampleInInterval, double referenceAltitude,
                                 const double* dTheta, const double* dv);

#endif  // VORNA_CORE_NAVIGATION_UPDATE_H
