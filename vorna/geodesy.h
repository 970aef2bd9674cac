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
// 1 - e² itself (it differs from (b/a)² in the 11th decimal) and a(1 - e²), the meridian radius at the
// equator.
inline constexpr double kOneMinusEccentricitySquared = 1.0 - kEccentricitySquared;
inline constexpr double kMeridianFactor = kSemiMajorAxis * kOneMinusEccentricitySquared;
inline constexpr double kEarthRate = 7.292115e-05;
inline constexpr double kEquatorialGravity = 9.7803253359;
// Somigliana's constant k of the closed normal-gravity formula γ0 = γe (1 + k sin²L) / √(1 - e² sin²L).
inline constexpr double kSomiglianaK = 0.00193185265241;

// The normal field in ellipsoidal-harmonic coordinates (u, β): b², the linear eccentricity E (E² = a² - b²,
// E³), GM and q0, the value of the Legendre function of the second kind on the ellipsoid.
inline constexpr double kSemiMinorAxisSquared = 40408299984087.055;
inline constexpr double kLinearEccentricitySquared = 272331606681.94534;
inline constexpr double kLinearEccentricity = 521854.0089737218;
inline constexpr double kLinearEccentricityCubed = 1.4211734071722798e17;
inline constexpr double kGravitationalConstant = 3.986004418e14;
inline constexpr double kNormalFieldQ0 = 7.334625809818363e-05;
// The eccentricity E/a of the stored axes. Its square differs from kEccentricitySquared from the tenth
// significant digit on; the gravity gradient takes its geocentric latitude with that square.
inline constexpr double kEccentricity = 0.08181919092890633;
}  // namespace vorna_earth

// Earth-centred to geodetic: one step of Bowring's method.
void vorna_ecefToGeodetic(double* latitude, double* longitude, double* height, double x, double y, double z);
// Geodetic to earth-centred. polarFactor stands for 1 - e² in the height term: (b/a)² for the exports,
// the SIGIL outputs and the normal gravity; the range models take 1 - e² itself
// (kOneMinusEccentricitySquared), which is WGS84 to the rounding, where (b/a)² puts z up to 0.09 mm off.
void vorna_geodeticToEcef(double* x, double* y, double* z, double latitude, double longitude, double height,
                          double polarFactor = vorna_earth::kAxisRatioSquared);

// The same point in its meridian plane: the prime-vertical radius N = a / √(1 - e² sin²L), the distance
// (N + h) cos L from the polar axis and the height (N·polarFactor + h) sin L above the equator.
struct MeridianPoint {
  double primeVertical;
  double axisDistance;
  double z;
};
MeridianPoint vorna_meridianPoint(double latitude, double height,
                                  double polarFactor = vorna_earth::kAxisRatioSquared);

// The radii of curvature of x = e² sin²L / 4: in the meridian by its series a(1 - e²)(1 + 6x + 30x² + 140x³),
// in the prime vertical a / √(1 - 4x).
double vorna_meridianRadiusSeries(double x);
double vorna_primeVerticalRadius(double x);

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
