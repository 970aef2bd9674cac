// Second-order Taylor jets: a value with its first and second time derivatives, carried exactly through
// arithmetic and the elementary functions. The simulator writes its trajectories as functions of a jet
// time, so velocities, accelerations and body rates come out to rounding error.
#ifndef VORNA_TESTS_SIMULATOR_JET_H
#define VORNA_TESTS_SIMULATOR_JET_H

#include <cmath>

namespace vorna_sim {

struct Jet {
  double v = 0.0;   // value
  double d = 0.0;   // first derivative
  double dd = 0.0;  // second derivative

  static Jet constant(double value) { return {value, 0.0, 0.0}; }
  static Jet time(double t) { return {t, 1.0, 0.0}; }
};

inline Jet operator+(Jet a, Jet b) { return {a.v + b.v, a.d + b.d, a.dd + b.dd}; }
inline Jet operator-(Jet a, Jet b) { return {a.v - b.v, a.d - b.d, a.dd - b.dd}; }
inline Jet operator-(Jet a) { return {-a.v, -a.d, -a.dd}; }
inline Jet operator*(Jet a, Jet b) {
  return {a.v * b.v, a.d * b.v + a.v * b.d, a.dd * b.v + 2.0 * a.d * b.d + a.v * b.dd};
}
inline Jet operator*(double k, Jet a) { return {k * a.v, k * a.d, k * a.dd}; }
inline Jet operator*(Jet a, double k) { return k * a; }
inline Jet operator+(Jet a, double k) { return {a.v + k, a.d, a.dd}; }
inline Jet operator+(double k, Jet a) { return a + k; }
inline Jet operator-(Jet a, double k) { return {a.v - k, a.d, a.dd}; }
inline Jet operator-(double k, Jet a) { return {k - a.v, -a.d, -a.dd}; }

// f(a) from f, f′ and f″ at a.v.
inline Jet chain(Jet a, double f, double f1, double f2) { return {f, f1 * a.d, f2 * a.d * a.d + f1 * a.dd}; }

inline Jet inverse(Jet a) { return chain(a, 1.0 / a.v, -1.0 / (a.v * a.v), 2.0 / (a.v * a.v * a.v)); }
inline Jet operator/(Jet a, Jet b) { return a * inverse(b); }
inline Jet operator/(Jet a, double k) { return (1.0 / k) * a; }
inline Jet operator/(double k, Jet a) { return k * inverse(a); }
inline Jet sin(Jet a) { return chain(a, std::sin(a.v), std::cos(a.v), -std::sin(a.v)); }
inline Jet cos(Jet a) { return chain(a, std::cos(a.v), -std::sin(a.v), -std::cos(a.v)); }
inline Jet sqrt(Jet a) {
  const double r = std::sqrt(a.v);
  return chain(a, r, 0.5 / r, -0.25 / (r * a.v));
}

}  // namespace vorna_sim

#endif  // VORNA_TESTS_SIMULATOR_JET_H
