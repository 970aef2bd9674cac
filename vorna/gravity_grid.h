// Gravity grids: the global grids of the gravity disturbance and of the two deflections of the vertical,
// read from their files in the data folder and interpolated at the navigation position.
//
// A grid file is one big-endian sequential record per grid row, northernmost row first: a 4-byte
// length (4 × columns), the row's single-precision values from the westernmost column (just east of
// Greenwich) eastward, and the length again. Values are cell-centred and the cells square, so a global
// grid has twice as many columns as rows.
#ifndef VORNA_GRAVITY_GRID_H
#define VORNA_GRAVITY_GRID_H

#include <cstdint>
#include <filesystem>
#include <vector>

struct VornaState;

struct GravityGrid {
  std::int32_t rowCount = 0;
  std::int32_t columnCount = 0;
  std::vector<float> values;  // row by row
};

struct GravityGridAxes {
  std::vector<double> latitudes;   // degrees, decreasing from north to south
  std::vector<double> longitudes;  // degrees, increasing eastward in (0, 360)
  std::int32_t rowCount = 0;
  std::int32_t columnCount = 0;
  float spacing = 0.0f;  // arc-minutes
};

struct GravityGrids {
  GravityGrid disturbance;  // mGal
  GravityGrid eta;          // prime-vertical deflection, arc-seconds
  GravityGrid xi;           // meridian deflection, arc-seconds
  GravityGridAxes axes;
};

enum class GravityGridLoadResult {
  loaded,
  missing,      // a file does not exist or cannot be opened
  unreadable,   // a read failed or ended early
  malformed,    // the records do not form a global grid
  outOfMemory,  // the values could not be reserved
};

// The folder and file names of the three grids, relative to the working directory.
inline constexpr const char* kGravityGridFolder = "VORNA_DATA";
inline constexpr const char* kDisturbanceGridFile = "Dg01_cnt2.5x2.5_EGM08_to2190_WGS84_ell_nh";
inline constexpr const char* kEtaGridFile = "eta_cnt2.5x2.5_EGM08_to2190_WGS84_ell_nh";
inline constexpr const char* kXiGridFile = "xi_cnt2.5x2.5_EGM08_to2190_WGS84_ell_nh";

// Reads one file; on any failure the grid is left empty.
GravityGridLoadResult vorna_loadGravityGrid(const std::filesystem::path& path, GravityGrid& grid);
// The axes of the disturbance grid's counts; false when memory is short.
bool vorna_buildGravityGridAxes(const GravityGrid& disturbance, GravityGridAxes& axes);
// Bilinear value of one grid at a position (degrees); 0 outside the covered band.
float vorna_interpolateGravityGrid(const GravityGridAxes& axes, const GravityGrid& grid, double latitude,
                                   double longitude);
// out = (ξ, η, disturbance) at the position (degrees); 1 when any of them is non-zero, else 0.
int vorna_gravityGridValuesAt(const GravityGrids& grids, float* out, double latitude, double longitude);
// The three files of a folder, stopping at the first failure, and the axes. The three grids must share
// their counts.
GravityGridLoadResult vorna_loadGravityGrids(const std::filesystem::path& folder, GravityGrids& grids);

// End of an initialisation: grids already in memory are kept (a restart does not reread them), else
// they are loaded from the data folder; sets gravityGridsLoaded and returns the result of the load.
GravityGridLoadResult vorna_prepareGravityGrids(VornaState& state);
// After a Kalman step: the grid values at the position (rad) become the gravity disturbance and the
// deflections of the vertical, and the deflection-of-vertical mode becomes 0. Nothing without grids.
void vorna_gravityGridLookup(VornaState& state, double latitude, double longitude);

#endif  // VORNA_GRAVITY_GRID_H
