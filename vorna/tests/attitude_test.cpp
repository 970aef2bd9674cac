/*
 * Checks the quaternion, angle and guarded scalar routines of the attitude header against
 * closed-form values and against each other. The random test uses composition, direct rotation,
 * inverse rotation and the matrix as independent routes to one result, so an error in one of them
 * shows as a disagreement. Tables then fix the conventions that agreement alone cannot settle:
 * component order, axis directions, angle signs and the results for NaN and infinite input. The
 * tests share constants and small comparison helpers but no mutable state, so they can run in any
 * order.
 */
#include "vorna/attitude.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr double kPi = vorna_constants::kPi;
constexpr double kDeg = vorna_constants::kDegToRad;
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A NaN component fails whatever the tolerance, because a comparison with NaN is false. Expected
// NaN values are therefore tested with std::isnan and not through this helper.
void expectVectorNear(const double* actual, const double* expected, int count, double tolerance) {
  for (int i = 0; i < count; ++i) {
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
  }
}

// Four independent normal draws have no preferred direction in four dimensions, so dividing by
// their length gives rotations spread evenly over all orientations. The variable n holds the sum
// of squares until the square root turns it into the length.
void randomUnitQuat(std::mt19937& rng, double* q) {
  std::normal_distribution<double> normal;
  double n = 0.0;
  for (int i = 0; i < 4; ++i) {
    q[i] = normal(rng);
    n += q[i] * q[i];
  }
  n = std::sqrt(n);
  for (int i = 0; i < 4; ++i) q[i] /= n;
}

TEST(AttitudeQuaternion, CompositionInverseAndMatrixAgreeForRandomRotations) {
  // The fixed seed repeats the same sequence of draws with a given standard library, so a failing
  // trial can be reproduced.
  std::mt19937 rng(7);
  for (int trial = 0; trial < 200; ++trial) {
    double p[4], r[4], pr[4], v[3] = {0.3, -1.7, 2.2};
    randomUnitQuat(rng, p);
    randomUnitQuat(rng, r);
    vorna_quatMultiply(p, r, pr);

    double rv[3], prv[3], composed[3], back[3];
    vorna_quatRotateVectorDcm(r, v, rv);
    vorna_quatRotateVectorDcm(p, rv, composed);
    vorna_quatRotateVectorDcm(pr, v, prv);
    expectVectorNear(prv, composed, 3, 1e-12);  // R(p ⊗ r) = R(p) R(r)

    // Undoing the composed rotation must return the original vector, which ties the inverse
    // routine to the forward one without a separate reference value.
    vorna_quatRotateVectorInverse(pr, prv, back);
    expectVectorNear(back, v, 3, 1e-12);

    // R(q) v is the vector part of q ⊗ (0, v) ⊗ q*.
    double pure[4] = {0.0, v[0], v[1], v[2]}, conj[4], t[4], rotated[4];
    vorna_quatConjugate(p, conj);
    vorna_quatMultiply(p, pure, t);
    vorna_quatMultiply(t, conj, rotated);
    double pv[3];
    vorna_quatRotateVectorDcm(p, v, pv);
    // The product is a full quaternion with its scalar part first. Adding 1 skips that part and
    // compares the three vector components.
    expectVectorNear(rotated + 1, pv, 3, 1e-12);

    // The column-major matrix is the same rotation.
    double m[9];
    vorna_quatToDcm(p, m);
    for (int i = 0; i < 3; ++i) {
      // Elements i, i + 3 and i + 6 form row i of a column-major matrix, so this sum is component
      // i of the matrix times v. Reading it as row-major would give the inverse rotation.
      EXPECT_NEAR(m[i] * v[0] + m[i + 3] * v[1] + m[i + 6] * v[2], pv[i], 1e-12);
    }
  }
}

TEST(AttitudeQuaternion, NonUnitQuaternionScalesByItsSquaredNorm) {
  const double q[4] = {2.0, 0.0, 0.0, 0.0};
  const double v[3] = {1.0, 2.0, 3.0};
  double out[3];
  // The squared norm is 4, so (1, 2, 3) becomes (4, 8, 12). The routine does not normalise its
  // input, and a caller who wants a pure rotation must pass a unit quaternion. Small integers are
  // exact in double, hence the zero tolerance.
  vorna_quatRotateVectorDcm(q, v, out);
  const double expected[3] = {4.0, 8.0, 12.0};
  expectVectorNear(out, expected, 3, 0.0);
}

struct RotationVectorCase {
  const char* name;
  double phi[3];
  double expected[4];
};

TEST(AttitudeQuaternion, RotationVectorTable) {
  // Three components of this size have a combined norm of 1e-10 up to rounding, so the row tests
  // the norm of the vector and not the size of one component. The expected quaternion is 1
  // followed by half of each component.
  const double n = 1e-10 / std::sqrt(3.0);
  const RotationVectorCase cases[] = {
      {"zero", {0, 0, 0}, {1, 0, 0, 0}},
      {"norm exactly 1e-10: first-order form", {1e-10, 0, 0}, {1, 0.5e-10, 0, 0}},
      {"below 1e-10 on three axes", {n, -n, n}, {1, n / 2, -n / 2, n / 2}},
      {"quarter turn about z", {0, 0, kPi / 2}, {std::cos(kPi / 4), 0, 0, std::sin(kPi / 4)}},
      {"half turn about x", {kPi, 0, 0}, {std::cos(kPi / 2), 1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double q[4];
    vorna_rotationVectorToQuat(c.phi, q);
    expectVectorNear(q, c.expected, 4, 1e-15);
  }
  const double nanVector[3] = {kNan, kNan, kNan};
  double q[4];
  vorna_rotationVectorToQuat(nanVector, q);
  // For a NaN vector the scalar part is still exactly 1, so looking at q[0] alone does not reveal
  // bad input.
  EXPECT_EQ(q[0], 1.0);
  EXPECT_TRUE(std::isnan(q[1]) && std::isnan(q[2]) && std::isnan(q[3]));
}

TEST(AttitudeAngles, EulerTripleRoundTripsAndMatchesAxisProducts) {
  // The middle angles stay inside ±π/2 and the outer ones inside ±π. Beyond those ranges a
  // different triple describes the same rotation, and the extracted angles need not equal the
  // given ones. The value -1.4 comes close to the singular point at -π/2.
  const double triples[][3] = {{0.3, -0.2, 0.1}, {-2.9, 1.2, -3.0}, {1.0, -1.4, 2.5}, {3.1, 0.0, -0.7}};
  for (const auto& t : triples) {
    double q[4];
    vorna_eulerZyxToQuat(t[0], t[1], t[2], q);
    double a, b, c;
    vorna_quatToEulerZyx(q, &a, &b, &c);
    EXPECT_NEAR(a, t[0], 1e-12);
    EXPECT_NEAR(b, t[1], 1e-12);
    EXPECT_NEAR(c, t[2], 1e-12);
    // qz(a) ⊗ qy(b) ⊗ qx(c) rotates z last: a rotation about z alone moves x towards y.
  }
  double q[4], out[3];
  const double x[3] = {1, 0, 0};
  vorna_eulerZyxToQuat(kPi / 2, 0, 0, q);
  vorna_quatRotateVectorDcm(q, x, out);
  const double y[3] = {0, 1, 0};
  expectVectorNear(out, y, 3, 1e-15);
}

// An attitude q_bv maps computation-frame (north, west, up when C = 0) coordinates into the body frame
// (forward, left, up).
struct AttitudeCase {
  const char* name;
  double heading, roll, pitch;
  double navVector[3];   // a direction in the computation frame
  double bodyVector[3];  // where it appears in the body frame
};

TEST(AttitudeAngles, HeadingRollPitchConventions) {
  const double s = std::sqrt(0.5);
  // East is (0, -1, 0) because the second navigation axis points west. The value s is both the
  // sine and the cosine of 45 degrees, so a tilt of that size splits the up direction equally
  // between two body axes.
  const AttitudeCase cases[] = {
      {"heading east: east is forward", 90 * kDeg, 0, 0, {0, -1, 0}, {1, 0, 0}},
      {"heading west: west is forward", -90 * kDeg, 0, 0, {0, 1, 0}, {1, 0, 0}},
      {"roll right side down: up leans to the left axis", 0, 45 * kDeg, 0, {0, 0, 1}, {0, s, s}},
      {"pitch nose down: up leans backwards", 0, 0, 45 * kDeg, {0, 0, 1}, {-s, 0, s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double q[4];
    // The navigation frame's attitude: heading about z, then roll about x, then pitch about y, built
    // from the rotations that take body axes to navigation axes.
    double qx[4] = {std::cos(c.roll / 2), std::sin(c.roll / 2), 0, 0};
    double qy[4] = {std::cos(c.pitch / 2), 0, std::sin(c.pitch / 2), 0};
    // Heading grows clockwise from north towards east, while a positive turn about the upward axis
    // runs anticlockwise, hence the minus sign.
    double qz[4] = {std::cos(-c.heading / 2), 0, 0, std::sin(-c.heading / 2)};
    double t[4], qvb[4];
    // Each row has a single nonzero angle, so the other two factors are identities and the order
    // of the products does not affect these cases.
    vorna_quatMultiply(qz, qy, t);
    vorna_quatMultiply(t, qx, qvb);  // body -> navigation
    vorna_quatConjugate(qvb, q);     // q_bv: navigation -> body
    double body[3];
    vorna_quatRotateVectorDcm(q, c.navVector, body);
    expectVectorNear(body, c.bodyVector, 3, 1e-12);
    double heading, roll, pitch;
    vorna_attitudeAngles(q, &heading, &roll, &pitch);
    EXPECT_NEAR(heading, c.heading, 1e-12);
    EXPECT_NEAR(roll, c.roll, 1e-12);
    EXPECT_NEAR(pitch, c.pitch, 1e-12);
  }
}

TEST(AttitudeAngles, HeadingFromNorthLiesInOneTurn) {
  // The sum -0.3 is negative and is raised by one turn. The next two sums, 0.7 and 6.0, already
  // lie between 0 and 2π and come back unchanged.
  EXPECT_NEAR(vorna_headingFromNorth(-0.5, 0.2), 2 * kPi - 0.3, 1e-15);
  EXPECT_NEAR(vorna_headingFromNorth(0.5, 0.2), 0.7, 1e-15);
  EXPECT_NEAR(vorna_headingFromNorth(3.0, 3.0), 6.0, 1e-15);
  // Below -2π a single raise is not enough; callers keep both terms within half a turn.
  EXPECT_LT(vorna_headingFromNorth(-7.0, 0.0), 0.0);
}

struct ScalarCase {
  const char* name;
  double a, b;
  double expected;  // NaN means a NaN result
};

// EXPECT_DOUBLE_EQ allows a few units in the last place and treats 0 and -0 as equal, so a row
// expecting 0 says nothing about the sign of zero. For NaN rows the sign bit is part of the
// contract.
void runScalarTable(double (*f)(double, double), const ScalarCase* cases, int count) {
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(cases[i].name);
    const double r = f(cases[i].a, cases[i].b);
    if (std::isnan(cases[i].expected)) {
      EXPECT_TRUE(std::isnan(r)) << r;
      if (std::isnan(r)) {
        EXPECT_TRUE(std::signbit(r)) << "the library NaN carries the sign bit";
      }
    } else {
      EXPECT_DOUBLE_EQ(r, cases[i].expected);
    }
  }
}

TEST(SafeArithmetic, PowTable) {
  // The rows with base 1 or -1 and an infinite exponent expect NaN, where std::pow returns 1, so
  // the standard function cannot simply replace this one. A negative base works with a whole
  // exponent, as in -2 to 3 giving -8, but gives NaN with a fractional one.
  const ScalarCase cases[] = {
      {"NaN base", kNan, 2, kNan},
      {"NaN exponent", 2, kNan, kNan},
      {"1 to +inf", 1, kInf, kNan},
      {"-1 to -inf", -1, -kInf, kNan},
      {"2 to +inf", 2, kInf, kInf},
      {"2 to -inf", 2, -kInf, 0},
      {"0.5 to +inf", 0.5, kInf, 0},
      {"0.5 to -inf", 0.5, -kInf, kInf},
      {"0 to 0", 0, 0, 1},
      {"7 to -1", 7, -1, 1.0 / 7},
      {"-3 to 1", -3, 1, -3},
      {"-3 to 2", -3, 2, 9},
      {"root of 2", 2, 0.5, std::sqrt(2.0)},
      {"-8 to 1/3", -8, 1.0 / 3, kNan},
      {"-2 to 3", -2, 3, -8},
      {"2 to 10", 2, 10, 1024},
  };
  runScalarTable(vorna_powSafe, cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(SafeArithmetic, HypotTable) {
  const ScalarCase cases[] = {
      {"3, 4", 3, 4, 5},
      {"4, -3", 4, -3, 5},
      {"2, 2", 2, 2, 2 * std::sqrt(2.0)},
      {"1, NaN", 1, kNan, kNan},
      {"NaN, 1", kNan, 1, kNan},
      {"no overflow", 1e300, 1e300, 1e300 * std::sqrt(2.0)},
      {"zero", 0, 0, 0},
  };
  // This loop does not use runScalarTable because it leaves the sign of NaN open and scales its
  // tolerance with the result. For 1e300 the squares would overflow, so the routine must avoid
  // forming them directly. For the zero row the tolerance is also zero.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double r = vorna_hypotSafe(c.a, c.b);
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(r));
    } else {
      EXPECT_NEAR(r, c.expected, std::fabs(c.expected) * 1e-15);
    }
  }
}

TEST(SafeArithmetic, Atan2Table) {
  // The first argument is y and the second x, so (1, 0) gives π/2. The row 0, -0 expects 0,
  // whereas std::atan2 would return π. Two infinities are treated as equal lengths, so only their
  // signs choose the diagonal.
  const ScalarCase cases[] = {
      {"0, 0", 0, 0, 0},
      {"0, -0", 0, -0.0, 0},
      {"+inf, -inf", kInf, -kInf, 3 * kPi / 4},
      {"-inf, +inf", -kInf, kInf, -kPi / 4},
      {"1, 0", 1, 0, kPi / 2},
      {"-1, 0", -1, 0, -kPi / 2},
      {"1, -1", 1, -1, 3 * kPi / 4},
      {"NaN, 1", kNan, 1, kNan},
      {"1, NaN", 1, kNan, kNan},
  };
  runScalarTable(vorna_atan2Safe, cases, sizeof(cases) / sizeof(cases[0]));
}

}  // namespace
