// Gravity grids on small fixtures written by gfortran (big-endian sequential unformatted records, see
// data/gravity_grid_writer.f90): 4 rows of 8 columns, 45-degree cells centred at 67.5, 22.5, -22.5 and
// -67.5 degrees of latitude and 22.5 + 45·j degrees of longitude.
#include "vorna/gravity_grid.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vorna/attitude.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(TEST_DATA_DIR) / "gravity_grids";

// The values the writer put in each grid.
float disturbanceAt(int i, int j) { return 100.0f * i + j + 0.5f; }
float etaAt(int i, int j) { return -static_cast<float>((i + 1) * (j + 1)); }
// Two cells are zero: (0, 0) by the formula, at the start of a row, and (1, 2) by exception,
// inside one, where the formula would give 8.
float xiAt(int i, int j) { return i == 1 && j == 2 ? 0.0f : 10.0f * i - j; }

std::vector<char> bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Replaces the file rather than patching it: the malformed cases reuse one path, and a shorter
// case must not keep the tail of a longer one. An empty vector leaves a file of zero bytes.
void writeBytes(const fs::path& p, const std::vector<char>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives each test its own scratch folder and a loaded set of grids. A test that needs an
// incomplete or damaged set changes a copy under dir, so the fixtures in the source tree stay as
// they are.
class GravityGridFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes running side by side out of each
    // other's folder. The removal that follows clears what an earlier process with the same id may
    // have left.
    dir = fs::temp_directory_path() / ("vorna_grids_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(vorna_loadGravityGrids(kFixtures, grids), GravityGridLoadResult::loaded);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path copyFixtures(const fs::path& to) {
    fs::create_directories(to);
    for (const char* name : {kDisturbanceGridFile, kEtaGridFile, kXiGridFile}) {
      fs::copy_file(kFixtures / name, to / name, fs::copy_options::overwrite_existing);
    }
    return to;
  }

  fs::path dir;
  GravityGrids grids;
};

// Exact equality is intended: on a cell centre one weight is 1 and the others are 0, and float
// holds the fixture values exactly, so nothing is rounded.
TEST_F(GravityGridFiles, CellCentresGiveTheStoredValues) {
  EXPECT_EQ(grids.disturbance.rowCount, 4);
  EXPECT_EQ(grids.disturbance.columnCount, 8);
  EXPECT_EQ(grids.axes.latitudes.front(), 67.5);
  EXPECT_EQ(grids.axes.latitudes.back(), -67.5);
  EXPECT_EQ(grids.axes.longitudes.front(), 22.5);
  EXPECT_EQ(grids.axes.longitudes.back(), 337.5);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 8; ++j) {
      // One pair of axes serves the three grids. Latitudes run from north to south, so row 0 lies
      // at 67.5° and row 3 at -67.5°.
      const double lat = grids.axes.latitudes[i], lon = grids.axes.longitudes[j];
      EXPECT_EQ(vorna_interpolateGravityGrid(grids.axes, grids.disturbance, lat, lon), disturbanceAt(i, j));
      EXPECT_EQ(vorna_interpolateGravityGrid(grids.axes, grids.eta, lat, lon), etaAt(i, j));
      // Exact zeros inside a row are values, not record marks.
      EXPECT_EQ(vorna_interpolateGravityGrid(grids.axes, grids.xi, lat, lon), xiAt(i, j)) << i << "," << j;
    }
  }
}

TEST_F(GravityGridFiles, InterpolatesAcrossTheSeamAndNotInThePolarBand) {
  const GravityGrid& g = grids.disturbance;
  auto at = [&](double lat, double lon) { return vorna_interpolateGravityGrid(grids.axes, g, lat, lon); };
  // Between the four centres around (45°, 45°).
  EXPECT_FLOAT_EQ(at(45.0, 45.0), 0.25f * (disturbanceAt(0, 0) + disturbanceAt(0, 1) + disturbanceAt(1, 0) +
                                           disturbanceAt(1, 1)));
  // The seam at 0°: the last column at −22.5° and column 0 at 22.5°.
  EXPECT_FLOAT_EQ(at(67.5, 0.0), 0.5f * (disturbanceAt(0, 7) + disturbanceAt(0, 0)));
  // Weight of the eastern neighbour, column 0. With the last column seen at -22.5°, 10° lies 32.5°
  // along the 45° gap: 0.722 · 0.5 + 0.278 · 7.5 = 2.444.
  const double wE = (10.0 + 22.5) / 45.0;
  EXPECT_FLOAT_EQ(at(67.5, 10.0),
                  static_cast<float>(wE * disturbanceAt(0, 0) + (1 - wE) * disturbanceAt(0, 7)));
  // The same gap from its western side, with column 0 seen at 382.5°: 350° lies 12.5° past the
  // last column, so 0.278 · 0.5 + 0.722 · 7.5 = 5.556.
  EXPECT_FLOAT_EQ(at(67.5, 350.0), static_cast<float>((350.0 - 337.5) / 45.0 * disturbanceAt(0, 0) +
                                                      (382.5 - 350.0) / 45.0 * disturbanceAt(0, 7)));
  EXPECT_EQ(at(-22.5, -10.0), at(-22.5, 350.0));
  // The last row and last column together: there is no row further south to blend with, and the
  // next column is across the seam, yet the stored 307.5 must come back exactly.
  EXPECT_EQ(at(-67.5, 337.5), disturbanceAt(3, 7));
  // Beyond the outermost row centres nothing is covered; neither is a longitude out of range.
  float values[3] = {1.0f, 1.0f, 1.0f};
  // 67.6 is just 0.1° past the outer row, so no extrapolation is tolerated. The ones put in values
  // beforehand show that a miss writes zeros instead of leaving the caller's numbers.
  for (double lat : {67.6, -67.6, 90.0, std::nan("")}) {
    EXPECT_EQ(vorna_gravityGridValuesAt(grids, values, lat, 100.0), 0) << lat;
    EXPECT_EQ(values[0], 0.0f);
    EXPECT_EQ(values[2], 0.0f);
  }
  // The latitude is covered here, so the zero comes from the longitude alone: 361 is not wrapped
  // to 1, although -10 is accepted as 350.
  EXPECT_EQ(at(10.0, 361.0), 0.0f);
  EXPECT_EQ(at(10.0, -400.0), 0.0f);
  // The order of the output is xi, eta, disturbance. The stored xi of this cell is 0, so the
  // return value is what tells a covered zero from a miss.
  EXPECT_EQ(vorna_gravityGridValuesAt(grids, values, 67.5, 22.5), 1);
  EXPECT_EQ(values[0], xiAt(0, 0));
  EXPECT_EQ(values[1], etaAt(0, 0));
  EXPECT_EQ(values[2], disturbanceAt(0, 0));
}

TEST_F(GravityGridFiles, RefusesMissingShortAndMalformedFiles) {
  GravityGrids loaded;
  fs::path folder = copyFixtures(dir / "no_xi");
  // The other two files are intact, which makes this a check that a partial set is refused whole:
  // the disturbance grid and the axes must stay empty too.
  fs::remove(folder / kXiGridFile);
  EXPECT_EQ(vorna_loadGravityGrids(folder, loaded), GravityGridLoadResult::missing);
  EXPECT_TRUE(loaded.disturbance.values.empty());
  EXPECT_TRUE(loaded.axes.latitudes.empty());

  // A row is one record of 40 bytes: a 4-byte length, 8 floats (32 bytes) and the length again.
  // The four cases below are cut or altered along these boundaries.
  const std::vector<char> good = bytesOf(kFixtures / kEtaGridFile);
  struct Case {
    const char* name;
    std::vector<char> bytes;
    GravityGridLoadResult expected;
  };
  std::vector<char> truncated(good.begin(), good.end() - 3);
  std::vector<char> badTrail = good;
  // The lengths are big-endian, so this is the lowest byte of the trailing one: 32 becomes 33 and
  // no longer agrees with the leading length.
  badTrail[4 + 32 + 3] = 0x21;                                 // the first record's trailing length
  std::vector<char> threeRows(good.begin(), good.end() - 40);  // 3 rows of 8: not a global grid
  std::vector<char> empty;
  for (const Case& c : {Case{"truncated", truncated, GravityGridLoadResult::malformed},
                        Case{"bad trailing length", badTrail, GravityGridLoadResult::malformed},
                        Case{"not global", threeRows, GravityGridLoadResult::malformed},
                        Case{"empty", empty, GravityGridLoadResult::malformed}}) {
    writeBytes(dir / "grid", c.bytes);
    // A fresh grid for each case, so that the emptiness checked below cannot be inherited from the
    // case before.
    GravityGrid grid;
    EXPECT_EQ(vorna_loadGravityGrid(dir / "grid", grid), c.expected) << c.name;
    EXPECT_TRUE(grid.values.empty()) << c.name;
  }
}

class GravityGridRun : public GravityGridFiles {
 protected:
  void SetUp() override {
    GravityGridFiles::SetUp();
    previous = fs::current_path();
    fs::current_path(dir);
    ASSERT_EQ(VORNA_PreInitialize(), 0);
    ASSERT_EQ(VORNA_InitializeInitStructure(&init, 6), 0);
    ASSERT_EQ(VORNA_InitializeExtendedInitStructure(&extended), 0);
  }
  void TearDown() override {
    VORNA_Terminate();
    // Leave the scratch folder before the base class deletes it; otherwise later tests in this
    // process would start in a directory that no longer exists.
    fs::current_path(previous);
    GravityGridFiles::TearDown();
  }

  fs::path previous;
  VORNA_InitStructure init{};
  VORNA_ExtendedInitStructure extended{};
};

TEST_F(GravityGridRun, LoadedOnceAndUsedAfterTheKalmanStep) {
  copyFixtures(dir / kGravityGridFolder);
  VornaState& s = vorna_state();
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  ASSERT_EQ(s.configuration.gravityGridsLoaded, 1);
  // Kept as a bare address for comparison after the restart. With the folder deleted as well, an
  // unchanged address and a loaded flag of 1 mean that nothing was read from disk again.
  const GravityGrids* first = s.heap.gravityGrids.get();
  // A restart keeps the grids in memory instead of reading them again.
  fs::remove_all(dir / kGravityGridFolder);
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  EXPECT_EQ(s.heap.gravityGrids.get(), first);
  EXPECT_EQ(s.configuration.gravityGridsLoaded, 1);

  constexpr double kDegToRad = vorna_constants::kDegToRad;
  ASSERT_EQ(VORNA_SetDOVSensorOpMode(2), 0);
  // The lookup takes radians. 67.5° of latitude is row 0 and 67.5° of longitude is column 1, where
  // the grids hold 1.5 (disturbance), -1 (xi) and -2 (eta), so the scaled results need no
  // interpolation.
  vorna_gravityGridLookup(s, 67.5 * kDegToRad, 67.5 * kDegToRad);
  double anomaly, xi, eta;
  ASSERT_EQ(VORNA_GetGravityAnormalityAndDeflection(&anomaly, &xi, &eta), 0);
  EXPECT_NEAR(anomaly, disturbanceAt(0, 1) * 1e-5, 1e-9);
  EXPECT_NEAR(xi, xiAt(0, 1) * 4.84813681109536e-06, 1e-12);
  EXPECT_NEAR(eta, etaAt(0, 1) * 4.84813681109536e-06, 1e-12);
  EXPECT_EQ(s.configuration.dovMode, 0);

  VORNA_Terminate();
  EXPECT_EQ(s.heap.gravityGrids, nullptr);
  EXPECT_EQ(s.configuration.gravityGridsLoaded, 0);
}

TEST_F(GravityGridRun, MissingFilesLeaveTheCallersValues) {
  fs::path folder = copyFixtures(dir / kGravityGridFolder);
  fs::remove(folder / kXiGridFile);
  VornaState& s = vorna_state();
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  EXPECT_EQ(s.configuration.gravityGridsLoaded, 0);
  EXPECT_EQ(s.heap.gravityGridLoadResult, GravityGridLoadResult::missing);
  EXPECT_EQ(s.heap.gravityGrids, nullptr);
  ASSERT_EQ(VORNA_SetGravityAnormalityAndDeflection(3e-4, 2e-6, -1e-6), 0);
  // 0.5 rad is about 28.6°, well inside the rows, so loaded grids would have replaced the values
  // set above. The exact comparisons below show that the lookup did not touch them.
  vorna_gravityGridLookup(s, 0.5, 0.5);
  double anomaly, xi, eta;
  ASSERT_EQ(VORNA_GetGravityAnormalityAndDeflection(&anomaly, &xi, &eta), 0);
  EXPECT_EQ(anomaly, 3e-4);
  EXPECT_EQ(xi, 2e-6);
  EXPECT_EQ(eta, -1e-6);
}

}  // namespace
