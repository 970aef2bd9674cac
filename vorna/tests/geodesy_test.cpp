/*
 * Checks the geodetic conversions against GeographicLib as an independent oracle over a grid of
 * latitudes, longitudes and heights, then against each other and at special points. The angle and
 * quaternion tests build a quaternion from known angles and expect the same angles back, and the
 * replication test checks reported sizes and element placement. Angles passed to the vorna
 * functions are in radians, while the oracle takes degrees.
 */
#include "vorna/geodesy.h"

#include <gtest/gtest.h>

#include <GeographicLib/Geocentric.hpp>
#include <cmath>

#include "vorna/array_replication.h"
#include "vorna/attitude.h"

namespace {

constexpr double kPi = vorna_constants::kPi;
// Radians per degree: multiply to get radians, divide to get degrees.
constexpr double kDeg = vorna_constants::kDegToRad;

// Distance between two geodetic positions, in metres, measured through the oracle.
double separation(double lat1, double lon1, double h1, double lat2, double lon2, double h2) {
  // Comparing points in metres rather than angles keeps the check meaningful at the poles, where
  // any longitude names the same point, and at 180 degrees, which may equally come back as -180.
  const auto& wgs84 = GeographicLib::Geocentric::WGS84();
  double x1, y1, z1, x2, y2, z2;
  wgs84.Forward(lat1 / kDeg, lon1 / kDeg, h1, x1, y1, z1);
  wgs84.Forward(lat2 / kDeg, lon2 / kDeg, h2, x2, y2, z2);
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2));
}

// Includes both poles, the equator and points 0.001 degrees (about 111 m) away from them, where a
// conversion can lose precision.
const double kLatitudesDeg[] = {-90,   -89.999, -85,  -60, -45.5, -30, -10, -0.001, 0,
                                0.001, 15,      33.3, 45,  60,    75,  89,  89.999, 90};
const double kLongitudesDeg[] = {-179.5, -90, 0, 12.5, 90, 180};
const double kHeights[] = {-10000, -1000, 0, 500, 10000, 50000, 100000};

TEST(Geodesy, ForwardConversionAgreesWithTheOracle) {
  const auto& wgs84 = GeographicLib::Geocentric::WGS84();
  for (double lat : kLatitudesDeg) {
    for (double lon : kLongitudesDeg) {
      for (double h : kHeights) {
        double x, y, z, ox, oy, oz;
        vorna_geodeticToEcef(&x, &y, &z, lat * kDeg, lon * kDeg, h);
        wgs84.Forward(lat, lon, h, ox, oy, oz);
        const double d = std::sqrt((x - ox) * (x - ox) + (y - oy) * (y - oy) + (z - oz) * (z - oz));
        // A NaN result fails too, since NaN compares false with everything.
        EXPECT_LT(d, 1e-4) << lat << " " << lon << " " << h;
      }
    }
  }
}

TEST(Geodesy, InverseConversionAgreesWithTheOracle) {
  const auto& wgs84 = GeographicLib::Geocentric::WGS84();
  for (double lat : kLatitudesDeg) {
    for (double lon : kLongitudesDeg) {
      for (double h : kHeights) {
        double x, y, z;
        wgs84.Forward(lat, lon, h, x, y, z);
        double rlat, rlon, rh;
        vorna_ecefToGeodetic(&rlat, &rlon, &rh, x, y, z);
        EXPECT_LT(separation(rlat, rlon, rh, lat * kDeg, lon * kDeg, h), 1e-4)
            << lat << " " << lon << " " << h;
        EXPECT_NEAR(rh, h, 1e-4) << lat << " " << lon;
      }
    }
  }
}

// An error shared by both directions could cancel here, so this complements the oracle tests
// rather than replacing them.
TEST(Geodesy, RoundTripWithinATenthOfAMillimetre) {
  for (double lat : kLatitudesDeg) {
    for (double lon : kLongitudesDeg) {
      for (double h : kHeights) {
        double x, y, z, rlat, rlon, rh;
        vorna_geodeticToEcef(&x, &y, &z, lat * kDeg, lon * kDeg, h);
        vorna_ecefToGeodetic(&rlat, &rlon, &rh, x, y, z);
        EXPECT_LT(separation(rlat, rlon, rh, lat * kDeg, lon * kDeg, h), 1e-4)
            << lat << " " << lon << " " << h;
      }
    }
  }
}

TEST(Geodesy, PolarAxisAndOrigin) {
  double x, y, z, lat, lon, h;
  vorna_geodeticToEcef(&x, &y, &z, 0, 0, 0);
  EXPECT_DOUBLE_EQ(x, 6378137.0);
  EXPECT_DOUBLE_EQ(y, 0.0);
  EXPECT_DOUBLE_EQ(z, 0.0);
  vorna_geodeticToEcef(&x, &y, &z, kPi / 2, 0, 0);
  // At the pole z = N(1 - e^2) with N = a / sqrt(1 - e^2). The two constants differ from exact
  // complements by about 1.4e-11, so deriving one from the other would move the expected value by
  // about 9e-5 m, beyond this tolerance.
  EXPECT_NEAR(z, 6378137.0 * 0.993305619995739 / std::sqrt(1 - 0.00669437999014), 1e-6);
  EXPECT_NEAR(z, 6356752.3142, 1e-3);

  // On the polar axis the height is the distance above the pole, not -N.
  vorna_ecefToGeodetic(&lat, &lon, &h, 0, 0, 6356752.3142 + 250.0);
  EXPECT_DOUBLE_EQ(lat, kPi / 2);
  // Longitude is undefined on the axis; zero is the expected convention.
  EXPECT_DOUBLE_EQ(lon, 0.0);
  EXPECT_NEAR(h, 250.0, 1e-3);
  vorna_ecefToGeodetic(&lat, &lon, &h, 0, 0, -6356752.3142);
  EXPECT_DOUBLE_EQ(lat, -kPi / 2);
  EXPECT_NEAR(h, 0.0, 1e-3);

  vorna_ecefToGeodetic(&lat, &lon, &h, NAN, 0, 0);
  EXPECT_TRUE(std::isnan(lat) && std::isnan(h));
}

TEST(GeodesyAngles, AnglesToQuatIsTheAttitudeOfHeadingRollPitch) {
  // Heading, roll, pitch. Pitch stays inside ±pi/2 and the others inside ±pi, so each attitude has
  // just one such triple to recover.
  const double triples[][3] = {{0.4, 0.1, -0.2}, {-2.5, -1.0, 1.2}, {3.0, 2.9, -0.1}, {1.3, -3.0, 1.5}};
  for (const auto& t : triples) {
    double q[4];
    vorna_anglesToQuat(q, t[0], t[1], t[2]);
    double a1, a2, a3;
    vorna_quatToAngles(&a1, &a2, &a3, q);
    EXPECT_NEAR(a1, t[0], 1e-12);
    EXPECT_NEAR(a2, t[1], 1e-12);
    EXPECT_NEAR(a3, t[2], 1e-12);
    double heading, roll, pitch;
    vorna_attitudeAngles(q, &heading, &roll, &pitch);
    EXPECT_NEAR(heading, t[0], 1e-12);
    EXPECT_NEAR(roll, t[1], 1e-12);
    EXPECT_NEAR(pitch, t[2], 1e-12);

    double up[3], expected[3];
    const double z[3] = {0, 0, 1};
    vorna_quatUpInBody(q, up);
    vorna_quatRotateVectorInverse(q, z, expected);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(up[i], expected[i], 1e-15);
  }
}

TEST(GeodesyAngles, PositionQuaternionCarriesLatitudeLongitudeAndWander) {
  // Longitudes 5.5 and 3.2 exceed pi and must return unfolded, not as 5.5 - 2pi = -0.78.
  const double cases[][3] = {{0.7, 0.3, 0.0}, {-1.2, 5.5, 0.4}, {0.0, 0.0, -2.0}, {1.5, 3.2, 3.0}};
  for (const auto& c : cases) {
    double q[4];
    vorna_positionQuatFromLatLon(c[0], c[1], c[2], q);
    double lat, lon;
    vorna_positionLatLon(q, &lat, &lon);
    EXPECT_NEAR(lat, c[0], 1e-12);
    EXPECT_NEAR(lon, c[1], 1e-12);
    // The offset has the opposite sign to the wander passed in: 0.4 gives -0.4.
    EXPECT_NEAR(vorna_azimuthOffset(q), -c[2], 1e-12);
  }
}

TEST(ArrayReplication, CopiesAndSizes) {
  const double v[3] = {1, 2, 3};
  double out[9] = {};
  MatrixSize size{};
  // 2.5 gives three columns, filling all nine elements. Storage is by column, so the third copy
  // starts at index 6.
  vorna_replicateVector(size, v, out, 2.5);  // rounds half away from zero
  EXPECT_EQ(size.rows, 3);
  EXPECT_EQ(size.columns, 3);
  EXPECT_EQ(out[6], 1);
  EXPECT_EQ(out[8], 3);
  vorna_replicateVector(size, v, out, 0.0);
  EXPECT_EQ(size.columns, 0);

  const double column[2] = {4, 5};
  double copies[6] = {};
  vorna_replicateColumn(3, size, MatrixSize{2, 1}, column, copies);
  EXPECT_EQ(size.rows, 2);
  EXPECT_EQ(size.columns, 3);
  // Two rows per copy put the third copy at indices 4 and 5.
  EXPECT_EQ(copies[4], 4);
  EXPECT_EQ(copies[5], 5);
}

}  // namespace
