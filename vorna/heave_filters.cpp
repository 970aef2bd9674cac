/*
 * Computes filter coefficients and advances the filters one sample at a time. An init or set call
 * has to come before step, and it also clears the history, so a running filter cannot be retuned
 * without a restart from zero.
 */
#include "vorna/heave_filters.h"

void HighPass1::init(double dt, double period) {
  const double k = kHeavePi * dt / period;
  setCoefficients(1.0 / (1.0 + k), (1.0 - k) / (1.0 + k));
}

void HighPass1::setCoefficients(double aValue, double bValue) {
  *this = HighPass1{};
  a = aValue;
  b = bValue;
}

double HighPass1::step(double x) {
  const double y = a * (x - x1) + b * y1;
  x1 = x;
  y1 = y;
  return y;
}

void LeakyIntegrator::init(double dt, double period) {
  *this = LeakyIntegrator{};
  const double k = kHeavePi * dt / period;
  l = (dt / 2.0) / (1.0 + k);
  b = (1.0 - k) / (1.0 + k);
}

double LeakyIntegrator::step(double x) {
  const double y = l * (x + x1) + b * y1;
  x1 = x;
  y1 = y;
  return y;
}

void Biquad::initHighPass(double dt, double period, double zeta, double gain) {
  const double k = kHeavePi * dt / period;
  const double n = 1.0 / (k * k + 2.0 * zeta * k + 1.0);
  setHighPass(n, 2.0 * k * k - 2.0, k * k - 2.0 * zeta * k + 1.0);
  // The gain scales the numerator only, so the poles and the settling stay the same.
  b0 *= gain;
  b1 *= gain;
  b2 *= gain;
}

void Biquad::initIntegrator(double dt, double period, double zeta, double gain) {
  *this = Biquad{};
  const double k = kHeavePi * dt / period;
  const double n = 1.0 / (k * k + 2.0 * zeta * k + 1.0);
  b0 = n * gain * dt / 2.0;
  b1 = 0.0;
  b2 = -b0;
  a1 = n * (2.0 * k * k - 2.0);
  a2 = n * (k * k - 2.0 * zeta * k + 1.0);
}

void Biquad::setHighPass(double n, double c1, double c2) {
  *this = Biquad{};
  b0 = n;
  b1 = -2.0 * n;
  b2 = n;
  a1 = n * c1;
  a2 = n * c2;
}

double Biquad::step(double x) {
  const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  // The older values move first; shifting x1 or y1 beforehand would lose the sample two steps
  // back.
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y;
}
