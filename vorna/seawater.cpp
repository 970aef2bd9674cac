/*
 * Turns a measured pressure into a signed altitude by a closed formula, a constant density or a
 * measured water profile. In the profile case a new profile is sorted, merged by pressure, turned
 * into specific-volume differences, resampled to even steps and integrated into a correction
 * table, which later conversions look up and add to the standard-ocean depth. The caller's
 * DepthModuleState carries up to two tables between calls, so it has to be initialised before the
 * first conversion. Scratch arrays have the fixed size kDepthTableCapacity, which bounds the
 * levels handled.
 */
#include "vorna/seawater.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPascalToDecibar = 1e-4;
constexpr double kDecibarToBar = 0.1;
constexpr double kIts90ToIpts68 = 1.00024;
constexpr double kDefaultModuleValue = -1.8062368678254144;

// Gravity of the UNESCO 1983 depth formula at latitude φ and pressure P (dbar).
double unescoGravity(double latitude, double pressure) {
  const double s = std::sin(latitude);
  const double x = s * s;
  return 9.780318 * (1.0 + (5.2788e-3 + 2.36e-5 * x) * x) + 1.092e-6 * pressure;
}

// Numerator of the standard-ocean depth (salinity 35, 0 °C): depth = standardOceanNumerator(P) / g.
double standardOceanNumerator(double p) {
  // Horner form. At p = 1000 dbar the numerator is about 9704.30; divided by the equatorial
  // gravity 9.78141 it gives a depth of about 992.12 m.
  return (((-1.82e-15 * p + 2.279e-10) * p - 2.2512e-5) * p + 9.72659) * p;
}

// EOS-80 density at salinity s, IPTS-68 temperature t (°C) and pressure p (bar).
double eos80(double s, double t, double p) {
  const double s15 = s * std::sqrt(s);
  // Standard mean ocean water at one atmosphere.
  const double rhoW =
      999.842594 +
      t * (6.793952e-2 + t * (-9.095290e-3 + t * (1.001685e-4 + t * (-1.120083e-6 + t * 6.536332e-9))));
  const double rho0 = rhoW +
                      s * (0.824493 + t * (-4.0899e-3 + t * (7.6438e-5 + t * (-8.2467e-7 + t * 5.3875e-9)))) +
                      s15 * (-5.72466e-3 + t * (1.0227e-4 + t * -1.6546e-6)) + 4.8314e-4 * s * s;
  // Pressure here is relative to the surface, so 0 means one atmosphere and the compression term
  // vanishes.
  if (p == 0.0) return rho0;
  // Secant bulk modulus K(s, t, p) in bar.
  const double kW = 19652.21 + t * (148.4206 + t * (-2.327105 + t * (1.360477e-2 + t * -5.155288e-5)));
  const double aW = 3.239908 + t * (1.43713e-3 + t * (1.16092e-4 + t * -5.77905e-7));
  const double bW = 8.50935e-5 + t * (-6.12293e-6 + t * 5.2787e-8);
  const double k0 = kW + s * (54.6746 + t * (-0.603459 + t * (1.09987e-2 + t * -6.1670e-5))) +
                    s15 * (7.944e-2 + t * (1.6483e-2 + t * -5.3009e-4));
  const double a = aW + s * (2.2838e-3 + t * (-1.0981e-5 + t * -1.6078e-6)) + 1.91075e-4 * s15;
  const double b = bW + s * (-9.9348e-7 + t * (2.0816e-8 + t * 9.1697e-10));
  const double k = k0 + p * (a + p * b);
  return rho0 / (1.0 - p / k);
}

// Builds the table of a new profile: levels sorted by pressure, levels of equal pressure merged (the
// first in sorted order supplies salinity and temperature).
void buildTable(const PressureConversionInputs& in, DepthCorrectionTable& table) {
  // Levels beyond the capacity are dropped in input order, before the sort, so they need not be
  // the deepest ones.
  const int n = std::clamp(in.levelCount, 0, kDepthTableCapacity);
  table.count = 0;
  table.time = in.profileTime;
  if (n == 0 || in.salinity == nullptr || in.temperature == nullptr || in.pressure == nullptr) return;
  std::int32_t order[kDepthTableCapacity];
  double salinity[kDepthTableCapacity];
  double temperature[kDepthTableCapacity];
  double pressure[kDepthTableCapacity];
  vorna_sortIndex(in.pressure, n, order);
  vorna_applyPermutation(in.salinity, order, n, salinity);
  vorna_applyPermutation(in.temperature, order, n, temperature);
  vorna_applyPermutation(in.pressure, order, n, pressure);
  double unique[kDepthTableCapacity];
  std::int32_t index[kDepthTableCapacity];
  int uniqueCount = 0;
  // The index array is 1-based, hence the subtraction of 1 in the loop below.
  vorna_uniqueWithIndex(pressure, n, unique, &uniqueCount, index);
  double uniqueSalinity[kDepthTableCapacity];
  double uniqueTemperature[kDepthTableCapacity];
  for (int k = n - 1; k >= 0; --k) {  // downwards, so the first level of each pressure is written last
    uniqueSalinity[index[k] - 1] = salinity[k];
    uniqueTemperature[index[k] - 1] = temperature[k];
  }
  vorna_depthCorrectionTable(uniqueSalinity, uniqueTemperature, unique, uniqueCount, in.latitude, table);
}

double correctionAt(const DepthCorrectionTable& table, double pressure) {
  return vorna_tableInterpolate(table.pressure, table.correction, table.count, pressure);
}

}  // namespace

double vorna_pressureToAltitude(const PressureConversionInputs& in, DepthModuleState& module, bool* valid) {
  bool usable = false;
  // Negative zero, so that the negation in vorna_pressureToDepth gives a plain 0 when no mode
  // applies.
  double altitude = -0.0;
  double p = in.measuredPressure;
  if (in.subtractAtmosphericPressure) p -= in.atmosphericPressure;
  p *= kPascalToDecibar;
  const double g = unescoGravity(in.latitude, p);
  switch (in.mode) {
    case kDepthStandardOcean:
      altitude = -standardOceanNumerator(p) / g;
      usable = true;
      break;
    case kDepthConstantDensity:
      if (in.waterDensity > 0.0 && g > 0.0) {
        // The factor 10000 takes dbar back to Pa. With p = 100 dbar, g = 9.81 and 1025 kg/m³ the
        // altitude is about -99.45 m.
        altitude = -(p * 10000.0) / (g * in.waterDensity);
        usable = true;
      }
      break;
    case kDepthDensityProfile: {
      // newProfile should be true for one conversion per profile: repeated with interpolation on,
      // it would push the newest table into table 1 and leave two tables of the same profile to
      // blend.
      if (in.newProfile) {
        const bool keepPrevious = in.interpolateProfiles && module.table2Present != 0;
        // The copy has to come before buildTable, which overwrites tables[1].
        if (keepPrevious) module.tables[0] = module.tables[1];
        module.table1Present = keepPrevious ? 1 : 0;
        buildTable(in, module.tables[1]);
        // An empty table (fewer than three levels, or the profile unloaded) leaves no correction.
        module.table2Present = module.tables[1].count > 0 ? 1 : 0;
        // Without a newest table there is nothing to blend towards, so the previous one is given
        // up as well.
        if (module.table2Present == 0) module.table1Present = 0;
        module.interpolationActive = module.table1Present;
        module.profileChanged = 0;
      }
      // Leaves usable false and the altitude at negative zero, so the caller sees an invalid
      // conversion rather than an uncorrected depth.
      if (module.table2Present == 0) break;
      double d = correctionAt(module.tables[1], p);
      if (in.interpolateProfiles && module.table1Present != 0) {
        d = vorna_interpolateInTime(module.tables[0].time, correctionAt(module.tables[0], p),
                                    module.tables[1].time, d, in.currentTime);
      }
      // Both terms are positive-down metres: the table's correction and the standard-ocean depth
      // at the same pressure.
      altitude = -(d + standardOceanNumerator(p) / g);
      usable = true;
      break;
    }
    default: break;
  }
  if (valid != nullptr) {
    *valid = usable && std::isfinite(p) && std::isfinite(altitude) &&
             altitude >= -kDepthConversionMaximumDepth && altitude <= kDepthConversionMaximumAltitude;
  }
  return altitude;
}

bool vorna_pressureToDepth(const PressureConversionInputs& inputs, DepthModuleState& module, double& depth) {
  bool valid = false;
  depth = -vorna_pressureToAltitude(inputs, module, &valid);
  return valid;
}

void vorna_seawaterDensity(const double* salinity, const double* temperature, const double* pressure,
                           int count, double* density) {
  for (int k = 0; k < count; ++k) {
    density[k] = eos80(salinity[k], temperature[k] * kIts90ToIpts68, pressure[k] * kDecibarToBar);
  }
}

void vorna_depthCorrectionTable(const double* salinity, const double* temperature, const double* pressure,
                                int n, double latitude, DepthCorrectionTable& table) {
  // Set before the early return, so a short profile leaves an empty table and not the previous
  // contents.
  table.count = 0;
  n = std::min(n, kDepthTableCapacity);
  // Three levels at least: the integration windows span three points.
  if (n < 3) return;
  const double s = std::sin(latitude);
  const double s2 = std::sin(2.0 * latitude);
  const double gt = 9.780318 * (1.0 + 0.0053024 * s * s - 5.9e-6 * s2 * s2);
  double delta[kDepthTableCapacity];
  for (int i = 0; i < n; ++i) {
    double rho = 0.0;
    double rho0 = 0.0;
    const double standardS = 35.0;
    const double standardT = 0.0;
    vorna_seawaterDensity(&salinity[i], &temperature[i], &pressure[i], 1, &rho);
    vorna_seawaterDensity(&standardS, &standardT, &pressure[i], 1, &rho0);
    // Specific-volume difference in m³/kg times 10000 Pa per dbar over gravity gives metres of
    // depth per dbar, so integrating over dbar yields metres directly.
    delta[i] = (1.0 / rho - 1.0 / rho0) * 10000.0 / gt;
  }
  // The resampled grid has an odd number of points: 6 levels give m = 5, and the finished table
  // then has m - 1 = 4 entries, ending one step before the last pressure.
  const int m = n % 2 == 0 ? n - 1 : n;
  const double first = pressure[0];
  const double last = pressure[n - 1];
  double resampledPressure[kDepthTableCapacity];
  double resampled[kDepthTableCapacity];
  // The exact ends of vorna_linspace matter here: a grid point even slightly outside the curve
  // would be interpolated as 0.
  vorna_linspace(first, last, m, resampledPressure);
  vorna_interpolateLinear(pressure, delta, n, resampledPressure, m, resampled);
  // Each three-point window, halved, is the integral over one step, so the sum of the first k + 1
  // windows belongs to the pressure p(k+1); the table starts at the first pressure with no correction,
  // so that the surface stays at zero depth and a uniform δ gives δ·(p − p(0)) exactly.
  const double h = (last - first) / (m - 1);
  table.pressure[0] = resampledPressure[0];
  table.correction[0] = 0.0;
  for (int k = 0; k < m - 2; ++k) {
    table.pressure[k + 1] = resampledPressure[k + 1];
    table.correction[k + 1] = resampled[k] + 4.0 * resampled[k + 1] + resampled[k + 2];
  }
  vorna_cumulativeSum(table.correction, m - 1);
  // With three levels at 0, 100 and 200 dbar, h is 100; a uniform δ makes the single window 6δ,
  // and 6δ · 100 / 6 = 100δ at 100 dbar.
  for (int k = 1; k < m - 1; ++k) table.correction[k] *= h / 6.0;
  table.count = m - 1;
}

void vorna_depthModuleInitialize(DepthModuleState& module) {
  module = DepthModuleState{};
  for (auto& pair : module.scaleValues) {
    pair[0] = 1.0;
    pair[1] = 1.0;
  }
  module.defaultValue = kDefaultModuleValue;
}

// Works on positions only and leaves the values untouched. For {30, 10, 20} the index goes from
// {1, 2, 3} to {2, 1, 3} after width 1 and to {2, 3, 1} after width 2. At most kDepthTableCapacity
// elements are sorted, the size of the work array.
void vorna_sortIndex(const double* values, int n, std::int32_t* index) {
  if (n <= 0) return;
  for (int k = 0; k < n; ++k) index[k] = k + 1;
  // Bottom-up merge sort of the indexes: stable, so equal values keep their input order.
  std::int32_t work[kDepthTableCapacity];
  std::int32_t* from = index;
  std::int32_t* to = work;
  const int limit = std::min(n, kDepthTableCapacity);
  for (int width = 1; width < limit; width *= 2) {
    for (int left = 0; left < limit; left += 2 * width) {
      const int middle = std::min(left + width, limit);
      const int right = std::min(left + 2 * width, limit);
      int i = left;
      int j = middle;
      int k = left;
      while (i < middle && j < right) {
        // The strict comparison takes the left run on a tie, which is what keeps the sort stable;
        // buildTable relies on it to pick the first level of equal pressures.
        to[k++] = values[from[j] - 1] < values[from[i] - 1] ? from[j++] : from[i++];
      }
      while (i < middle) to[k++] = from[i++];
      while (j < right) to[k++] = from[j++];
    }
    std::swap(from, to);
  }
  // The buffers swap after each pass, so an odd number of passes ends in the work array and has to
  // be copied back.
  if (from != index) std::copy_n(from, limit, index);
}

void vorna_sortWithIndex(double* values, int n, double* permutation) {
  if (n <= 0) return;
  const int limit = std::min(n, kDepthTableCapacity);
  std::int32_t index[kDepthTableCapacity];
  double sorted[kDepthTableCapacity];
  vorna_sortIndex(values, limit, index);
  // Gathered into a separate array because vorna_applyPermutation would read overwritten values if
  // its output were its input.
  vorna_applyPermutation(values, index, limit, sorted);
  for (int k = 0; k < limit; ++k) {
    values[k] = sorted[k];
    permutation[k] = index[k];
  }
}

void vorna_applyPermutation(const double* values, const std::int32_t* permutation, int n, double* out) {
  for (int k = 0; k < n; ++k) out[k] = values[permutation[k] - 1];
}

bool vorna_nearlyEqual(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return false;
  // The difference of two equal infinities is NaN, so infinities are compared directly.
  if (std::isinf(a) || std::isinf(b)) return a == b;
  const double larger = std::max(std::fabs(a), std::fabs(b));
  // Half a unit in the last place of the larger magnitude.
  const double halfUlp = (std::nextafter(larger, std::numeric_limits<double>::infinity()) - larger) / 2.0;
  // The equality test is needed for two zeros, where half of the smallest denormal rounds to 0 and
  // the strict comparison fails.
  return std::fabs(a - b) < halfUlp || a == b;
}

void vorna_uniqueWithIndex(const double* sorted, int n, double* unique, int* uniqueCount,
                           std::int32_t* index) {
  int count = 0;
  for (int k = 0; k < n; ++k) {
    // Compares with the last value kept, not with the preceding element. {5, 5, 8} gives the
    // unique values {5, 8} and the index {1, 1, 2}.
    if (count == 0 || !vorna_nearlyEqual(sorted[k], unique[count - 1])) unique[count++] = sorted[k];
    index[k] = count;
  }
  *uniqueCount = count;
}

void vorna_cumulativeSum(double* values, int n) {
  for (int k = 1; k < n; ++k) values[k] += values[k - 1];
}

void vorna_linspace(double a, double b, double count, double* out) {
  // Written as a negation so that a NaN count returns too, with nothing stored.
  if (!(count >= 1.0)) return;
  // Limited before the cast, since converting a double beyond the int range is undefined.
  const int n = static_cast<int>(std::floor(std::min(count, 2147483647.0)));
  out[0] = a;
  if (n == 1) {
    out[0] = b;
    return;
  }
  // Stored directly, because a + k * step could miss b by rounding.
  out[n - 1] = b;
  const double steps = n - 1;
  constexpr double kHalfMax = 8.988465674311579e307;
  const bool opposite = (a < 0.0) != (b < 0.0);
  if (opposite && (std::fabs(a) > kHalfMax || std::fabs(b) > kHalfMax)) {
    // b − a would overflow: scale each end on its own.
    for (int k = 1; k < n - 1; ++k) out[k] = a + b * (k / steps) - a * (k / steps);
    return;
  }
  const double step = (b - a) / steps;
  for (int k = 1; k < n - 1; ++k) out[k] = a + k * step;
}

// Outputs start at 0, and the early returns and the skipped abscissae below rely on that fill. The
// curve has to be monotonic for the bisection to find the right interval.
void vorna_interpolateLinear(const double* x, const double* y, int n, const double* xq, int m, double* out) {
  for (int k = 0; k < m; ++k) out[k] = 0.0;
  if (n <= 0) return;
  for (int i = 0; i < n; ++i) {
    if (std::isnan(x[i])) return;
  }
  // A decreasing curve is read from its end.
  const bool reversed = n > 1 && x[n - 1] < x[0];
  auto xAt = [&](int i) { return reversed ? x[n - 1 - i] : x[i]; };
  auto yAt = [&](int i) { return reversed ? y[n - 1 - i] : y[i]; };
  const double low = xAt(0);
  const double high = xAt(n - 1);
  for (int k = 0; k < m; ++k) {
    const double q = xq[k];
    // The negated range test also skips a NaN abscissa.
    if (!(q >= low && q <= high)) continue;
    int lo = 0;
    int hi = n - 1;
    // Keeps xAt(lo) <= q <= xAt(hi) until the two are neighbours; a single-point curve skips the
    // loop with lo equal to hi.
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      if (xAt(mid) <= q) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    const double x0 = xAt(lo);
    const double x1 = xAt(hi);
    // Nodes return their stored value exactly, and the test for equal abscissae prevents a
    // division by zero.
    if (q == x0 || x1 == x0) {
      out[k] = yAt(lo);
    } else if (q == x1) {
      out[k] = yAt(hi);
    } else {
      const double r = (q - x0) / (x1 - x0);
      out[k] = yAt(lo) + r * (yAt(hi) - yAt(lo));
    }
  }
}

double vorna_tableInterpolate(const double* x, const double* y, int n, double xq) {
  if (n <= 0) return 0.0;
  if (xq <= x[0]) return y[0];
  // Past this point a pressure that is not NaN lies strictly inside the table, so the bisection
  // has two distinct ends.
  if (xq >= x[n - 1]) return y[n - 1];
  int lo = 0;
  int hi = n - 1;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (x[mid] <= xq) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  if (xq == x[lo]) return y[lo];
  return y[lo] + (xq - x[lo]) / (x[hi] - x[lo]) * (y[hi] - y[lo]);
}

// Values of 2 at time 100 and 4 at time 200 give 3 at time 150. The range tests look at both
// times, so the order of tA and tB does not matter for the blend.
double vorna_interpolateInTime(double tA, double dA, double tB, double dB, double t) {
  if (t < tA && t < tB) return dA;
  if (t > tA && t > tB) return dB;
  if (dA != dB && tA != tB) return dA + (dB - dA) * (t - tA) / (tB - tA);
  return dA;
}
