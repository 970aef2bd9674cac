// Seawater density and pressure-to-depth: the conversion of a depth sensor's pressure into an altitude
// (negative below the surface) in one of three modes, the 1980 equation of state of seawater used for
// measured density profiles, the depth-correction table of a profile, and the small numeric routines
// the profile mode needs.
//
// Units: pressure in Pa at the inputs, dbar in the formulas (Pa × 1e-4), bar inside the equation of
// state (dbar × 0.1); gravity m/s²; density kg/m³; temperatures °C (ITS-90 at the inputs).
#ifndef VORNA_SEAWATER_H
#define VORNA_SEAWATER_H

#include <cstdint>

inline constexpr int kDepthTableCapacity = 1000;

// Depth calculation modes ("stdo", "avrd", "denp").
inline constexpr std::int32_t kDepthStandardOcean = 0;
inline constexpr std::int32_t kDepthConstantDensity = 1;
inline constexpr std::int32_t kDepthDensityProfile = 2;

// The pressures (dbar) and depth corrections (m) of one profile, in ascending pressure.
struct DepthCorrectionTable {
  double pressure[kDepthTableCapacity];
  double correction[kDepthTableCapacity];
  std::int32_t count;
  double time;  // s, the time given with the profile
};

// Depth module record: table 1 is the previous profile's while the correction passes from one
// profile to the next, table 2 the newest.
struct DepthModuleState {
  std::uint8_t profileChanged;  // a new profile (or its unloading) waits for the next conversion
  DepthCorrectionTable tables[2];
  std::uint8_t table1Present;
  std::uint8_t table2Present;
  std::uint8_t interpolationActive;
  std::uint8_t tablePending;
  double scaleValues[10][2];
  double defaultValue;
};

// One conversion's inputs (the profile arrays are not copied).
struct PressureConversionInputs {
  std::int32_t mode;
  bool subtractAtmosphericPressure;
  const double* salinity;     // practical salinity
  const double* temperature;  // °C, ITS-90
  const double* pressure;     // dbar
  std::int32_t levelCount;
  bool interpolateProfiles;
  bool newProfile;
  double measuredPressure;     // Pa, absolute
  double atmosphericPressure;  // Pa
  double latitude;             // rad
  double waterDensity;         // kg/m³
  double profileTime;          // s
  double currentTime;          // s
};

// Deepest depth and highest altitude (m) that a pressure conversion may give and still be used.
inline constexpr double kDepthConversionMaximumDepth = 12000.0;
inline constexpr double kDepthConversionMaximumAltitude = 200.0;

// The altitude (m) of the pressure; −0 for an unknown mode and for mode 1 with a non-positive density.
// When valid is given it tells whether the altitude may be used as a measurement: a known mode, a
// finite pressure, a positive density (mode 1), a correction table (mode 2, from a profile of at
// least three levels), and a finite result between the bounds above.
double vorna_pressureToAltitude(const PressureConversionInputs& inputs, DepthModuleState& module,
                                bool* valid = nullptr);
// The depth (m, positive down) of the same conversion; false when the depth may not be used.
bool vorna_pressureToDepth(const PressureConversionInputs& inputs, DepthModuleState& module, double& depth);

// EOS-80 densities (kg/m³) of `count` levels: salinity, ITS-90 temperature (°C), pressure (dbar).
void vorna_seawaterDensity(const double* salinity, const double* temperature, const double* pressure,
                           int count, double* density);

// The correction table of a profile of n levels sorted by pressure (dbar) at the latitude (rad): the
// integral of the specific-volume difference to the standard ocean, from 0 at the first pressure. A
// profile of fewer than three levels gives an empty table.
void vorna_depthCorrectionTable(const double* salinity, const double* temperature, const double* pressure,
                                int n, double latitude, DepthCorrectionTable& table);

// Clears the record and writes its defaults.
void vorna_depthModuleInitialize(DepthModuleState& module);

// Numeric routines of the profile mode. Indexes in and out are 1-based.
// Stable merge sort: index[k] is the 1-based position in `values` of the k-th smallest value.
void vorna_sortIndex(const double* values, int n, std::int32_t* index);
// Sorts in place; the permutation is returned as doubles.
void vorna_sortWithIndex(double* values, int n, double* permutation);
// out[k] = values[permutation[k] − 1].
void vorna_applyPermutation(const double* values, const std::int32_t* permutation, int n, double* out);
// Unique values of a sorted array (values equal by vorna_nearlyEqual merge into the first), their
// count, and for each input element the 1-based index of its unique value.
void vorna_uniqueWithIndex(const double* sorted, int n, double* unique, int* uniqueCount,
                           std::int32_t* index);
// |a − b| below half a unit in the last place of the larger magnitude; equal infinities are equal,
// NaN equals nothing.
bool vorna_nearlyEqual(double a, double b);
void vorna_cumulativeSum(double* values, int n);
// floor(count) values from a to b, the ends exact.
void vorna_linspace(double a, double b, double count, double* out);
// Linear interpolation of the curve (x, y) of n points at m abscissae; a decreasing curve is reversed
// first; abscissae outside the curve give 0; a NaN among the curve's abscissae gives all 0.
void vorna_interpolateLinear(const double* x, const double* y, int n, const double* xq, int m, double* out);
// Linear interpolation in an ascending table, held at its ends.
double vorna_tableInterpolate(const double* x, const double* y, int n, double xq);
// dA before both times, dB after both, else the linear blend (dA when the values or the times agree).
double vorna_interpolateInTime(double tA, double dA, double tB, double dB, double t);

#endif  // VORNA_SEAWATER_H
