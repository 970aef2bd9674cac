/*
 * Turns a trajectory, given as geodetic position and attitude in jets of time, into reference
 * motion and ideal inertial measurements. One evaluation at a time t yields earth-centred
 * position, geographic axes and body axes, all carrying time derivatives. The true state reads
 * values and first derivatives from it; the body rates also need second derivatives, and a
 * quadrature over each sample integrates those rates into increments. The concrete motions at the
 * end supply only offsets in metres and an attitude, and reach callers through factory functions.
 * Nothing is kept between calls, so times may be asked for in any order.
 */
#include "vorna/tests/simulator/trajectory_simulator.h"

#include <GeographicLib/Constants.hpp>
#include <GeographicLib/NormalGravity.hpp>
#include <cmath>
#include <numbers>

namespace vorna_sim {

namespace {

// In rad/s, about the earth-centred Z axis.
constexpr double kEarthRate = 7.292115e-5;

double semiMajorAxis() { return GeographicLib::Constants::WGS84_a(); }
double eccentricitySquared() {
  const double f = GeographicLib::Constants::WGS84_f();
  return f * (2.0 - f);
}

// Hamilton product, scalar first, so the matrix of the result is R(p)·R(r). The output must not
// overlap an input, since components are written while the inputs are still being read.
void quatMultiply(const Jet* p, const Jet* r, Jet* out) {
  out[0] = p[0] * r[0] - p[1] * r[1] - p[2] * r[2] - p[3] * r[3];
  out[1] = p[0] * r[1] + p[1] * r[0] + p[2] * r[3] - p[3] * r[2];
  out[2] = p[0] * r[2] - p[1] * r[3] + p[2] * r[0] + p[3] * r[1];
  out[3] = p[0] * r[3] + p[1] * r[2] - p[2] * r[1] + p[3] * r[0];
}

// Rotation about axis (0 x, 1 y, 2 z) by the angle, as a quaternion.
void axisQuat(int axis, Jet angle, Jet* q) {
  // A turn of 90° about z gives (0.7071, 0, 0, 0.7071), which takes x to y.
  q[0] = cos(0.5 * angle);
  q[1] = q[2] = q[3] = Jet::constant(0.0);
  q[1 + axis] = sin(0.5 * angle);
}

// R(q) row-major, maps the second frame's coordinates into the first's.
void quatToMatrix(const Jet* q, Jet (*m)[3]) {
  // Nothing is normalised here: q must have unit norm at every time, or the matrix is scaled. A
  // norm of 2 would multiply each element by 4.
  const Jet q0 = q[0], q1 = q[1], q2 = q[2], q3 = q[3];
  m[0][0] = q0 * q0 + q1 * q1 - q2 * q2 - q3 * q3;
  m[0][1] = 2.0 * (q1 * q2 - q0 * q3);
  m[0][2] = 2.0 * (q1 * q3 + q0 * q2);
  m[1][0] = 2.0 * (q1 * q2 + q0 * q3);
  m[1][1] = q0 * q0 - q1 * q1 + q2 * q2 - q3 * q3;
  m[1][2] = 2.0 * (q2 * q3 - q0 * q1);
  m[2][0] = 2.0 * (q1 * q3 - q0 * q2);
  m[2][1] = 2.0 * (q2 * q3 + q0 * q1);
  m[2][2] = q0 * q0 - q1 * q1 - q2 * q2 + q3 * q3;
}

struct Kinematics {
  Jet latitude, longitude, height;
  Jet position[3];       // ECEF
  Jet geographic[3][3];  // C_en: NWU to ECEF
  Jet body[3][3];        // C_nb
  Jet attitude[4];
};

// Seeding time with derivative 1 makes each later jet hold true time derivatives, so no
// differencing step has to be chosen.
Kinematics evaluate(const Trajectory& trajectory, double t) {
  Kinematics k;
  const Jet time = Jet::time(t);
  trajectory.position(time, k.latitude, k.longitude, k.height);
  trajectory.attitude(time, k.attitude);
  const double a = semiMajorAxis();
  const double e2 = eccentricitySquared();
  const Jet sl = sin(k.latitude), cl = cos(k.latitude), so = sin(k.longitude), co = cos(k.longitude);
  // Prime vertical radius as a jet, because it changes with latitude along the path. At latitude 0
  // it equals the semi-major axis, so the position at longitude 0 is (a + h, 0, 0).
  const Jet n = a / sqrt(1.0 - e2 * sl * sl);
  k.position[0] = (n + k.height) * cl * co;
  k.position[1] = (n + k.height) * cl * so;
  k.position[2] = (n * (1.0 - e2) + k.height) * sl;
  const Jet north[3] = {-sl * co, -sl * so, cl};
  const Jet west[3] = {so, -co, Jet::constant(0.0)};
  const Jet up[3] = {cl * co, cl * so, sl};
  for (int i = 0; i < 3; ++i) {
    // The axes go in as columns: the second index picks north, west or up, the first the
    // earth-centred component. Later products rely on this layout.
    k.geographic[i][0] = north[i];
    k.geographic[i][1] = west[i];
    k.geographic[i][2] = up[i];
  }
  quatToMatrix(k.attitude, k.body);
  return k;
}

}  // namespace

// The body is turned by heading, then pitch, then roll, each about the already turned axes.
// Heading is negated because z points up and a positive turn about it runs counter-clockwise:
// heading 90° must take the body's x axis to east, (0, -1, 0) in NWU.
void attitudeQuat(Jet heading, Jet roll, Jet pitch, Jet* q) {
  Jet qz[4], qy[4], qx[4], zy[4];
  axisQuat(2, -heading, qz);
  axisQuat(1, pitch, qy);
  axisQuat(0, roll, qx);
  quatMultiply(qz, qy, zy);
  quatMultiply(zy, qx, q);
}

TrueState trueState(const Trajectory& trajectory, double t) {
  const Kinematics k = evaluate(trajectory, t);
  TrueState s{};
  s.latitude = k.latitude.v;
  s.longitude = k.longitude.v;
  s.height = k.height.v;
  for (int i = 0; i < 3; ++i) {
    double sum = 0.0;
    // Projects the earth-relative velocity on the geographic axes, using the transpose of the
    // matrix. The earth's own rotation is not part of it.
    for (int j = 0; j < 3; ++j) sum += k.geographic[j][i].v * k.position[j].d;
    s.velocity[i] = sum;
  }
  for (int i = 0; i < 4; ++i) s.attitude[i] = k.attitude[i].v;
  const Jet(&c)[3][3] = k.body;
  s.heading = -std::atan2(c[1][0].v, c[0][0].v);
  // Moves the negative half of the arctangent's range up by a turn: a heading of 270° first comes
  // out as -90°.
  if (s.heading < 0.0) s.heading += 2.0 * std::numbers::pi;
  // The arcsine returns pitch between -90° and 90°. An attitude built with a pitch beyond that
  // comes back as an equivalent set of three angles.
  s.pitch = std::asin(-c[2][0].v);
  s.roll = std::atan2(c[2][1].v, c[2][2].v);
  return s;
}

void bodyRates(const Trajectory& trajectory, double t, double* angularRate, double* specificForce) {
  const Kinematics k = evaluate(trajectory, t);
  // C_eb = C_en·C_nb with its derivative.
  double c[3][3], cDot[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double value = 0.0, derivative = 0.0;
      for (int m = 0; m < 3; ++m) {
        // The derivative follows the product rule, so it contains both the turning of the
        // geographic axes along the path and the turning of the body against them.
        value += k.geographic[i][m].v * k.body[m][j].v;
        derivative += k.geographic[i][m].d * k.body[m][j].v + k.geographic[i][m].v * k.body[m][j].d;
      }
      c[i][j] = value;
      cDot[i][j] = derivative;
    }
  }
  // [ω_eb×] = C_ebᵀ·Ċ_eb.
  double s[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double sum = 0.0;
      for (int m = 0; m < 3; ++m) sum += c[m][i] * cDot[m][j];
      s[i][j] = sum;
    }
  }
  // Averaging opposite elements keeps the skew part and drops any symmetric rounding residue.
  const double omegaEb[3] = {0.5 * (s[2][1] - s[1][2]), 0.5 * (s[0][2] - s[2][0]), 0.5 * (s[1][0] - s[0][1])};
  const double earth[3] = {0.0, 0.0, kEarthRate};
  double gravity[3];
  // The gradient of the normal potential already includes the centrifugal acceleration. Only the
  // Coriolis term is added below; a separate centrifugal term would count it twice.
  GeographicLib::NormalGravity::WGS84().U(k.position[0].v, k.position[1].v, k.position[2].v, gravity[0],
                                          gravity[1], gravity[2]);
  const double velocity[3] = {k.position[0].d, k.position[1].d, k.position[2].d};
  const double coriolis[3] = {earth[1] * velocity[2] - earth[2] * velocity[1],
                              earth[2] * velocity[0] - earth[0] * velocity[2],
                              earth[0] * velocity[1] - earth[1] * velocity[0]};
  double force[3];
  // Acceleration relative to the earth plus Coriolis, less gravity. At rest this is minus gravity,
  // pointing up. Moving east at 100 m/s at latitude 0 and longitude 0, the Coriolis part is about
  // -0.0146 m/s² along X, which lightens the body.
  for (int i = 0; i < 3; ++i) force[i] = k.position[i].dd + 2.0 * coriolis[i] - gravity[i];
  for (int i = 0; i < 3; ++i) {
    double rate = omegaEb[i];
    double f = 0.0;
    for (int m = 0; m < 3; ++m) {
      // The transpose brings earth-centred vectors into body axes. Adding the earth's rate makes
      // the result inertial, so a body at rest still measures 7.292115e-5 rad/s.
      rate += c[m][i] * earth[m];
      f += c[m][i] * force[m];
    }
    angularRate[i] = rate;
    specificForce[i] = f;
  }
}

ImuSample imuIncrement(const Trajectory& trajectory, double t0, double t1) {
  // Four-point Gauss-Legendre rule: exact to degree 7, far below rounding for the smooth motions here.
  static constexpr double kNodes[4] = {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563,
                                       0.8611363115940526};
  static constexpr double kWeights[4] = {0.3478548451374538, 0.6521451548625461, 0.6521451548625461,
                                         0.3478548451374538};
  // The weights add up to 2, so half the interval times their sum is its length: a constant rate
  // over 0.01 s gives 0.005 · 2 = 0.01 times that rate.
  const double half = 0.5 * (t1 - t0);
  const double middle = 0.5 * (t0 + t1);
  ImuSample sample{};
  for (int n = 0; n < 4; ++n) {
    double rate[3], force[3];
    bodyRates(trajectory, middle + half * kNodes[n], rate, force);
    for (int i = 0; i < 3; ++i) {
      // A plain integral of body-axis components, not a rotation vector. When the rotation axis
      // moves during the sample the two differ, and coning and sculling corrections are left to
      // the consumer.
      sample.angle[i] += half * kWeights[n] * rate[i];
      sample.velocity[i] += half * kWeights[n] * force[i];
    }
  }
  return sample;
}

std::vector<ImuSample> imuSamples(const Trajectory& trajectory, double start, double period, int count) {
  std::vector<ImuSample> samples;
  // The count must not be negative: the cast would make it a huge size and the reservation would
  // throw. Zero gives an empty vector.
  samples.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    // Bounds are computed from the index rather than accumulated, so rounding does not build up
    // and each sample ends exactly where the next begins.
    samples.push_back(imuIncrement(trajectory, start + k * period, start + (k + 1) * period));
  }
  return samples;
}

double meridianRadius(double latitude) {
  const double e2 = eccentricitySquared();
  const double s = std::sin(latitude);
  return semiMajorAxis() * (1.0 - e2) / std::pow(1.0 - e2 * s * s, 1.5);
}

double primeVerticalRadius(double latitude) {
  const double e2 = eccentricitySquared();
  const double s = std::sin(latitude);
  return semiMajorAxis() / std::sqrt(1.0 - e2 * s * s);
}

namespace {

// Offsets north and east of a start point (m, as jets) turned into geodetic coordinates with the radii
// of the start point: exact kinematics, a very nearly flat path.
class LocalPathTrajectory : public Trajectory {
 public:
  // The scales are radians per metre, frozen at the start point, which must not be a pole because
  // the cosine of latitude is a divisor. As the latitude drifts, true speed departs slightly from
  // the nominal one, so compare results with the true state.
  LocalPathTrajectory(double latitude, double longitude, double height)
      : m_latitude(latitude),
        m_longitude(longitude),
        m_height(height),
        m_northScale(1.0 / (meridianRadius(latitude) + height)),
        m_eastScale(1.0 / ((primeVerticalRadius(latitude) + height) * std::cos(latitude))) {}

  void position(Jet t, Jet& latitude, Jet& longitude, Jet& height) const override {
    Jet north, east;
    offsets(t, north, east);
    latitude = m_latitude + m_northScale * north;
    longitude = m_longitude + m_eastScale * east;
    height = Jet::constant(m_height);
  }

 protected:
  virtual void offsets(Jet t, Jet& north, Jet& east) const = 0;

 private:
  double m_latitude;
  double m_longitude;
  double m_height;
  double m_northScale;
  double m_eastScale;
};

class Rest : public LocalPathTrajectory {
 public:
  Rest(double latitude, double longitude, double height, double heading, double roll, double pitch)
      : LocalPathTrajectory(latitude, longitude, height), m_heading(heading), m_roll(roll), m_pitch(pitch) {}

  void attitude(Jet, Jet* q) const override {
    attitudeQuat(Jet::constant(m_heading), Jet::constant(m_roll), Jet::constant(m_pitch), q);
  }

 protected:
  void offsets(Jet, Jet& north, Jet& east) const override {
    north = Jet::constant(0.0);
    east = Jet::constant(0.0);
  }

  double m_heading;
  double m_roll;
  double m_pitch;
};

class StraightLine : public LocalPathTrajectory {
 public:
  StraightLine(double latitude, double longitude, double height, double northSpeed, double eastSpeed)
      : LocalPathTrajectory(latitude, longitude, height), m_north(northSpeed), m_east(eastSpeed) {}

  void attitude(Jet, Jet* q) const override {
    // East comes first in the arctangent to measure clockwise from north: speeds (0, 10) give 90°.
    attitudeQuat(Jet::constant(std::atan2(m_east, m_north)), Jet::constant(0.0), Jet::constant(0.0), q);
  }

 protected:
  void offsets(Jet t, Jet& north, Jet& east) const override {
    north = m_north * t;
    east = m_east * t;
  }

 private:
  double m_north;
  double m_east;
};

class ConstantTurn : public LocalPathTrajectory {
 public:
  // The turn rate must not be zero. A negative rate also makes the radius negative, which mirrors
  // the circle to the west while the start stays northward.
  ConstantTurn(double latitude, double longitude, double height, double speed, double turnRate)
      : LocalPathTrajectory(latitude, longitude, height), m_radius(speed / turnRate), m_rate(turnRate) {}

  void attitude(Jet t, Jet* q) const override {
    attitudeQuat(m_rate * t, Jet::constant(0.0), Jet::constant(0.0), q);
  }

 protected:
  void offsets(Jet t, Jet& north, Jet& east) const override {
    // Differentiating gives speed·cos and speed·sin of the turned angle, so velocity stays along
    // the heading. At 20 m/s and 0.1 rad/s the radius is 200 m, and after a quarter turn both
    // offsets are 200 m.
    north = m_radius * sin(m_rate * t);
    east = m_radius * (1.0 - cos(m_rate * t));
  }

 private:
  double m_radius;
  double m_rate;
};

class Coning : public Rest {
 public:
  Coning(double latitude, double longitude, double height, double heading, double halfAngle, double frequency)
      : Rest(latitude, longitude, height, heading, 0.0, 0.0),
        m_halfAngle(halfAngle),
        m_frequency(frequency) {}

  void attitude(Jet t, Jet* q) const override {
    Jet base[4];
    Rest::attitude(t, base);
    const Jet phase = m_frequency * t;
    const double s = std::sin(m_halfAngle / 2.0);
    // A tilt of constant size about a horizontal axis that itself rotates. At t = 0 the body is
    // already rolled by the half-angle. The body z rate relative to the earth is a constant
    // -2·s²·frequency, although heading does not accumulate: 0.01 rad at 10 rad/s gives about
    // -5e-4 rad/s.
    const Jet cone[4] = {Jet::constant(std::cos(m_halfAngle / 2.0)), s * cos(phase), s * sin(phase),
                         Jet::constant(0.0)};
    // Multiplying on the right applies the cone in the axes of the fixed heading.
    quatMultiply(base, cone, q);
  }

 private:
  double m_halfAngle;
  double m_frequency;
};

// A roll oscillation with a sway along the body's left axis in phase with it.
class Sculling : public LocalPathTrajectory {
 public:
  Sculling(double latitude, double longitude, double height, double heading, double rollAmplitude,
           double swayAcceleration, double frequency)
      : LocalPathTrajectory(latitude, longitude, height),
        m_heading(heading),
        m_roll(rollAmplitude),
        m_sway(swayAcceleration),
        m_frequency(frequency) {}

  void attitude(Jet t, Jet* q) const override {
    attitudeQuat(Jet::constant(m_heading), m_roll * sin(m_frequency * t), Jet::constant(0.0), q);
  }

 protected:
  void offsets(Jet t, Jet& north, Jet& east) const override {
    // Displacement to the left whose acceleration is m_sway·sin(Ωt).
    const Jet left = (-m_sway / (m_frequency * m_frequency)) * sin(m_frequency * t);
    // Left of the heading in north and east parts: heading 0 sends it west, heading 90° north. The
    // motion starts with a sideways speed of -m_sway/m_frequency, so a filter must not be
    // initialised at rest.
    north = std::sin(m_heading) * left;
    east = -std::cos(m_heading) * left;
  }

 private:
  double m_heading;
  double m_roll;
  double m_sway;
  double m_frequency;
};

}  // namespace

std::unique_ptr<Trajectory> restTrajectory(double latitude, double longitude, double height, double heading,
                                           double roll, double pitch) {
  return std::make_unique<Rest>(latitude, longitude, height, heading, roll, pitch);
}

std::unique_ptr<Trajectory> straightLineTrajectory(double latitude, double longitude, double height,
                                                   double northSpeed, double eastSpeed) {
  return std::make_unique<StraightLine>(latitude, longitude, height, northSpeed, eastSpeed);
}

std::unique_ptr<Trajectory> constantTurnTrajectory(double latitude, double longitude, double height,
                                                   double speed, double turnRate) {
  return std::make_unique<ConstantTurn>(latitude, longitude, height, speed, turnRate);
}

std::unique_ptr<Trajectory> coningTrajectory(double latitude, double longitude, double height, double heading,
                                             double halfAngle, double frequency) {
  return std::make_unique<Coning>(latitude, longitude, height, heading, halfAngle, frequency);
}

std::unique_ptr<Trajectory> scullingTrajectory(double latitude, double longitude, double height,
                                               double heading, double rollAmplitude, double swayAcceleration,
                                               double frequency) {
  // The frequency must not be zero, since the sway amplitude divides by its square: 2 m/s² at 10
  // rad/s gives 0.02 m.
  return std::make_unique<Sculling>(latitude, longitude, height, heading, rollAmplitude, swayAcceleration,
                                    frequency);
}

}  // namespace vorna_sim
