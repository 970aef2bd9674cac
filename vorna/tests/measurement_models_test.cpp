// Measurement models of the aiding kinds and the common prediction tail: zero errors give zero
// innovation, finite-difference derivatives follow the geometry, ranges agree with GeographicLib.
#include "vorna/core/measurement_models.h"

#include <gtest/gtest.h>

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/LocalCartesian.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "vorna/attitude.h"
#include "vorna/core/measurement_prediction.h"
#include "vorna/geodesy.h"

namespace {

// Radians per degree. The models take angles in radians and GeographicLib takes degrees, so
// dividing by it is the way into GeographicLib.
constexpr double kDeg = vorna_constants::kDegToRad;

// The no-error state. Value initialisation alone would leave the four quaternions at (0, 0, 0, 0),
// which is no rotation, so each scalar part is set to 1. A further quaternion in StateQuantities
// needs its own line here, or every test built on this starts from an invalid state.
StateQuantities zeroErrors() {
  StateQuantities s{};
  s.positionQuat[0] = 1.0;
  s.attitudeQuat[0] = 1.0;
  s.speedSensorMisalignmentQuat[0] = 1.0;
  s.displacementSensorMisalignmentQuat[0] = 1.0;
  return s;
}

// Only the first `columns` columns get unit quaternions and the rest stay all zero, so a model
// must not be asked for more columns than were made here. The count is not checked against the
// size of the array.
std::unique_ptr<SigmaPointQuantities> zeroSet(int columns) {
  auto q = std::make_unique<SigmaPointQuantities>();
  q->columnCount = columns;
  for (int j = 0; j < columns; ++j) q->columns[j] = zeroErrors();
  return q;
}

// Quaternions are stored scalar first throughout.
void identity(double* q) {
  q[0] = 1.0;
  q[1] = q[2] = q[3] = 0.0;
}

// Weights of a symmetric set of 2n + 1 points whose mean weights add up to one. For n = 2, wm =
// 1/6 and w0m = 1 − 4/6 = 1/3, so 1/3 + 4 · 1/6 = 1. Fields not named here stay zero.
FilterWeights weightsFor(int n) {
  FilterWeights w{};
  w.wm = 1.0 / (2.0 * (n + 1));
  w.w0m = 1.0 - 2.0 * n * w.wm;
  w.wc = w.wm;
  w.sqrtWc = std::sqrt(w.wc);
  return w;
}

// Small attitude or position error quaternion of a rotation vector.
void errorQuat(double x, double y, double z, double* q) {
  // The result overwrites q and is not composed with what q held. That suits the perturbations
  // below, which start from the identity left by zeroErrors.
  const double phi[3] = {x, y, z};
  vorna_rotationVectorToQuat(phi, q);
}

// Reference value independent of the library under test: WGS84 earth-centred coordinates in
// metres, from angles in radians.
std::array<double, 3> ecefOracle(double latitude, double longitude, double height) {
  std::array<double, 3> r{};
  GeographicLib::Geocentric::WGS84().Forward(latitude / kDeg, longitude / kDeg, height, r[0], r[1], r[2]);
  return r;
}

// Straight-line distance through space, not along the surface, which is what a range measurement
// compares with.
double distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// Level vehicle with zero wander angle and the lookup codes at zero, which the models read as
// served by the histories. The range stays zero, so a test that looks at the innovation has to
// fill it in.
BeaconRange beaconAt(double latitude, double longitude, double height, double beaconLat, double beaconLon,
                     double beaconHeight) {
  BeaconRange in{};
  in.beaconLatitude = beaconLat;
  in.beaconLongitude = beaconLon;
  in.beaconHeight = beaconHeight;
  // Negative on purpose: the range tests expect a noise of +2.0 from it.
  in.sigma = -2.0;
  identity(in.attitudeQuat);
  vorna_positionQuatFromLatLon(latitude, longitude, 0.0, in.positionQuat);
  in.altitude = height;
  return in;
}

// A fix at the vehicle's own position, with the epoch position equal to the position at the fix,
// so there is no movement between the two. The sigmas differ so that swapped axes would show in
// the noise factor.
PositionFix fixAt(double latitude, double longitude, double wander) {
  PositionFix in{};
  in.index = 1;
  vorna_positionQuatFromLatLon(latitude, longitude, wander, in.positionQuat);
  for (int i = 0; i < 4; ++i) in.epochPositionQuat[i] = in.positionQuat[i];
  identity(in.attitudeQuat);
  in.latitude = latitude;
  in.longitude = longitude;
  in.sigmaNorth = 2.0;
  in.sigmaEast = 3.0;
  return in;
}

}  // namespace

TEST(PositionFixModel, FixAtTheAntennaAndOffsetsNorthAndEast) {
  const double lat = 45.0 * kDeg, lon = 7.0 * kDeg;
  // The rows are angles in radians. Multiplying by the equatorial radius, the same scale the noise
  // test uses, turns them into metres.
  const double radius = 6378137.0;
  auto q = zeroSet(3);
  KindPrediction out{};
  // The wander angle of 0.4 rad must drop out, because the rows are along west and south whatever
  // the heading of the navigation axes.
  PositionFix in = fixAt(lat, lon, 0.4);
  vorna_positionFixModel(in, *q, 3, out);
  ASSERT_EQ(out.validity, kValidityUsable);
  EXPECT_NEAR(out.measured[0] * radius, 0.0, 1e-6);
  EXPECT_NEAR(out.measured[1] * radius, 0.0, 1e-6);
  // 6367000 m is close to the meridian radius at 45°. The angle 10 / 6367000 times the equatorial
  // radius is 10.017 m, and the tolerance of 0.05 covers that difference. Row 1 is positive to the
  // south, hence the −10 for a fix to the north.
  in.latitude = lat + 10.0 / 6367000.0;  // about 10 m north
  vorna_positionFixModel(in, *q, 3, out);
  EXPECT_NEAR(out.measured[0] * radius, 0.0, 0.05);
  EXPECT_NEAR(out.measured[1] * radius, -10.0, 0.05);
  in.latitude = lat;
  // 6388838 m is the east-west radius of curvature at 45°, and the cosine allows for the meridians
  // closing in. Row 0 is positive to the west, so a fix to the east reads −10. The latitude was
  // put back first to keep the two offsets apart.
  in.longitude = lon + 10.0 / (6388838.0 * std::cos(lat));  // about 10 m east
  vorna_positionFixModel(in, *q, 3, out);
  EXPECT_NEAR(out.measured[0] * radius, -10.0, 0.05);
  EXPECT_NEAR(out.measured[1] * radius, 0.0, 0.05);
  // Zero errors predict zero whatever the lever arm, latency and time shift.
  in.leverArm[0] = 1.5;
  // The fix is still 10 m east at this point, so the measured rows are not zero. Only the
  // predicted rows are checked, as they depend on the error states.
  in.leverArm[1] = -0.7;
  in.latency = 0.3;
  in.epochPositionQuat[1] += 1e-6;
  vorna_positionFixModel(in, *q, 3, out);
  EXPECT_NEAR(out.predicted[0], 0.0, 1e-15);
  EXPECT_NEAR(out.predicted[1], 0.0, 1e-15);
  // A fix whose time the histories do not serve leaves the kind as it was.
  in.codes[2] = 1;
  // A marker value: if it survives the call, the model returned before writing its rows and only
  // the validity changed.
  out.measured[0] = 42.0;
  vorna_positionFixModel(in, *q, 3, out);
  EXPECT_EQ(out.validity, kValidityOutside);
  EXPECT_EQ(out.measured[0], 42.0);
}

TEST(PositionFixModel, NoiseFactorFloorAndDroppedCorrelation) {
  const double a = 6378137.0;
  auto q = zeroSet(1);
  KindPrediction out{};
  PositionFix in = fixAt(0.3, 0.2, 0.0);
  // With both sigmas zero the factor would be singular. The model holds each diagonal entry at
  // 1e-6 m or more, expressed in radians.
  in.sigmaNorth = in.sigmaEast = 0.0;
  vorna_positionFixModel(in, *q, 1, out);
  EXPECT_NEAR(out.noise[0] * a, 1e-6, 1e-18);
  EXPECT_NEAR(out.noise[3] * a, 1e-6, 1e-18);
  in.sigmaNorth = 2.0;
  in.sigmaEast = 3.0;
  // East comes first in the factor, stored by columns: l00 = 3, l10 = 4/3 and l11 = √(4 − 16/9) ≈
  // 1.491. The checks multiply it out again, giving the variances 9 and 4 and the covariance 4.
  in.covariance = 4.0;  // within 2 · 3: the full Cholesky factor
  vorna_positionFixModel(in, *q, 1, out);
  const double l10 = out.noise[1] * a, l11 = out.noise[3] * a, l00 = out.noise[0] * a;
  EXPECT_NEAR(l00 * l00, 9.0, 1e-9);
  EXPECT_NEAR(l00 * l10, 4.0, 1e-9);
  EXPECT_NEAR(l10 * l10 + l11 * l11, 4.0, 1e-9);
  // 7 is above 2 · 3 = 6, so l11² would be 4 − 49/9 ≈ −1.44 and have no real root. NaN fails every
  // ordered comparison, so a limit check has to be written so that NaN also ends in the
  // uncorrelated branch.
  for (double c : {7.0, std::nan("")}) {
    in.covariance = c;
    vorna_positionFixModel(in, *q, 1, out);
    EXPECT_NEAR(out.noise[0] * a, 3.0, 1e-9);
    EXPECT_EQ(out.noise[1], 0.0);
    EXPECT_NEAR(out.noise[3] * a, 2.0, 1e-9);
  }
}

// With mirrored points the mean must equal the central prediction, so both innovations come out as
// 3.0 − 1.25 = 1.75.
TEST(MeasurementPredictionTail, SymmetricSetAndScalarFactor) {
  const int n = 2;
  const FilterWeights w = weightsFor(n);
  KindPrediction kind{};
  kind.rows = 1;
  kind.noiseSize = 1;
  kind.noise[0] = 0.5;
  kind.measured[0] = 3.0;
  const double z0 = 1.25;
  const double spread[2] = {0.3, -0.7};
  kind.predicted[0] = z0;
  // Column order of a sigma-point set: the centre, then n points on the plus side, then their n
  // mirror points. A column takes three places in `predicted` even when only one row is used.
  for (int i = 0; i < n; ++i) {
    kind.predicted[3 * (1 + i)] = z0 + spread[i];
    kind.predicted[3 * (1 + n + i)] = z0 - spread[i];
  }
  MeasurementPrediction out{};
  vorna_predictionTail(kind, 2 * n + 1, n, w, out);
  EXPECT_NEAR(out.mean[0], z0, 1e-15);
  EXPECT_NEAR(out.innovation[0], out.centralInnovation[0], 1e-15);
  // Here wc = 1/6, so the variance is 1.16 / 6 + 0.25 ≈ 0.4433 and the factor about 0.6658. The
  // central column has no deviation and adds nothing.
  const double expected = std::sqrt(w.wc * 2.0 * (0.09 + 0.49) + 0.25);
  EXPECT_NEAR(out.factor[0], expected, 1e-14);
  EXPECT_GT(out.factor[0], 0.0);
}

TEST(MeasurementPredictionTail, FactorReproducesCovarianceWithLargerNoiseBlock) {
  // Three rows formed, two used, a 3 × 3 noise factor: L is 2 × 2 from the top-left noise block.
  const int n = 3;
  const FilterWeights w = weightsFor(n);
  KindPrediction kind{};
  kind.rows = 2;
  kind.noiseSize = 3;
  // Lower triangular and stored by columns: 0.05 is row 1 of column 0, and 0.1 is row 2 of column
  // 1.
  const double noise[9] = {0.2, 0.05, 0.0, 0.0, 0.3, 0.1, 0.0, 0.0, 0.4};
  for (int i = 0; i < 9; ++i) kind.noise[i] = noise[i];
  // Uneven values, so the mean differs from the central column. The third row is filled as well
  // although rows is 2, so the tail has to leave it out.
  for (int j = 0; j < 2 * n + 1; ++j)
    for (int r = 0; r < 3; ++r) kind.predicted[r + 3 * j] = std::sin(1.0 + j * 0.7 + r * 1.3);
  MeasurementPrediction out{};
  vorna_predictionTail(kind, 2 * n + 1, n, w, out);
  ASSERT_EQ(out.rows, 2);
  EXPECT_EQ(out.noiseSize, 3);
  // The factor is packed by its two rows, not by three, so index 2 is row 0 of column 1.
  EXPECT_EQ(out.factor[2], 0.0);  // upper triangle of L
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) {
      double pzz = 0.0;
      // The sum starts at column 1: the central column shifts the mean but adds no covariance
      // term. Its deviation is not zero here, so counting it would show.
      for (int j = 1; j <= 2 * n; ++j)
        pzz += w.wc * (kind.predicted[a + 3 * j] - out.mean[a]) * (kind.predicted[b + 3 * j] - out.mean[b]);
      // Two noise columns are enough. The third column of a lower triangular factor is zero in the
      // first two rows, so it adds nothing to the top-left block.
      for (int k = 0; k < 2; ++k) pzz += noise[a + 3 * k] * noise[b + 3 * k];
      double llt = 0.0;
      // The product is compared and not L itself, because L · Lᵀ is what the filter's covariance
      // fixes; the sign of a column of L does not change it.
      for (int k = 0; k < 2; ++k) llt += out.factor[a + 2 * k] * out.factor[b + 2 * k];
      EXPECT_NEAR(llt, pzz, 1e-13) << a << "," << b;
    }
}

// Code 0 is served, 4 is a history still filling, and 1 to 3 lie outside. One code outside
// outweighs filling in either order: {4, 1, 0, 0} and {2, 0, 0, 4} both give 5. The results are
// written as plain numbers, so a renumbering of the validity constants fails here.
TEST(MeasurementPredictionTail, ValidityFromLookupCodes) {
  const struct {
    int codes[4];
    std::int32_t validity;
  } cases[] = {{{0, 0, 0, 0}, 1}, {{0, 4, 0, 0}, 8}, {{4, 4, 4, 4}, 8},
               {{0, 3, 0, 0}, 5}, {{4, 1, 0, 0}, 5}, {{2, 0, 0, 4}, 5}};
  for (const auto& c : cases) EXPECT_EQ(vorna_validityFromLookupCodes(c.codes, 4), c.validity);
}

TEST(MeasurementGeometry, AngleQuaternionHorizontalInverseAndErrorRotation) {
  double q[4];
  vorna_angleQuaternion(q, 0.0, 0.0, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(q[0], 1.0);
  EXPECT_DOUBLE_EQ(q[3], 0.0);
  // An argument of π/2 gives (0, 0, 0, 1), a half turn about z. The arguments are thus half
  // angles; a full angle of π/2 would give a scalar part of about 0.707.
  vorna_angleQuaternion(q, 0.0, 0.0, 0.0, vorna_constants::kPi / 2.0);
  EXPECT_NEAR(q[0], 0.0, 1e-16);
  EXPECT_NEAR(q[3], 1.0, 1e-16);

  // The identity must return the two components unchanged and a zero third one, so the comparison
  // is exact.
  const double one[4] = {1.0, 0.0, 0.0, 0.0};
  const double uv[2] = {2.5, -1.5};
  double out[3];
  vorna_rotateHorizontalInverse(one, uv, out);
  EXPECT_EQ(out[0], 2.5);
  EXPECT_EQ(out[1], -1.5);
  EXPECT_EQ(out[2], 0.0);
  // Against the full inverse rotation for a general unit quaternion.
  double g[4];
  vorna_eulerZyxToQuat(0.7, -0.2, 0.4, g);
  // The short form takes only two components, so the full rotation gets the same vector with its
  // vertical part set to zero.
  const double v3[3] = {2.5, -1.5, 0.0};
  double full[3];
  vorna_quatRotateVectorInverse(g, v3, full);
  vorna_rotateHorizontalInverse(g, uv, out);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], full[i], 1e-15);

  const double v[3] = {1.0, -2.0, 0.5};
  // The argument is the error quaternion less the identity. All zeros therefore mean no rotation,
  // and the function, which returns the rotated vector minus the vector, gives exactly zero.
  const double zero[4] = {0.0, 0.0, 0.0, 0.0};
  vorna_errorRotation(zero, v, out);
  for (double x : out) EXPECT_EQ(x, 0.0);
  const double unit[4] = {1.0, 0.0, 0.0, 0.0};  // p = (2, 0, 0, 0): R(p) = 4·I
  vorna_errorRotation(unit, v, out);
  // The rotation matrix is not normalised: p of length 2 gives 4 · I, and taking v away leaves 3 ·
  // v = (3, −6, 1.5).
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(out[i], 3.0 * v[i]);
}

// The beacon range against exact earth-centred coordinates, where the first-order radii of a local
// flat-earth form would be off by decimetres at high latitude and depth.
TEST(BeaconRangeModel, MatchesGeographicLibAtSeveralLatitudesAndDepths) {
  // The poles are left out because the beacon's longitude offset below divides by cos(lat).
  const double latitudes[] = {0.0, 30.0, 60.0, -75.0};
  const double depths[] = {-10.0, -1500.0, -4000.0};
  for (double latDeg : latitudes) {
    for (double depth : depths) {
      const double lat = latDeg * kDeg;
      const double lon = 12.0 * kDeg;
      // 6.4e6 is only a rough radius. That does no harm, because the expected range is computed
      // from the same beacon coordinates, not from the nominal 500 m and 1000 m.
      const double bLat = lat + 500.0 / 6.4e6;
      const double bLon = lon + 1000.0 / (6.4e6 * std::cos(lat));
      // The vehicle depths run down to the beacon's own height, so the geometry goes from steep,
      // about 4140 m of range with 3990 m of it vertical, to almost level at about 1120 m.
      const double bHeight = -4000.0;
      // The history altitude is given 1.5 m too low and the correction puts it back. A model that
      // left the correction out would miss the range at the steep geometries by more than a metre.
      BeaconRange in = beaconAt(lat, lon, depth - 1.5, bLat, bLon, bHeight);
      in.altitudeCorrection = 1.5;
      in.range = distance(ecefOracle(lat, lon, depth), ecefOracle(bLat, bLon, bHeight));
      auto q = zeroSet(3);
      KindPrediction out{};
      vorna_beaconRangeModel(in, *q, 3, out);
      ASSERT_EQ(out.validity, kValidityUsable);
      EXPECT_NEAR(out.predicted[0], in.range, 1e-3) << latDeg << " " << depth;
      EXPECT_NEAR(out.measured[0] - out.predicted[0], 0.0, 1e-3);
      EXPECT_EQ(out.noise[0], 2.0);  // a negative standard deviation by its magnitude
    }
  }
}

// The beacon is about 90 km away, far enough for the curvature of the earth to count. The lever
// arm must therefore be turned into the earth-centred frame and not simply added to level offsets.
TEST(BeaconRangeModel, LeverArmTurnedRigidlyIntoTheEarthFrame) {
  const double lat = 60.0 * kDeg, lon = -20.0 * kDeg, h = -4000.0;
  const double bLat = lat + 0.01, bLon = lon - 0.02;
  BeaconRange in = beaconAt(lat, lon, h, bLat, bLon, -3000.0);
  // Level, heading north: body x north, y west, z up.
  in.leverArm[0] = 3.0;
  in.leverArm[1] = -4.0;
  in.leverArm[2] = 2.0;
  GeographicLib::LocalCartesian local(lat / kDeg, lon / kDeg, h);
  std::array<double, 3> transducer{};
  local.Forward(lat / kDeg, lon / kDeg, h, transducer[0], transducer[1], transducer[2]);
  // The lever arm (3, −4, 2) in north, west, up is 3 m north, 4 m east and 2 m up. It goes through
  // GeographicLib's local frame to geodetic and then to earth-centred coordinates.
  double east = 4.0, north = 3.0, up = 2.0, x, y, z, bl, bo, bh;
  local.Reverse(east, north, up, bl, bo, bh);
  GeographicLib::Geocentric::WGS84().Forward(bl, bo, bh, x, y, z);
  const double expected = distance({x, y, z}, ecefOracle(bLat, bLon, -3000.0));
  auto q = zeroSet(1);
  KindPrediction out{};
  vorna_beaconRangeModel(in, *q, 1, out);
  EXPECT_NEAR(out.predicted[0], expected, 1e-4);
}

TEST(BeaconRangeModel, HistoryOutsideOrFillingIsNotUsed) {
  BeaconRange in = beaconAt(0.1, 0.2, 0.0, 0.1, 0.2, -10.0);
  auto q = zeroSet(1);
  KindPrediction out{};
  in.codes[1] = 3;
  vorna_beaconRangeModel(in, *q, 1, out);
  EXPECT_EQ(out.validity, kValidityOutside);
  // The same slot changes from outside to filling while `out` is reused, so the model has to write
  // the validity again on each call.
  in.codes[1] = 4;
  vorna_beaconRangeModel(in, *q, 1, out);
  EXPECT_EQ(out.validity, kValidityFilling);
}

TEST(EarthFixedRangeModel, MatchesGeographicLibAndUsesTheBias) {
  const double cases[][3] = {
      {0.0, 0.0, 0.0}, {45.0, 100.0, 250.0}, {60.0, -170.0, -4000.0}, {-80.0, 33.0, 8000.0}};
  for (const auto& c : cases) {
    EarthFixedRange in{};
    // A range to a fixed point does not depend on the direction of the navigation axes, so the 0.3
    // rad must have no effect.
    vorna_positionQuatFromLatLon(c[0] * kDeg, c[1] * kDeg, 0.3, in.positionQuat);  // any wander angle
    in.altitude = c[2];
    const auto point = ecefOracle((c[0] + 10.0) * kDeg, (c[1] + 5.0) * kDeg, 20.2e6);
    for (int i = 0; i < 3; ++i) in.point[i] = point[i];
    in.range = distance(ecefOracle(c[0] * kDeg, c[1] * kDeg, c[2]), point);
    in.sigma = 3.0;
    auto q = zeroSet(2);
    // Only the second column carries the bias. Its prediction starts at index 3, so the difference
    // to column 0 isolates the bias, which enters with a plus sign in metres.
    q->columns[1].stateGroup12 = 7.5;
    KindPrediction out{};
    vorna_earthFixedRangeModel(in, *q, 2, out);
    ASSERT_EQ(out.validity, kValidityUsable);
    EXPECT_NEAR(out.predicted[0], in.range, 1e-3);
    EXPECT_NEAR(out.predicted[3] - out.predicted[0], 7.5, 1e-6);
  }
  // A range whose time lies outside the histories is not used.
  EarthFixedRange in{};
  // The rest of the record is left at zero, since the lookup code alone has to decide the outcome.
  identity(in.positionQuat);
  in.codes[0] = 2;
  auto q = zeroSet(1);
  KindPrediction out{};
  vorna_earthFixedRangeModel(in, *q, 1, out);
  EXPECT_EQ(out.validity, kValidityOutside);
}

TEST(ExternalVelocityModel, FactorAndDegenerateRecord) {
  ExternalVelocity in{};
  identity(in.positionQuat);
  in.velocity[0] = 1.0;
  in.velocity[1] = 2.0;
  in.navigationVelocity[0] = 1.0;
  in.navigationVelocity[1] = 2.0;
  // Unequal values show the order: the first diagonal entry of the factor comes from noise[1] and
  // the second from noise[0].
  in.noise[0] = 0.3;
  in.noise[1] = 0.4;
  auto q = zeroSet(3);
  KindPrediction out{};
  vorna_externalVelocityModel(in, *q, 3, out);
  ASSERT_EQ(out.validity, kValidityUsable);
  EXPECT_EQ(out.measured[0], 0.0);
  EXPECT_EQ(out.measured[1], 0.0);
  EXPECT_DOUBLE_EQ(out.noise[0], 0.4);  // B
  EXPECT_DOUBLE_EQ(out.noise[1], 0.0);
  EXPECT_DOUBLE_EQ(out.noise[3], 0.3);  // |A|
  // The record as the initialisation leaves it, and a covariance term beyond the variances.
  ExternalVelocity zero{};
  identity(zero.positionQuat);
  vorna_externalVelocityModel(zero, *q, 3, out);
  EXPECT_EQ(out.validity, kValidityDegenerateNoise);
  // With 1.0 as the covariance the second diagonal would need the root of 0.3² − (1.0 / 0.4)² =
  // −6.16. This model refuses such a record, where the position fix drops the correlation and
  // carries on.
  in.noise[2] = 1.0;
  vorna_externalVelocityModel(in, *q, 3, out);
  EXPECT_EQ(out.validity, kValidityDegenerateNoise);
}

// From 100 to 1300000 samples the noise falls by a factor of about 4170. That lies between the
// square root of the sample ratio, 114, and the ratio itself, 13000, so neither simple law can
// stand in for the model.
TEST(GyroReferenceModel, NoiseShrinksWithTheSampleCount) {
  const double u[3] = {0.0, 0.0, 1.0};
  auto q = zeroSet(1);
  KindPrediction out{};
  vorna_gyroReferenceModel(u, 100, *q, 1, out);
  EXPECT_NEAR(out.noise[0], 1.92101, 1e-5);
  vorna_gyroReferenceModel(u, 1300000, *q, 1, out);
  EXPECT_NEAR(out.noise[3], 0.000461, 1e-6);
  EXPECT_EQ(out.predicted[0], 0.0);
  EXPECT_EQ(out.predicted[1], 0.0);
}

TEST(AltitudeModel, RampOfTheVerticalCorrectionAndLeverArmNoise) {
  AltitudeMeasurement in{};
  in.index = 3;
  in.direction = 1.0;
  identity(in.attitudeQuat);
  in.historyAltitude = 100.0;
  in.altitudeCorrection = 2.0;
  in.sigma = 0.3;
  in.leverArmSigma = 0.4;
  auto q = zeroSet(1);
  KindPrediction out{};
  // The correction comes in linearly over the first 0.1 of the time argument after −1 and then
  // stays whole. At −0.95 half of the 2.0 is applied, giving 101.
  const struct {
    double timeArgument;
    double expected;
  } cases[] = {{-1.0, 100.0}, {-0.95, 101.0}, {-0.9, 102.0}, {0.5, 102.0}};
  for (const auto& c : cases) {
    in.timeArgument = c.timeArgument;
    vorna_altitudeModel(in, *q, 1, out);
    EXPECT_NEAR(out.predicted[0], c.expected, 1e-12) << c.timeArgument;
  }
  // The two sigmas add as independent errors: √(0.3² + 0.4²) = 0.5.
  EXPECT_DOUBLE_EQ(out.noise[0], 0.5);
}

// Zero errors give zero innovation: every kind with a measurement consistent with the nominal solution.
TEST(MeasurementModels, ZeroErrorsGiveZeroInnovation) {
  const int columns = 5;
  auto q = zeroSet(columns);
  KindPrediction out{};
  // The lambda refers to the shared `out`, so it checks the model called last and must follow that
  // call directly. It looks only at column 0.
  auto expectZero = [&](const std::string& name) {
    for (int r = 0; r < out.rows; ++r)
      EXPECT_NEAR(out.measured[r] - out.predicted[r], 0.0, 1e-9) << name << r;
    EXPECT_EQ(out.validity, kValidityUsable) << name;
  };
  // Speed sensor with lever arm, rates, misalignment and scale factor; both forms.
  SpeedMeasurement speed{};
  speed.axis.direction = 1.0;
  speed.axis.timeArgument = -0.3;
  speed.axis.gravity = 9.81;
  speed.axis.earthRate = vorna_earth::kEarthRate;
  vorna_eulerZyxToQuat(0.4, 0.05, -0.02, speed.axis.attitudeQuat);
  vorna_positionQuatFromLatLon(0.8, 0.1, 0.0, speed.axis.positionQuat);
  speed.axis.velocity[0] = 2.0;
  speed.axis.velocity[1] = -0.5;
  speed.axis.angularRate[2] = 0.05;
  speed.axis.leverArm[0] = 1.2;
  speed.axis.leverArm[1] = -0.4;
  vorna_eulerZyxToQuat(0.01, 0.0, 0.0, speed.axis.misalignmentQuat);
  speed.axis.scaleFactor = 0.02;
  speed.bias = 0.1;
  speed.throughWater = true;
  vorna_speedModel(speed, *q, columns, out);
  // The first call ran with a measured speed of zero, so its row holds the whole expected reading.
  // Feeding that back must bring the row to zero in both forms below.
  speed.measuredSpeed = out.measured[0];  // the sensor reads what the solution predicts, plus its bias
  for (bool calibrated : {false, true}) {
    speed.calibrationEstimated = calibrated;
    vorna_speedModel(speed, *q, columns, out);
    EXPECT_NEAR(out.measured[0], 0.0, 1e-12);
    expectZero(calibrated ? "speed difference" : "speed prediction");
  }
  // Altitude with a lever arm turned by the attitude.
  AltitudeMeasurement alt{};
  alt.index = 1;
  alt.direction = 1.0;
  alt.timeArgument = -0.2;
  vorna_eulerZyxToQuat(0.0, 0.3, 0.0, alt.attitudeQuat);
  alt.historyAltitude = -35.0;
  alt.altitudeCorrection = 0.25;
  alt.leverArm[0] = 2.0;
  alt.offset = 0.7;
  double lever[3];
  // The altitude needs the vertical part of the lever arm in the navigation frame, so the arm is
  // turned out of the body by the attitude. The time argument of −0.2 is past the ramp, so the
  // whole correction of 0.25 belongs in the sum.
  vorna_quatRotateVectorInverse(alt.attitudeQuat, alt.leverArm, lever);
  alt.altitude = -35.0 + 0.25 + lever[2] + alt.offset;
  vorna_altitudeModel(alt, *q, columns, out);
  expectZero("altitude");
  // ZUPT kinds at rest.
  const double zeros[3] = {0.0, 0.0, 0.0};
  const double sigma[3] = {0.01, 0.02, 0.03};
  for (bool relative : {false, true}) {
    vorna_speedZuptModel(zeros, sigma, relative, *q, columns, out);
    expectZero("speed zupt");
  }
  vorna_positionZuptModel(zeros, sigma, *q, columns, out);
  expectZero("position zupt");
  vorna_altitudeHoldModel(12.0, 12.0, 0.1, *q, columns, out);
  expectZero("altitude hold");
  // Rotation ZUPT at rest with a perfect gyro: the cycle's rotation is the earth rate in the body.
  double position[4], attitude[4], x[4], conj[4], body[3];
  vorna_positionQuatFromLatLon(0.9, 0.3, 0.2, position);
  vorna_eulerZyxToQuat(1.1, 0.02, 0.01, attitude);
  vorna_quatConjugate(attitude, conj);
  // Position and attitude combined into one rotation between the earth and the body. Its inverse
  // brings the polar vector, which is the y axis of this earth frame, into the body.
  vorna_quatMultiply(position, conj, x);
  const double earth[3] = {0.0, vorna_earth::kEarthRate, 0.0};
  vorna_quatRotateVectorInverse(x, earth, body);
  // First-order quaternion with half of one second's turn in each component. The halves are at
  // most about 3.6e-5, so a scalar part of 1 is right to about 7e-10, inside the tolerance of
  // 1e-9.
  const double increment[4] = {1.0, body[0] / 2.0, body[1] / 2.0, body[2] / 2.0};
  vorna_rotationZuptModel(increment, position, attitude, sigma, *q, columns, out);
  // Three gyro axes give noise but only two rows are used, the case that the tail test with the
  // larger noise block covers.
  EXPECT_EQ(out.rows, 2);
  EXPECT_EQ(out.noiseSize, 3);
  expectZero("rotation zupt");
  const double up[3] = {0.0, 0.0, 1.0};
  vorna_gyroReferenceModel(up, 500, *q, columns, out);
  expectZero("gyro");
  // Earth-fixed range and beacon range with the measured range from an exact computation.
  EarthFixedRange efr{};
  vorna_positionQuatFromLatLon(0.5, 2.0, 0.0, efr.positionQuat);
  efr.altitude = 30.0;
  const auto point = ecefOracle(0.6, 2.1, 2.0e7);
  for (int i = 0; i < 3; ++i) efr.point[i] = point[i];
  efr.range = distance(ecefOracle(0.5, 2.0, 30.0), point);
  vorna_earthFixedRangeModel(efr, *q, columns, out);
  expectZero("earth-fixed range");
  BeaconRange lbl = beaconAt(1.0, 0.5, -200.0, 1.0001, 0.5002, -900.0);
  lbl.range = distance(ecefOracle(1.0, 0.5, -200.0), ecefOracle(1.0001, 0.5002, -900.0));
  vorna_beaconRangeModel(lbl, *q, columns, out);
  expectZero("beacon range");
  ExternalVelocity ext{};
  identity(ext.positionQuat);
  ext.velocity[0] = 0.5;
  ext.navigationVelocity[0] = 0.5;
  ext.noise[0] = ext.noise[1] = 0.1;
  vorna_externalVelocityModel(ext, *q, columns, out);
  expectZero("external velocity");
}

// One table over kinds and states: the central difference of the prediction of one sigma point with
// respect to one error state has the sign and size the geometry gives.
TEST(MeasurementModels, FiniteDifferenceDerivativesFollowTheGeometry) {
  using Model = std::function<void(const SigmaPointQuantities&, KindPrediction&)>;
  using Perturb = std::function<void(StateQuantities&, double)>;
  const double zeros[3] = {0.0, 0.0, 0.0};
  const double sigma[3] = {0.1, 0.1, 0.1};

  SpeedMeasurement speed{};
  speed.axis.direction = 1.0;
  speed.axis.timeArgument = -1.0;  // at the epoch: no tilt back-propagation
  speed.axis.earthRate = 0.0;
  identity(speed.axis.attitudeQuat);
  identity(speed.axis.positionQuat);
  identity(speed.axis.misalignmentQuat);
  // A yaw rate of 0.2 makes a lever-arm error along y a forward speed error of −0.2 per metre, the
  // cross product of rate and arm.
  speed.axis.angularRate[2] = 0.2;
  speed.throughWater = true;
  // Captured by value, so the model keeps this record as it is whatever happens to `speed` later.
  const Model speedModel = [speed](const SigmaPointQuantities& q, KindPrediction& o) {
    vorna_speedModel(speed, q, 1, o);
  };
  SpeedMeasurement speedCal = speed;
  speedCal.calibrationEstimated = true;
  speedCal.scaleFactorState = true;
  // The scale-factor error multiplies the speed, so a speed of 2 gives the expected −2.0. At zero
  // speed the row could not show it.
  speedCal.axis.velocity[0] = 2.0;
  const Model speedCalModel = [speedCal](const SigmaPointQuantities& q, KindPrediction& o) {
    vorna_speedModel(speedCal, q, 1, o);
  };

  AltitudeMeasurement alt{};
  alt.index = 1;
  alt.direction = 1.0;
  alt.timeArgument = -0.5;  // age 0.5 s
  identity(alt.attitudeQuat);
  const Model altitudeModel = [alt](const SigmaPointQuantities& q, KindPrediction& o) {
    vorna_altitudeModel(alt, q, 1, o);
  };

  // Vehicle at 60° and −100 m; one beacon 1000 m below, one 1 km north at the same height.
  const double lat = 60.0 * kDeg, lon = 0.2;
  const double north = 1000.0 / 6.3840e6;  // about 1 km north at 60°
  const BeaconRange below = beaconAt(lat, lon, -100.0, lat, lon, -1100.0);
  // Level with the vehicle, so altitude should have no effect to first order. Curvature puts the
  // beacon about 1000² / (2 · 6.384e6) = 0.08 m below the horizontal plane, a slope of about 8e-5,
  // which its tolerance of 1e-3 covers.
  const BeaconRange ahead = beaconAt(lat, lon, -100.0, lat + north, lon, -100.0);
  const Model belowModel = [below](const SigmaPointQuantities& q, KindPrediction& o) {
    vorna_beaconRangeModel(below, q, 1, o);
  };
  const Model aheadModel = [ahead](const SigmaPointQuantities& q, KindPrediction& o) {
    vorna_beaconRangeModel(ahead, q, 1, o);
  };
  EarthFixedRange over{};
  vorna_positionQuatFromLatLon(lat, lon, 0.0, over.positionQuat);
  const auto overhead = ecefOracle(lat, lon, 2.0e7);
  for (int i = 0; i < 3; ++i) over.point[i] = overhead[i];
  const Model overModel = [over](const SigmaPointQuantities& q, KindPrediction& o) {
    vorna_earthFixedRangeModel(over, q, 1, o);
  };
  const double one[4] = {1.0, 0.0, 0.0, 0.0};
  const Model rotationZupt = [&](const SigmaPointQuantities& q, KindPrediction& o) {
    const double increment[4] = {1.0, 0.0, 0.0, 0.0};
    vorna_rotationZuptModel(increment, one, one, sigma, q, 1, o);
  };
  const double up[3] = {0.0, 0.0, 1.0};
  ExternalVelocity ext{};
  identity(ext.positionQuat);
  ext.noise[0] = ext.noise[1] = 0.1;

  const Perturb velocityX = [](StateQuantities& s, double e) { s.velocity[0] += e; };
  const Perturb velocityZ = [](StateQuantities& s, double e) { s.velocity[2] += e; };
  const Perturb currentX = [](StateQuantities& s, double e) { s.waterCurrent[0] += e; };
  const Perturb altitude = [](StateQuantities& s, double e) { s.altitude += e; };
  const Perturb speedLeverY = [](StateQuantities& s, double e) { s.speedLeverArm[1] += e; };
  const Perturb speedScale = [](StateQuantities& s, double e) { s.speedSensorScaleFactor += e; };
  const Perturb group9 = [](StateQuantities& s, double e) { s.stateGroup9 += e; };
  const Perturb group11 = [](StateQuantities& s, double e) { s.stateGroup11 += e; };
  const Perturb group12 = [](StateQuantities& s, double e) { s.stateGroup12 += e; };
  const Perturb leverArmA = [](StateQuantities& s, double e) { s.leverArmA[1] += e; };
  const Perturb lever1Vertical = [](StateQuantities& s, double e) { s.positionLeverArm1Vertical += e; };
  const Perturb lever2Vertical = [](StateQuantities& s, double e) { s.positionLeverArm2Vertical += e; };
  const Perturb gyroBiasX = [](StateQuantities& s, double e) { s.gyroBias[0] += e; };
  // Position error about the local west axis, e metres of displacement (moves the point south).
  const Perturb positionWest = [](StateQuantities& s, double e) {
    // A displacement in metres becomes a turn at the earth's centre through division by the
    // radius, about 6384 km along the meridian at 60°.
    errorQuat(0.0, e / 6.3840e6, 0.0, s.positionQuat);
  };
  const Perturb attitudeY = [](StateQuantities& s, double e) { errorQuat(0.0, e, 0.0, s.attitudeQuat); };

  PositionFix fix = fixAt(lat, lon, 0.0);
  fix.leverArm[0] = 2.0;
  const Model fixModel = [fix](const SigmaPointQuantities& q, KindPrediction& o) {
    vorna_positionFixModel(fix, q, 1, o);
    // The same radius as in positionWest, so that metres go in and metres come out. It differs
    // from the equatorial radius by a factor of 1.0009, which the tolerance of 2e-3 allows for.
    o.predicted[0] *= 6.3840e6;  // in metres
    o.predicted[1] *= 6.3840e6;
  };
  const Perturb gnssNoiseY = [](StateQuantities& s, double e) { s.gnssCorrelatedNoise[1] += e; };
  const Perturb lever1X = [](StateQuantities& s, double e) { s.positionLeverArm1Horizontal[0] += e; };

  // `row` picks the measurement row of the single column. `expected` is the change of the
  // prediction per unit of the error state.
  struct Row {
    const char* name;
    Model model;
    Perturb perturb;
    int row;
    double expected;
    double tolerance;
  };
  // The signs follow from an error being what is taken off the solution. A positive altitude error
  // means the vehicle is really lower: the range to the beacon below shrinks (−1) and the range to
  // the point overhead grows (+1). In the velocity rows the prediction is the error itself, hence
  // +1.
  const Row rows[] = {
      {"speed: velocity error", speedModel, velocityX, 0, 1.0, 1e-9},
      {"speed: water current on a through-water axis", speedModel, currentX, 0, -1.0, 1e-9},
      {"speed: lever-arm error with a yaw rate", speedModel, speedLeverY, 0, -0.2, 1e-9},
      {"speed calibrated: scale-factor error", speedCalModel, speedScale, 0, -2.0, 1e-5},
      {"altitude: altitude error", altitudeModel, altitude, 0, -1.0, 1e-9},
      {"altitude: vertical velocity error over the age", altitudeModel, velocityZ, 0, 0.5, 1e-9},
      {"altitude: group 9", altitudeModel, group9, 0, 1.0, 1e-9},
      {"altitude: own lever-arm error", altitudeModel, lever1Vertical, 0, -1.0, 1e-9},
      {"altitude: another sensor's lever-arm error", altitudeModel, lever2Vertical, 0, 0.0, 1e-12},
      {"position fix: position error moving south", fixModel, positionWest, 1, 1.0, 2e-3},
      {"position fix: position error, east component", fixModel, positionWest, 0, 0.0, 1e-6},
      {"position fix: correlated GNSS noise (west)", fixModel, gnssNoiseY, 0, 1.0, 2e-3},
      {"position fix: own lever-arm error (north)", fixModel, lever1X, 1, 1.0, 2e-3},
      {"beacon below: altitude error", belowModel, altitude, 0, -1.0, 1e-6},
      {"beacon ahead: position error", aheadModel, positionWest, 0, 1.0, 2e-3},
      {"beacon ahead: altitude error", aheadModel, altitude, 0, 0.0, 1e-3},
      {"earth-fixed overhead: altitude error", overModel, altitude, 0, 1.0, 1e-5},
      {"earth-fixed: range bias", overModel, group12, 0, 1.0, 1e-5},
      {"speed zupt: velocity error",
       [&](const SigmaPointQuantities& q, KindPrediction& o) {
         vorna_speedZuptModel(zeros, sigma, false, q, 1, o);
       },
       velocityX, 0, 1.0, 1e-12},
      {"relative-speed zupt: water current",
       [&](const SigmaPointQuantities& q, KindPrediction& o) {
         vorna_speedZuptModel(zeros, sigma, true, q, 1, o);
       },
       currentX, 0, -1.0, 1e-12},
      {"position zupt: lever arm A",
       [&](const SigmaPointQuantities& q, KindPrediction& o) {
         vorna_positionZuptModel(zeros, sigma, q, 1, o);
       },
       leverArmA, 1, -1.0, 1e-12},
      {"altitude hold: altitude error",
       [](const SigmaPointQuantities& q, KindPrediction& o) {
         vorna_altitudeHoldModel(5.0, 4.0, 0.1, q, 1, o);
       },
       altitude, 0, 1.0, 1e-12},
      {"altitude hold: group 11",
       [](const SigmaPointQuantities& q, KindPrediction& o) {
         vorna_altitudeHoldModel(5.0, 4.0, 0.1, q, 1, o);
       },
       group11, 0, -1.0, 1e-12},
      {"rotation zupt: gyro bias", rotationZupt, gyroBiasX, 0, 1.0, 1e-12},
      {"gyro reference: attitude error about y",
       [&](const SigmaPointQuantities& q, KindPrediction& o) {
         // Column 0 is the reference: perturb the second column only.
         auto two = std::make_unique<SigmaPointQuantities>();
         // The model predicts relative to column 0, so a perturbed single column would read zero.
         // The unperturbed state goes first, and the perturbed one becomes column 1.
         two->columnCount = 2;
         two->columns[0] = zeroErrors();
         two->columns[1] = q.columns[0];
         KindPrediction full{};
         vorna_gyroReferenceModel(up, 500, *two, 2, full);
         o = full;
         // Column 1 starts at index 3. Its two rows are moved to the front, where the common loop
         // reads them.
         o.predicted[0] = full.predicted[3];
         o.predicted[1] = full.predicted[4];
       },
       attitudeY, 0, -1.0, 1e-6},
      {"external velocity: velocity error",
       [ext](const SigmaPointQuantities& q, KindPrediction& o) { vorna_externalVelocityModel(ext, q, 1, o); },
       velocityX, 0, 1.0, 1e-12},
  };
  // The step balances curvature against rounding. At a range of 2e7 m neighbouring doubles lie
  // 3.7e-9 apart, which over 2 · 1e-3 is about 2e-6 in the derivative, so the earth-fixed rows
  // allow 1e-5. A much smaller step would break them.
  const double step = 1e-3;
  for (const Row& r : rows) {
    auto plus = zeroSet(1);
    auto minus = zeroSet(1);
    r.perturb(plus->columns[0], step);
    r.perturb(minus->columns[0], -step);
    KindPrediction a{}, b{};
    r.model(*plus, a);
    r.model(*minus, b);
    // A model that stopped early would leave zeros and could pass the rows that expect 0. The
    // assertion ends the whole table, while a wrong derivative only reports its row.
    ASSERT_EQ(a.validity, kValidityUsable) << r.name;
    // Taking both sides cancels the even-order terms, so what remains of the curvature falls with
    // the square of the step.
    const double derivative = (a.predicted[r.row] - b.predicted[r.row]) / (2.0 * step);
    EXPECT_NEAR(derivative, r.expected, r.tolerance) << r.name;
  }
}

namespace {

// A vehicle heading north at speed along its x axis, level, its gyros reading only the earth rate.
std::unique_ptr<SpeedWindow> straightWindow(double speed) {
  // The position is the same in all samples although the vehicle moves; the window describes the
  // motion through velocity, attitude and rate.
  auto w = std::make_unique<SpeedWindow>();
  for (int i = 0; i < kSpeedWindowSamples; ++i) {
    vorna_positionQuatFromLatLon(0.7, 0.1, 0.0, w->position[i]);
    identity(w->attitude[i]);
    w->velocity[i][0] = speed;
    w->velocity[i][1] = w->velocity[i][2] = 0.0;
    const double polar[3] = {0.0, vorna_earth::kEarthRate, 0.0};
    // With the identity attitude the body axes are the navigation axes, so the position quaternion
    // alone brings the earth rate into the body.
    vorna_quatRotateVectorInverse(w->position[i], polar, w->rate[i]);
  }
  return w;
}

}  // namespace

TEST(TransverseZuptAndDistance, StraightRunGivesZeroInnovationAndPlainNoise) {
  auto window = straightWindow(3.0);
  auto q = zeroSet(4);
  KindPrediction out{};
  TransverseZupt tz{};
  // A plain pointer: `window` keeps ownership and has to outlive the model calls.
  tz.window = window.get();
  tz.validity = kValidityUsable;
  tz.sigma[0] = 0.05;
  tz.sigma[1] = 0.07;
  identity(tz.misalignmentQuat);
  tz.gravity = 9.81;
  tz.direction = 1.0;
  // Both the form with and the form without the misalignment states must agree when there is no
  // error. The two sigmas must come through unchanged, as nothing in a straight run adds noise.
  for (bool calibrated : {false, true}) {
    tz.misalignmentEstimated = calibrated;
    vorna_transverseZuptModel(tz, *q, 4, out);
    EXPECT_NEAR(out.predicted[0], 0.0, 1e-12);
    EXPECT_NEAR(out.predicted[1], 0.0, 1e-12);
    EXPECT_NEAR(out.noise[0], 0.05, 1e-12);
    EXPECT_NEAR(out.noise[3], 0.07, 1e-12);
  }
  // A window that a history could not serve ends the branch with that validity.
  tz.validity = kValidityFilling;
  vorna_transverseZuptModel(tz, *q, 4, out);
  EXPECT_EQ(out.validity, kValidityFilling);

  DistanceMeasurement d{};
  d.window = window.get();
  d.validity = kValidityUsable;
  d.distance = 3.0;  // 3 m/s over one second
  d.sigma = 0.1;
  identity(d.misalignmentQuat);
  d.gravity = 9.81;
  d.direction = 1.0;
  d.timeArgument = -1.0;
  // The solution covers 3 m/s for one second, equal to the distance of 3.0, so the measured row is
  // zero in both forms.
  for (bool calibrated : {false, true}) {
    d.calibrationEstimated = calibrated;
    vorna_distanceModel(d, *q, 4, out);
    EXPECT_NEAR(out.measured[0], 0.0, 1e-12);
    EXPECT_NEAR(out.predicted[0], 0.0, 1e-12);
    EXPECT_NEAR(out.noise[0], 0.1, 1e-12);
  }
}

// A body pitched against its level track, as a vehicle on its suspension: the vertical row of the
// transverse constraint does not take the speed error along the motion (it read the body's pitch as a
// speed towards zero), keeps every other velocity error, and weighs the whole velocity at rest.
TEST(TransverseZuptAndDistance, ThePitchedBodysVerticalRowLeavesOutTheSpeed) {
  const double pitch = 0.75 * kDeg;
  double attitude[4];
  // Used here as the attitude itself, a pure pitch about y, not as an error.
  errorQuat(0.0, pitch, 0.0, attitude);
  double forward[3];
  const double along[3] = {1.0, 0.0, 0.0};
  // For a pitch of 0.75° the track keeps no lateral part in the body, and its vertical part has
  // the size sin(0.75°) ≈ 0.0131.
  vorna_quatRotateVectorDcm(attitude, along, forward);  // the track direction in the body frame
  // Moving, the vertical row must ignore an error along the track but still take −cos(pitch) of a
  // vertical one. At rest there is no track direction to leave out, so the same error along x
  // comes back as −forward[2].
  struct Case {
    const char* name;
    double speed;
    int axis;  // of the velocity error, in the navigation frame
    int row;   // 0 lateral, 1 vertical
    double expected;
  } cases[] = {
      {"moving: speed error, vertical row", 7.7, 0, 1, 0.0},
      {"moving: speed error, lateral row", 7.7, 0, 0, -forward[1]},
      {"moving: vertical error, vertical row", 7.7, 2, 1, -std::cos(pitch)},
      {"moving: lateral error, lateral row", 7.7, 1, 0, -1.0},
      {"at rest: error along x, vertical row", 0.0, 0, 1, -forward[2]},
  };
  for (const Case& c : cases) {
    auto window = straightWindow(c.speed);
    // Only the attitude is replaced. The velocity stays level along the navigation x axis, which
    // is what makes the body pitched against its track.
    for (int i = 0; i < kSpeedWindowSamples; ++i) std::copy_n(attitude, 4, window->attitude[i]);
    TransverseZupt tz{};
    tz.window = window.get();
    tz.validity = kValidityUsable;
    tz.sigma[0] = tz.sigma[1] = 0.1;
    identity(tz.misalignmentQuat);
    tz.direction = 1.0;
    const double step = 1e-4;
    auto plus = zeroSet(1);
    auto minus = zeroSet(1);
    plus->columns[0].velocity[c.axis] += step;
    minus->columns[0].velocity[c.axis] -= step;
    KindPrediction a{}, b{};
    vorna_transverseZuptModel(tz, *plus, 1, a);
    vorna_transverseZuptModel(tz, *minus, 1, b);
    EXPECT_NEAR((a.predicted[c.row] - b.predicted[c.row]) / (2.0 * step), c.expected, 1e-6) << c.name;
  }
  // The track shows in the pitched body's vertical axis: that is what the row took for a speed error.
  EXPECT_GT(std::fabs(forward[2]), 0.01);
}

TEST(TransverseZuptAndDistance, FiniteDifferenceDerivatives) {
  auto window = straightWindow(3.0);
  // The sigmas stay zero because only the predictions are read in this test.
  TransverseZupt tz{};
  tz.window = window.get();
  tz.validity = kValidityUsable;
  identity(tz.misalignmentQuat);
  tz.direction = 1.0;
  DistanceMeasurement d{};
  d.window = window.get();
  d.validity = kValidityUsable;
  identity(d.misalignmentQuat);
  d.direction = 1.0;
  d.timeArgument = -1.0;
  // The copy shares the window with `d`, so the plain and the calibrated form see the same motion
  // and must give the same velocity derivative.
  DistanceMeasurement dc = d;
  dc.calibrationEstimated = true;
  // The size 3.0 comes from the window's speed. A heading error of one radian turns 3 m/s into 3
  // m/s sideways to first order, and a scale-factor error of one changes the 3 m covered in one
  // second by 3 m.
  struct Row {
    const char* name;
    std::function<void(const SigmaPointQuantities&, KindPrediction&)> model;
    std::function<void(StateQuantities&, double)> perturb;
    int row;
    double expected;
  } rows[] = {
      {"transverse: lateral velocity error",
       [&](const SigmaPointQuantities& q, KindPrediction& o) { vorna_transverseZuptModel(tz, q, 1, o); },
       [](StateQuantities& s, double e) { s.velocity[1] += e; }, 0, -1.0},
      {"transverse: removing a heading error turns the forward speed to the right",
       [&](const SigmaPointQuantities& q, KindPrediction& o) { vorna_transverseZuptModel(tz, q, 1, o); },
       [](StateQuantities& s, double e) { errorQuat(0.0, 0.0, e, s.attitudeQuat); }, 0, -3.0},
      {"distance: forward velocity error",
       [&](const SigmaPointQuantities& q, KindPrediction& o) { vorna_distanceModel(d, q, 1, o); },
       [](StateQuantities& s, double e) { s.velocity[0] += e; }, 0, 1.0},
      {"distance calibrated: forward velocity error",
       [&](const SigmaPointQuantities& q, KindPrediction& o) { vorna_distanceModel(dc, q, 1, o); },
       [](StateQuantities& s, double e) { s.velocity[0] += e; }, 0, 1.0},
      {"distance calibrated: scale-factor error",
       [&](const SigmaPointQuantities& q, KindPrediction& o) { vorna_distanceModel(dc, q, 1, o); },
       [](StateQuantities& s, double e) { s.displacementSensorScaleFactor += e; }, 0, -3.0},
  };
  // Steps of 1e-4 keep the curvature of the heading row well below the tolerance: the relative
  // error of a sine there is about step² / 6, or 2e-9.
  const double step = 1e-4;
  for (const Row& r : rows) {
    auto plus = zeroSet(1);
    auto minus = zeroSet(1);
    r.perturb(plus->columns[0], step);
    r.perturb(minus->columns[0], -step);
    KindPrediction a{}, b{};
    r.model(*plus, a);
    r.model(*minus, b);
    EXPECT_NEAR((a.predicted[r.row] - b.predicted[r.row]) / (2.0 * step), r.expected, 1e-6) << r.name;
  }
}
