// WGS84 earth model of the filter: constants, geodetic <-> earth-centred conversions, the attitude
// angle triple used by the initialisation and the heave module, and two rotation forms.
// Latitude and longitude in radians, heights in metres; earth-centred x through Greenwich, z to the pole.
#ifndef VORNA_GEODESY_H
#define VORNA_GEODESY_H

namespace vorna_earth {
inline constexpr double kSemiMajorAxis = 6378137.0;
inline constexpr double kEccentricitySquared = 0.00669437999014;
inline constexpr double kSemiMinorAxis = 6356752.3142;
inline constexpr double kEccentricitySquaredTimesA = 42697.672707171565;
inline constexpr double kSecondEccentricitySquaredTimesB = 42841.31151303175;
// (b/a)², used in place of 1 - e² in the height term of the forward conversion.
inline constexpr double kAxisRatioSquared = 0.993305619995739;
inline constexpr double kEarthRate = 7.292115e-05;
inline constexpr double kEquatorialGravity = 9.7803253359;
}  // namespace vorna_earth

// Earth-centred to geodetic: one step of Bowring's method.
void vorna_ecefToGeodetic(double* latitude, double* longitude, double* height, double x, double y, double z);
// Geodetic to earth-centred.
void vorna_geodeticToEcef(double* x, double* y, double* z, double latitude, double longitude, double height);

// q = qx(-a2) ⊗ qy(-a3) ⊗ qz(a1); a1 is the angle about the third axis (heading-like), a2 the roll-like
// and a3 the pitch-like angle of an attitude quaternion q_bv.
void vorna_anglesToQuat(double* q, double a1, double a2, double a3);
// Inverse of vorna_anglesToQuat for a unit quaternion (exact for |a3| < π/2).
void vorna_quatToAngles(double* a1, double* a2, double* a3, const double* q);
// Third row of R(q), that is R(q)ᵀ·(0, 0, 1).
void vorna_quatUpInBody(const double* q, double* v);

// Position quaternion q_Geo,v of latitude, longitude and wander angle alpha: its latitude and longitude
// are the given ones and its azimuth offset is -alpha.
void vorna_positionQuatFromLatLon(double latitude, double longitude, double wanderAngle, double* q);

#endif  // VORNA_GEODESY_H
