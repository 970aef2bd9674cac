/*
 * Reads three global grids from disk, derives the cell-centre axes they share and interpolates
 * them bilinearly at a position. vorna_prepareGravityGrids loads a complete set and hands it to
 * the state only when every file and the axes succeeded. vorna_gravityGridLookup then needs both
 * the loaded flag and that set, and writes the converted values into the configuration. Outside
 * the covered band the interpolation answers 0 instead of reporting an error.
 */
#include "vorna/gravity_grid.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "vorna/attitude.h"
#include "vorna/vorna_state.h"

namespace {

using vorna_constants::kRadToDeg;
constexpr double kArcSecondToRad = 4.84813681109536e-06;

// unique_ptr calls its deleter only for a non-null pointer, so a failed open never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Assembling the word byte by byte works for any host byte order and alignment. The casts come
// before the shifts because a byte promoted to int could overflow into the sign bit at 24.
std::uint32_t bigEndianWord(const unsigned char* b) {
  return (static_cast<std::uint32_t>(b[0]) << 24) | (static_cast<std::uint32_t>(b[1]) << 16) |
         (static_cast<std::uint32_t>(b[2]) << 8) | static_cast<std::uint32_t>(b[3]);
}

float bigEndianFloat(const unsigned char* b) {
  const std::uint32_t word = bigEndianWord(b);
  float value;
  // memcpy carries the bit pattern over without breaking the aliasing rules; a pointer cast would.
  std::memcpy(&value, &word, sizeof(value));
  return value;
}

bool readWord(std::FILE* f, std::uint32_t& word) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, f) != 4) return false;
  word = bigEndianWord(b);
  return true;
}

GravityGridLoadResult loadInto(std::FILE* f, GravityGrid& grid) {
  if (std::fseek(f, 0, SEEK_END) != 0) return GravityGridLoadResult::unreadable;
  const long size = std::ftell(f);
  if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) return GravityGridLoadResult::unreadable;
  std::uint32_t length = 0;
  if (!readWord(f, length)) return GravityGridLoadResult::malformed;
  // The 8 extra bytes are the length words before and after the row. A grid of 4320 rows has 8640
  // columns, hence a length of 34560 and records of 34568 bytes.
  const long record = static_cast<long>(length) + 8;
  if (length == 0 || length % 4 != 0 || size % record != 0) return GravityGridLoadResult::malformed;
  const long rows = size / record;
  const long columns = length / 4;
  // A global grid of square cells: the axes are derived from the two counts on that premise.
  if (rows < 2 || columns != 2 * rows || columns > INT32_MAX) return GravityGridLoadResult::malformed;
  // Back to the start, because the length word already read belongs to row 0 and is read again in
  // the loop.
  if (std::fseek(f, 0, SEEK_SET) != 0) return GravityGridLoadResult::unreadable;

  std::vector<float> values;
  std::vector<unsigned char> bytes;
  try {
    values.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    bytes.resize(length);
  } catch (const std::bad_alloc&) {
    return GravityGridLoadResult::outOfMemory;
  }
  for (long r = 0; r < rows; ++r) {
    std::uint32_t lead = 0, trail = 0;
    if (!readWord(f, lead)) return GravityGridLoadResult::unreadable;
    // Both markers of every row must repeat the first length; a size that happens to divide evenly
    // does not prove the records line up.
    if (lead != length) return GravityGridLoadResult::malformed;
    if (std::fread(bytes.data(), 1, length, f) != length) return GravityGridLoadResult::unreadable;
    if (!readWord(f, trail)) return GravityGridLoadResult::unreadable;
    if (trail != length) return GravityGridLoadResult::malformed;
    float* row = values.data() + r * columns;
    for (long c = 0; c < columns; ++c) row[c] = bigEndianFloat(bytes.data() + 4 * c);
  }
  // The grid is filled only after the last row, so every failure above leaves it as the caller
  // emptied it.
  grid.rowCount = static_cast<std::int32_t>(rows);
  grid.columnCount = static_cast<std::int32_t>(columns);
  grid.values = std::move(values);
  return GravityGridLoadResult::loaded;
}

}  // namespace

GravityGridLoadResult vorna_loadGravityGrid(const std::filesystem::path& path, GravityGrid& grid) {
  grid = GravityGrid{};
  // The e in the mode closes the descriptor on exec, a C library extension.
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rbe"));
  if (!file) return GravityGridLoadResult::missing;
  return loadInto(file.get(), grid);
}

bool vorna_buildGravityGridAxes(const GravityGrid& disturbance, GravityGridAxes& axes) {
  axes = GravityGridAxes{};
  const std::int32_t rows = disturbance.rowCount;
  const std::int32_t columns = disturbance.columnCount;
  if (rows <= 0 || columns <= 0) return false;
  try {
    axes.latitudes.resize(static_cast<std::size_t>(rows));
    axes.longitudes.resize(static_cast<std::size_t>(columns));
  } catch (const std::bad_alloc&) {
    axes = GravityGridAxes{};
    return false;
  }
  axes.rowCount = rows;
  axes.columnCount = columns;
  axes.spacing = static_cast<float>(10800.0 / rows);
  // Half a cell in degrees: minutes / 60 / 2. With 4320 rows the spacing is 2.5 and h is
  // 0.0208333, which puts the first centre at 90 - 0.0416667 + 0.0208333 = 89.9791667.
  const double h = axes.spacing / 120.0;
  for (std::int32_t i = 0; i < rows; ++i) axes.latitudes[i] = 90.0 - (i + 1) * 180.0 / rows + h;
  for (std::int32_t j = 0; j < columns; ++j) axes.longitudes[j] = (j + 1) * 360.0 / columns - h;
  return true;
}

float vorna_interpolateGravityGrid(const GravityGridAxes& axes, const GravityGrid& grid, double latitude,
                                   double longitude) {
  const std::int32_t rows = axes.rowCount;
  const std::int32_t columns = axes.columnCount;
  if (rows < 2 || columns < 2 || grid.rowCount != rows || grid.columnCount != columns) return 0.0f;
  const double h = axes.spacing / 120.0;
  // Poleward of the outermost centres there is no second row to interpolate with. The negated
  // comparison turns NaN away as well.
  if (!(std::fabs(latitude) <= 90.0 - h)) return 0.0f;
  const std::vector<double>& lat = axes.latitudes;
  const std::vector<double>& lon = axes.longitudes;

  // Northern row n with lat(n) >= φ > lat(n + 1); the southernmost centre uses the last pair.
  const double rowStep = 180.0 / rows;
  // A direct estimate of the row, which the two loops below correct for rounding. Latitude 0 with
  // 4320 rows gives 89.97917 / 0.0416667 = 2159.5, so n = 2159.
  std::int32_t n = static_cast<std::int32_t>(std::floor((lat[0] - latitude) / rowStep));
  if (n < 0) n = 0;
  if (n > rows - 2) n = rows - 2;
  while (n > 0 && lat[n] < latitude) --n;
  while (n < rows - 2 && lat[n + 1] >= latitude) ++n;

  const double lambda = longitude < 0.0 ? longitude + 360.0 : longitude;
  // Below −360° the shifted longitude is still negative: out of range, not extrapolated.
  if (!(lambda >= 0.0 && lambda <= 360.0)) return 0.0f;
  std::int32_t w, e;
  double lonW, lonE;
  // Across Greenwich the neighbours are the last and first columns, and one of them is shifted by
  // 360° so that they stay one cell apart. For λ = 0.01 and h = 0.0208333, lonW becomes -0.0208333
  // and wE = 0.0308333 / 0.0416667 = 0.74.
  if (lambda < h || lambda > 360.0 - h) {
    w = columns - 1;
    e = 0;
    lonW = lambda < h ? lon[columns - 1] - 360.0 : lon[columns - 1];
    lonE = lambda < h ? lon[0] : lon[0] + 360.0;
  } else {
    const double columnStep = 360.0 / columns;
    w = static_cast<std::int32_t>(std::floor((lambda - lon[0]) / columnStep));
    if (w < 0) w = 0;
    if (w > columns - 2) w = columns - 2;
    while (w > 0 && lon[w] > lambda) --w;
    while (w < columns - 2 && lon[w + 1] <= lambda) ++w;
    e = w + 1;
    lonW = lon[w];
    lonE = lon[e];
  }

  const double latN = lat[n], latS = lat[n + 1];
  // latS is below latN, so numerator and denominator are both negative or zero and the weights
  // stay in 0 to 1; each pair sums to 1.
  const double wN = (latS - latitude) / (latS - latN);
  const double wS = (latitude - latN) / (latS - latN);
  const double wE = (lambda - lonW) / (lonE - lonW);
  const double wW = (lonE - lambda) / (lonE - lonW);
  auto v = [&](std::int32_t r, std::int32_t c) {
    return static_cast<double>(grid.values[static_cast<std::size_t>(r) * columns + c]);
  };
  const double value = wE * (wN * v(n, e) + wS * v(n + 1, e)) + wW * (wN * v(n, w) + wS * v(n + 1, w));
  return static_cast<float>(value);
}

int vorna_gravityGridValuesAt(const GravityGrids& grids, float* out, double latitude, double longitude) {
  out[0] = vorna_interpolateGravityGrid(grids.axes, grids.xi, latitude, longitude);
  out[1] = vorna_interpolateGravityGrid(grids.axes, grids.eta, latitude, longitude);
  out[2] = vorna_interpolateGravityGrid(grids.axes, grids.disturbance, latitude, longitude);
  return out[0] != 0.0f || out[1] != 0.0f || out[2] != 0.0f ? 1 : 0;
}

GravityGridLoadResult vorna_loadGravityGrids(const std::filesystem::path& folder, GravityGrids& grids) {
  GravityGridLoadResult result = vorna_loadGravityGrid(folder / kDisturbanceGridFile, grids.disturbance);
  if (result == GravityGridLoadResult::loaded)
    result = vorna_loadGravityGrid(folder / kEtaGridFile, grids.eta);
  if (result == GravityGridLoadResult::loaded) result = vorna_loadGravityGrid(folder / kXiGridFile, grids.xi);
  if (result == GravityGridLoadResult::loaded) {
    const GravityGrid& d = grids.disturbance;
    // The axes come from the disturbance grid alone, and the interpolation returns 0 for a grid
    // with other counts, so a mismatch has to fail here to be noticed.
    for (const GravityGrid* g : {&grids.eta, &grids.xi}) {
      if (g->rowCount != d.rowCount || g->columnCount != d.columnCount)
        result = GravityGridLoadResult::malformed;
    }
  }
  // A loaded grid has at least two rows, which leaves lack of memory as the only way for the axes
  // to fail.
  if (result == GravityGridLoadResult::loaded && !vorna_buildGravityGridAxes(grids.disturbance, grids.axes)) {
    result = GravityGridLoadResult::outOfMemory;
  }
  if (result != GravityGridLoadResult::loaded) grids = GravityGrids{};  // nothing half-loaded is kept
  return result;
}

GravityGridLoadResult vorna_prepareGravityGrids(VornaState& state) {
  ConfigurationState& c = state.configuration;
  if (state.heap.gravityGrids) {
    c.gravityGridsLoaded = 1;
    return GravityGridLoadResult::loaded;
  }
  c.gravityGridsLoaded = 0;
  std::unique_ptr<GravityGrids> grids(new (std::nothrow) GravityGrids);
  if (!grids) return GravityGridLoadResult::outOfMemory;
  const GravityGridLoadResult result = vorna_loadGravityGrids(kGravityGridFolder, *grids);
  if (result == GravityGridLoadResult::loaded) {
    // Ownership moves only after a full load; otherwise the local pointer frees the set on return.
    state.heap.gravityGrids = std::move(grids);
    c.gravityGridsLoaded = 1;
  }
  state.heap.gravityGridLoadResult = result;
  return result;
}

void vorna_gravityGridLookup(VornaState& state, double latitude, double longitude) {
  ConfigurationState& c = state.configuration;
  if (c.gravityGridsLoaded != 1 || !state.heap.gravityGrids) return;
  float values[3];
  vorna_gravityGridValuesAt(*state.heap.gravityGrids, values, latitude * kRadToDeg, longitude * kRadToDeg);
  // 1 mGal is 0.00001 m/s². The return value of the lookup is not used, so outside the covered
  // band zeros replace the previous disturbance and deflections.
  c.gravityAnomaly = values[2] * 0.00001;
  c.deflectionOfVertical[0] = values[0] * kArcSecondToRad;
  c.deflectionOfVertical[1] = values[1] * kArcSecondToRad;
  c.dovMode = 0;
}
