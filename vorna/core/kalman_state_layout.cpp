/*
 * Derives the sizes of the Kalman state from the switches of the optional groups: which groups are
 * estimated, how many states and sigma points follow, and where each group starts. Building sets
 * the flags and counts, recounting refreshes the noise, consider and sigma-point counts after
 * flags change, and the capacity check compares the result with the fixed array limits.
 */
#include "vorna/core/kalman_state_layout.h"

#include "vorna/core/small_kernels.h"

namespace {

std::uint16_t sizeSum(const std::uint8_t* flags, const std::uint8_t* sizes, int count) {
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    if (flags[i] != 0) {
      sum += sizes[i];
    }
  }
  return vorna_roundToCount16(sum);
}

}  // namespace

std::uint16_t vorna_sigmaPointCountOf(std::uint16_t stateCount, std::uint16_t noiseStateCount) {
  const std::uint32_t s = static_cast<std::uint32_t>(stateCount) + noiseStateCount;
  // From 32768 on, 2s + 1 no longer fits 16 bits, so the count saturates. 32767 still gives
  // exactly 65535, and 12 states give 25 points.
  if (s > 65535U || (s & 0x8000U) != 0U) {
    return 65535;
  }
  const std::uint32_t n = 2U * s + 1U;
  return n > 65535U ? 65535 : static_cast<std::uint16_t>(n);
}

void vorna_buildStateLayout(const std::int32_t* switches, bool waterCurrentByDefault,
                            KalmanStateLayout& layout) {
  std::uint8_t modes[kStateGroupCount];
  bool anyOn = false;
  for (int i = 0; i < kStateGroupCount; ++i) {
    int source = i;
    // Groups 1 and 2 take each other's switch, because the switch order differs from the group
    // order there.
    if (i == 1) {
      source = 2;
    } else if (i == 2) {
      source = 1;
    }
    // Only the value 1 turns a group on; any other value counts as off.
    modes[i] = switches[source] == 1 ? 1 : 2;
    anyOn = anyOn || switches[i] == 1;
  }
  for (int i = 0; i < kStateGroupCount; ++i) {
    layout.stateGroupEstimated[i] = anyOn && modes[i] == 1 ? 1 : 0;
    layout.stateGroupNoise[i] = modes[i] == 3 ? 1 : 0;
  }
  // The default applies only when no switch is on, and then the water current is the sole optional
  // group.
  if (!anyOn && waterCurrentByDefault) {
    layout.stateGroupEstimated[waterCurrent] = 1;
  }
  const std::uint16_t optional =
      sizeSum(layout.stateGroupEstimated, kStateGroupSizes.data(), kStateGroupCount);
  layout.stateCount = vorna_roundToCount16(kBaseStateCount + static_cast<double>(optional));
  layout.noiseStateCount = sizeSum(layout.stateGroupNoise, kStateGroupSizes.data(), kStateGroupCount);
  layout.sigmaPointCount = vorna_sigmaPointCountOf(layout.stateCount, layout.noiseStateCount);
}

void vorna_recountStateLayout(KalmanStateLayout& layout) {
  for (int i = 0; i < kStateGroupCount; ++i) {
    // A group cannot be both estimated and noise. Estimation wins, and the flags must be settled
    // before the noise states are counted.
    if (layout.stateGroupEstimated[i] != 0) {
      layout.stateGroupNoise[i] = 0;
    }
  }
  layout.noiseStateCount = sizeSum(layout.stateGroupNoise, kStateGroupSizes.data(), kStateGroupCount);
  // Entries 0 and 1 are not set here but still count in the sum below. stateCount is also taken as
  // it stands.
  layout.considerGroupActive[2] = layout.stateGroupEstimated[waterCurrent];
  layout.considerGroupActive[3] = layout.stateGroupEstimated[gnssCorrelatedNoise];
  layout.considerGroupActive[4] = layout.stateGroupEstimated[stateGroup9];
  layout.considerStateCount =
      sizeSum(layout.considerGroupActive, kConsiderGroupSizes.data(), kConsiderGroupCount);
  layout.sigmaPointCount = vorna_sigmaPointCountOf(layout.stateCount, layout.noiseStateCount);
}

std::uint16_t vorna_stateGroupStarts(const std::uint8_t* flags, std::uint16_t* starts) {
  // Starts count from 1 and follow the base states, leaving 0 free to mean absent. If the first
  // active group has size 3, the next starts three later.
  std::uint32_t index = kBaseStateCount + 1;
  for (int i = 0; i < kStateGroupCount; ++i) {
    if (flags[i] != 0) {
      starts[i] = static_cast<std::uint16_t>(index > 65535U ? 65535U : index);
      index += kStateGroupSizes[i];
    } else {
      starts[i] = 0;
    }
  }
  const std::uint32_t n = index - 1;
  return static_cast<std::uint16_t>(n > 65535U ? 65535U : n);
}

bool vorna_layoutFitsCapacity(const KalmanStateLayout& layout, bool headingHypotheses) {
  const int maxStates = headingHypotheses ? kMaxHypothesisStateCount : kMaxStateCount;
  const int maxSigmaPoints = headingHypotheses ? kMaxHypothesisSigmaPointCount : kMaxSigmaPointCount;
  // Both limits matter, as noise states add sigma points but no states: 12 states with 2 noise
  // states need 29 points instead of 25.
  return layout.stateCount <= maxStates && layout.sigmaPointCount <= maxSigmaPoints;
}
