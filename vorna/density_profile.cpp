#include "vorna/density_profile.h"

#include <memory>

#include "vorna/vorna_state.h"

namespace {

constexpr double kPascalToDecibar = 0.0001;
constexpr int kLevelWidth = 3;

void setLevel(DensityProfile& p, int k, double salinity, double temperature, double pressurePa) {
  p.salinity[k] = salinity;
  p.temperature[k] = temperature;
  p.pressure[k] = pressurePa * kPascalToDecibar;
}

}  // namespace

void vorna_fillDensityProfile(std::int64_t count, const double* levels, DensityProfile& p) {
  if (count <= kDensityProfileCapacity) {
    for (int k = 0; k < count; ++k) {
      const double* level = levels + kLevelWidth * k;
      setLevel(p, k, level[0], level[1], level[2]);
    }
    p.levelCount = static_cast<std::int32_t>(count);
    return;
  }
  // Level k lies at k·(n − 1)/999 in the input, interpolated in integers so the weights are exact.
  constexpr std::int64_t kSpan = kDensityProfileCapacity - 1;
  for (int k = 0; k < kSpan; ++k) {
    const std::int64_t position = k * (count - 1);
    const std::int64_t i = position / kSpan;
    const double c = static_cast<double>(position % kSpan);
    const double* a = levels + kLevelWidth * i;
    const double* b = a + kLevelWidth;
    const double wa = static_cast<double>(kSpan) - c;
    setLevel(p, k, (wa * a[0] + c * b[0]) / kSpan, (wa * a[1] + c * b[1]) / kSpan,
             (wa * a[2] + c * b[2]) / kSpan);
  }
  const double* last = levels + kLevelWidth * (count - 1);
  setLevel(p, kDensityProfileCapacity - 1, last[0], last[1], last[2]);
  p.levelCount = kDensityProfileCapacity;
}

extern "C" {

VORNA_API VORNA_Status VORNA_LoadDensityProfile(int32_t count, const VORNA_DensityProfileRecord* profile) {
  // The whole count is used: a profile of more than 65535 levels is resampled, not cut short.
  if (profile == nullptr || profile->levels == nullptr || count < 1) return VORNA_STATUS_BAD_PARAMETER;
  VornaState& s = vorna_state();
  std::unique_ptr<DensityProfile>& held = s.heap.densityProfile;
  if (!held) held = std::make_unique<DensityProfile>();
  held->time = profile->profileTime;
  vorna_fillDensityProfile(count, profile->levels, *held);
  s.core.depth.profileChanged = 1;  // the depth step builds its table from the new profile
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_UnloadDensityProfile(void) {
  VornaState& s = vorna_state();
  // No levels: the depth step's next table is empty, so the profile mode gives no depth.
  if (s.heap.densityProfile) s.heap.densityProfile->levelCount = 0;
  s.core.depth.profileChanged = 1;
  return VORNA_STATUS_OK;
}

}  // extern "C"
