// The recursive filters of the heave module, from their continuous forms by the bilinear transform
// without pre-warping (K = π·dt/T). Each keeps its last inputs and outputs; all start at zero.
#ifndef VORNA_HEAVE_FILTERS_H
#define VORNA_HEAVE_FILTERS_H

inline constexpr double kHeavePi = 3.14159265358979;

// s/(s + 2π/T): y = a·(x − x₋₁) + b·y₋₁.
struct HighPass1 {
  double a = 0.0, b = 0.0, x1 = 0.0, y1 = 0.0;
  void init(double dt, double period);
  void setCoefficients(double aValue, double bValue);
  double step(double x);
};

// 1/(s + 2π/T): y = l·(x + x₋₁) + b·y₋₁.
struct LeakyIntegrator {
  double l = 0.0, b = 0.0, x1 = 0.0, y1 = 0.0;
  void init(double dt, double period);
  double step(double x);
};

// Second-order sections over s² + 2ζω·s + ω², ω = 2π/T0: the high-pass g·s² (numerator g·(1, −2, 1)) and
// the integrating band-pass g·s (numerator g·dt/2·(1, 0, −1)).
struct Biquad {
  double b0 = 0.0, b1 = 0.0, b2 = 0.0;  // numerator, already scaled by n
  double a1 = 0.0, a2 = 0.0;            // 2K² − 2 and K² − 2ζK + 1, scaled by n
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
  void initHighPass(double dt, double period, double zeta, double gain);
  void initIntegrator(double dt, double period, double zeta, double gain);
  void setHighPass(double n, double c1, double c2);
  double step(double x);
};

#endif  // VORNA_HEAVE_FILTERS_H
