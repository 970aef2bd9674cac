// Seawater density and pressure to depth: the published check values, the three modes, the profile
// mode's correction table, the depths that may not be used, and the numeric routines.
#include "vorna/seawater.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "vorna/attitude.h"

namespace {

constexpr double kDeg = vorna_constants::kDegToRad;
constexpr double kDecibar = 1e4;  // Pa

struct Profile {
  std::vector<double> salinity;
  std::vector<double> temperature;
  std::vector<double> pressure;  // dbar
};

// Builds inputs with the pressure turned from decibars into pascals. Subtraction of the
// atmospheric pressure is not switched on here, so 10 dbar counts as 100000 Pa of water pressure
// until a test sets that flag.
PressureConversionInputs conversion(std::int32_t mode, double pressureDbar, double latitude) {
  PressureConversionInputs in{};
  in.mode = mode;
  in.measuredPressure = pressureDbar * kDecibar;
  in.atmosphericPressure = 101325.0;
  in.latitude = latitude;
  in.waterDensity = 1025.0;
  return in;
}

// The inputs keep bare pointers into the profile's vectors, so the profile must outlive them and
// must not be resized while they are in use. Setting newProfile tells the next conversion to take
// this profile in.
void useProfile(PressureConversionInputs& in, const Profile& p) {
  in.salinity = p.salinity.data();
  in.temperature = p.temperature.data();
  in.pressure = p.pressure.data();
  in.levelCount = static_cast<std::int32_t>(p.pressure.size());
  in.newProfile = true;
}

// Levels are evenly spaced from 0 down to the deepest pressure: 5 levels to 500 dbar give 0, 125,
// 250, 375 and 500. At least two levels are needed, because the spacing divides by levels - 1.
Profile uniformProfile(double salinity, double temperature, int levels, double deepest) {
  Profile p;
  for (int k = 0; k < levels; ++k) {
    p.salinity.push_back(salinity);
    p.temperature.push_back(temperature);
    p.pressure.push_back(deepest * k / (levels - 1));
  }
  return p;
}

// Every call starts from a freshly initialised module, so no correction table carries over from an
// earlier conversion. Tests that need the tables kept between calls hold a module of their own.
double altitudeOf(const PressureConversionInputs& in, bool* valid = nullptr) {
  DepthModuleState module{};
  vorna_depthModuleInitialize(module);
  return vorna_pressureToAltitude(in, module, valid);
}

TEST(SeawaterDensity, Eos80CheckValue) {
  const double s = 35.0;
  // The function takes ITS-90 temperatures while the check value is given on IPTS-68, whose
  // readings are larger by the factor 1.00024; the argument is therefore about 24.994.
  const double t = 25.0 / 1.00024;  // ITS-90 for 25 °C IPTS-68
  const double p = 10000.0;         // dbar, 1000 bar
  double rho = 0.0;
  vorna_seawaterDensity(&s, &t, &p, 1, &rho);
  EXPECT_NEAR(rho, 1062.53817, 5e-6);
  // The surface value of the same water (EOS-80 tables: 1023.343 at S 35, 25 °C).
  const double zero = 0.0;
  vorna_seawaterDensity(&s, &t, &zero, 1, &rho);
  EXPECT_NEAR(rho, 1023.343, 1e-3);
}

TEST(PressureToAltitude, StandardOceanCheckValues) {
  // Altitude is positive upwards, so depths below the surface come out negative.
  EXPECT_NEAR(altitudeOf(conversion(kDepthStandardOcean, 1000.0, 0.0)), -992.117, 5e-4);
  EXPECT_NEAR(altitudeOf(conversion(kDepthStandardOcean, 10000.0, 30.0 * kDeg)), -9712.653, 5e-4);
}

TEST(PressureToAltitude, ConstantDensity) {
  // Here x is the squared sine of the latitude, 0.5 at 45 degrees. Gravity grows with latitude and
  // slightly with pressure in decibars, giving about 9.8062 m/s², and 100000 / (9.8062 * 1025) is
  // about 9.949 m.
  const double x = std::sin(45.0 * kDeg) * std::sin(45.0 * kDeg);
  const double g = 9.780318 * (1.0 + (5.2788e-3 + 2.36e-5 * x) * x) + 1.092e-6 * 10.0;
  EXPECT_DOUBLE_EQ(altitudeOf(conversion(kDepthConstantDensity, 10.0, 45.0 * kDeg)),
                   -100000.0 / (g * 1025.0));
  EXPECT_NEAR(altitudeOf(conversion(kDepthConstantDensity, 10.0, 45.0 * kDeg)), -9.949, 5e-4);
}

// The mode table: what each mode gives and whether the result may be used.
TEST(PressureToAltitude, ModeTable) {
  struct Case {
    const char* name;
    std::int32_t mode;
    double density;
    double pressureDbar;
    bool withProfile;
    bool valid;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"standard ocean", kDepthStandardOcean, 1025.0, 100.0, false, true},
      {"constant density", kDepthConstantDensity, 1025.0, 100.0, false, true},
      {"zero density", kDepthConstantDensity, 0.0, 100.0, false, false},
      {"negative density", kDepthConstantDensity, -1025.0, 100.0, false, false},
      {"profile", kDepthDensityProfile, 1025.0, 100.0, true, true},
      {"profile mode without a profile", kDepthDensityProfile, 1025.0, 100.0, false, false},
      {"unknown mode", 3, 1025.0, 100.0, false, false},
      {"NaN pressure", kDepthStandardOcean, 1025.0, nan, false, false},
      {"deeper than any sea", kDepthStandardOcean, 1025.0, 20000.0, false, false},
      {"far above the surface", kDepthConstantDensity, 1025.0, -1000.0, false, false},
  };
  const Profile profile = uniformProfile(34.0, 10.0, 11, 1000.0);
  for (const Case& c : cases) {
    PressureConversionInputs in = conversion(c.mode, c.pressureDbar, 0.5);
    // Set after the helper, which fills in 1025, so that the zero and negative density rows take
    // effect.
    in.waterDensity = c.density;
    if (c.withProfile) useProfile(in, profile);
    // The flag starts as the opposite of the expected answer, so a conversion that leaves it
    // untouched fails the row.
    bool valid = !c.valid;
    const double altitude = altitudeOf(in, &valid);
    EXPECT_EQ(valid, c.valid) << c.name;
    // Keeps only the rows refused for their mode, density or missing profile. The NaN, 20000 dbar
    // and -1000 dbar rows are refused because of the pressure itself, and their altitude is not
    // checked.
    if (!c.valid && !std::isnan(c.pressureDbar) && c.pressureDbar < 10000.0 && c.pressureDbar > 0.0) {
      EXPECT_EQ(altitude, 0.0) << c.name;
      // The equality above accepts both zeros, so the sign bit is needed to tell -0 from +0.
      EXPECT_TRUE(std::signbit(altitude)) << c.name << ": -0";
    }
  }
}

TEST(PressureToAltitude, AtmosphericPressureAloneIsTheSurfaceInEveryMode) {
  const Profile profile = uniformProfile(30.0, 15.0, 5, 500.0);
  for (std::int32_t mode : {kDepthStandardOcean, kDepthConstantDensity, kDepthDensityProfile}) {
    PressureConversionInputs in = conversion(mode, 0.0, 0.3);
    // With the subtraction on, measured minus atmospheric pressure is exactly 0 Pa, which allows
    // an exact comparison in each mode.
    in.measuredPressure = in.atmosphericPressure;
    in.subtractAtmosphericPressure = true;
    if (mode == kDepthDensityProfile) useProfile(in, profile);
    EXPECT_EQ(altitudeOf(in), 0.0) << "mode " << mode;
  }
}

TEST(PressureToAltitude, StandardProfileEqualsTheStandardOcean) {
  // Salinity 35 at 0 °C is the standard ocean's own water, so the profile's correction must
  // vanish. The pressures cover a point between levels (137 dbar, levels 200 apart) and one below
  // the deepest level (5000 against 4000).
  const Profile profile = uniformProfile(35.0, 0.0, 21, 4000.0);
  for (double p : {0.0, 137.0, 2500.0, 4000.0, 5000.0}) {
    PressureConversionInputs in = conversion(kDepthDensityProfile, p, 0.7);
    useProfile(in, profile);
    EXPECT_NEAR(altitudeOf(in), altitudeOf(conversion(kDepthStandardOcean, p, 0.7)), 1e-9) << p;
  }
}

TEST(PressureToAltitude, LighterWaterIsDeeperForOnePressure) {
  // Warm fresh-ish water has less mass per metre, so one pressure lies deeper than in the standard ocean.
  const Profile profile = uniformProfile(30.0, 20.0, 11, 1000.0);
  PressureConversionInputs in = conversion(kDepthDensityProfile, 800.0, 0.7);
  useProfile(in, profile);
  const double standard = altitudeOf(conversion(kDepthStandardOcean, 800.0, 0.7));
  // Altitudes are negative, so deeper means smaller; the difference must exceed one metre.
  EXPECT_LT(altitudeOf(in), standard - 1.0);
}

TEST(PressureToAltitude, TablesPassFromOneProfileToTheNext) {
  // One module serves all the calls below, because the tables of both profiles have to survive
  // from one conversion to the next.
  DepthModuleState module{};
  vorna_depthModuleInitialize(module);
  const Profile standard = uniformProfile(35.0, 0.0, 11, 1000.0);
  const Profile warm = uniformProfile(30.0, 20.0, 11, 1000.0);
  PressureConversionInputs in = conversion(kDepthDensityProfile, 800.0, 0.7);
  in.interpolateProfiles = true;
  useProfile(in, standard);
  in.profileTime = 0.0;
  const double first = vorna_pressureToAltitude(in, module);
  useProfile(in, warm);
  in.profileTime = 100.0;
  in.currentTime = 100.0;
  const double second = vorna_pressureToAltitude(in, module);
  // Cleared so that the following calls work from the two stored tables instead of taking the warm
  // profile in again.
  in.newProfile = false;
  // Time 50 lies halfway between the profile times 0 and 100, so the altitude is the mean of the
  // two results.
  in.currentTime = 50.0;
  const double middle = vorna_pressureToAltitude(in, module);
  EXPECT_EQ(module.table1Present, 1);
  EXPECT_NEAR(middle, (first + second) / 2.0, 1e-9);
  // A time before the first profile is held at that profile and not extrapolated.
  in.currentTime = -10.0;
  EXPECT_DOUBLE_EQ(vorna_pressureToAltitude(in, module), first);
}

TEST(DepthCorrectionTable, NeedsThreeLevels) {
  DepthCorrectionTable table{};
  const double s[2] = {35.0, 35.0};
  const double t[2] = {5.0, 5.0};
  const double p[2] = {0.0, 100.0};
  // A leftover count shows that two levels really reset the table to empty.
  table.count = 7;
  vorna_depthCorrectionTable(s, t, p, 2, 0.5, table);
  EXPECT_EQ(table.count, 0);
  const double s3[4] = {35.0, 35.0, 35.0, 35.0};
  const double t3[4] = {5.0, 5.0, 5.0, 5.0};
  const double p3[4] = {0.0, 100.0, 200.0, 300.0};
  vorna_depthCorrectionTable(s3, t3, p3, 4, 0.5, table);
  EXPECT_EQ(table.count, 2);  // four levels resample to three: the start and one window
  EXPECT_DOUBLE_EQ(table.pressure[0], 0.0);
  EXPECT_EQ(table.correction[0], 0.0);
  // Three even levels over 0 to 300 dbar are 0, 150 and 300, so the second entry lies at 150 and
  // not at the original 100.
  EXPECT_DOUBLE_EQ(table.pressure[1], 150.0);
}

TEST(DepthCorrectionTable, NanPressureGivesZeroCorrection) {
  const double s[3] = {30.0, 30.0, 30.0};
  const double t[3] = {20.0, 20.0, 20.0};
  // The NaN sits in the middle level. The table keeps its usual two entries, but the correction
  // becomes 0 so that NaN does not spread into the altitude.
  const double p[3] = {0.0, std::numeric_limits<double>::quiet_NaN(), 200.0};
  DepthCorrectionTable table{};
  vorna_depthCorrectionTable(s, t, p, 3, 0.5, table);
  ASSERT_EQ(table.count, 2);
  EXPECT_EQ(table.correction[1], 0.0);
}

TEST(DepthCorrectionTable, UniformDifferenceIntegratesExactly) {
  // One water everywhere (pressure effects aside): the correction grows in proportion to the pressure.
  const Profile p = uniformProfile(30.0, 20.0, 21, 1000.0);
  DepthCorrectionTable table{};
  vorna_depthCorrectionTable(p.salinity.data(), p.temperature.data(), p.pressure.data(), 21, 0.5, table);
  ASSERT_EQ(table.count, 20);
  EXPECT_EQ(table.correction[0], 0.0);
  for (int k = 1; k < table.count; ++k) EXPECT_GT(table.correction[k], table.correction[k - 1]) << k;
  // Over the first step the slope is the first levels' specific-volume difference.
  EXPECT_NEAR(table.correction[1] / table.pressure[1], table.correction[2] / table.pressure[2], 1e-5);
}

TEST(DepthModule, InitialiserDefaults) {
  DepthModuleState module{};
  // Set beforehand so that the check sees the initialiser clear it.
  module.table2Present = 1;
  vorna_depthModuleInitialize(module);
  EXPECT_EQ(module.table2Present, 0);
  EXPECT_EQ(module.scaleValues[9][1], 1.0);
  EXPECT_EQ(module.defaultValue, -1.8062368678254144);
}

TEST(ProfileRoutines, SortsStablyAndMergesEqualPressures) {
  const double values[6] = {3.0, 1.0, 2.0, 1.0, 3.0, 0.5};
  std::int32_t index[6];
  vorna_sortIndex(values, 6, index);
  // Indexes count from 1 and equal values keep their order: the two 1.0s stay as 2, 4 and the two
  // 3.0s as 1, 5.
  const std::int32_t expected[6] = {6, 2, 4, 3, 1, 5};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(index[k], expected[k]) << k;
  double sorted[6] = {3.0, 1.0, 2.0, 1.0, 3.0, 0.5};
  double permutation[6];
  // Sorts the array in place and returns the permutation as doubles; the merge below relies on
  // this sorted order.
  vorna_sortWithIndex(sorted, 6, permutation);
  EXPECT_EQ(sorted[0], 0.5);
  EXPECT_EQ(sorted[5], 3.0);
  EXPECT_EQ(permutation[5], 5.0);
  double unique[6];
  int count = 0;
  std::int32_t uniqueIndex[6];
  vorna_uniqueWithIndex(sorted, 6, unique, &count, uniqueIndex);
  EXPECT_EQ(count, 4);
  // For each sorted element this is the 1-based place of its value among the unique ones: 0.5, 1,
  // 1, 2, 3, 3 gives 1, 2, 2, 3, 4, 4.
  const std::int32_t expectedUnique[6] = {1, 2, 2, 3, 4, 4};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(uniqueIndex[k], expectedUnique[k]) << k;
}

TEST(ProfileRoutines, NearlyEqual) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(vorna_nearlyEqual(1.0, 1.0));
  EXPECT_FALSE(vorna_nearlyEqual(1.0, std::nextafter(1.0, 2.0)));
  // Equal infinities need care, since their difference is NaN and not 0.
  EXPECT_TRUE(vorna_nearlyEqual(inf, inf));
  EXPECT_FALSE(vorna_nearlyEqual(inf, -inf));
  EXPECT_FALSE(vorna_nearlyEqual(std::nan(""), std::nan("")));
}

TEST(ProfileRoutines, LinspaceEnds) {
  double out[5];
  // The count arrives as a double and is cut to a whole number: 5.9 gives 5 points, which just
  // fill the array.
  vorna_linspace(0.1, 0.7, 5.9, out);
  EXPECT_EQ(out[0], 0.1);
  EXPECT_EQ(out[4], 0.7);
  EXPECT_NEAR(out[2], 0.4, 1e-15);
  // The span from -big to big overflows a double, yet the midpoint must still be 0 and the ends
  // exact.
  const double big = 1.7e308;
  vorna_linspace(-big, big, 3.0, out);
  EXPECT_EQ(out[0], -big);
  EXPECT_EQ(out[1], 0.0);
  EXPECT_EQ(out[2], big);
}

TEST(ProfileRoutines, Interpolation) {
  const double x[3] = {30.0, 20.0, 10.0};  // decreasing
  const double y[3] = {3.0, 2.0, 1.0};
  // 15 lies between two points, 5 and 31 lie outside the range and give 0, and 30 falls on an end,
  // which still counts as inside.
  const double q[4] = {15.0, 5.0, 30.0, 31.0};
  double out[4];
  vorna_interpolateLinear(x, y, 3, q, 4, out);
  EXPECT_DOUBLE_EQ(out[0], 1.5);
  EXPECT_EQ(out[1], 0.0);
  EXPECT_EQ(out[2], 3.0);
  EXPECT_EQ(out[3], 0.0);
  // A single NaN among the x values makes every output 0, even for queries far from it.
  const double xn[3] = {10.0, std::nan(""), 30.0};
  vorna_interpolateLinear(xn, y, 3, q, 4, out);
  for (double v : out) EXPECT_EQ(v, 0.0);
  const double tx[3] = {10.0, 20.0, 30.0};
  // Unlike the routine above, the table lookup holds the end values outside its range: 0 gives 3
  // and 40 gives 1.
  EXPECT_EQ(vorna_tableInterpolate(tx, y, 3, 0.0), 3.0);
  EXPECT_EQ(vorna_tableInterpolate(tx, y, 3, 40.0), 1.0);
  EXPECT_EQ(vorna_tableInterpolate(tx, y, 3, 20.0), 2.0);
  EXPECT_DOUBLE_EQ(vorna_tableInterpolate(tx, y, 3, 25.0), 1.5);
  EXPECT_EQ(vorna_interpolateInTime(0.0, 1.0, 10.0, 3.0, -1.0), 1.0);
  EXPECT_EQ(vorna_interpolateInTime(0.0, 1.0, 10.0, 3.0, 11.0), 3.0);
  EXPECT_EQ(vorna_interpolateInTime(0.0, 1.0, 10.0, 3.0, 5.0), 2.0);
  // Both times are equal, so there is no interval to divide by and the first value is returned.
  EXPECT_EQ(vorna_interpolateInTime(5.0, 1.0, 5.0, 3.0, 5.0), 1.0);
}

}  // namespace
