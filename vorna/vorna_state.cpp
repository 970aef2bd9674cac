/*
 * Builds the one state on first use, and resets it or frees its heap parts on request; the load
 * values go in after the zeroing, which would otherwise wipe them.
 */
#include "vorna/vorna_state.h"

#include <utility>

namespace {

void writeLoadValues(VornaState& state) {
  state.libraryConstants = vorna_libraryConstantsAtLoad();
  state.configuration = vorna_configurationAtLoad();
  state.sensorConfiguration.minimumSdUser = state.libraryConstants.minimumSdDefaults;
  state.sensorConfiguration.maximumSdUser = state.libraryConstants.maximumSdDefaults;
}

}  // namespace

VornaState& vorna_state() {
  static VornaState state;
  // Passes the instance itself: calling vorna_state() here would re-enter its own initialisation.
  static const bool loaded = (vorna_returnToLoadState(state), true);
  (void)loaded;
  return state;
}

void vorna_returnToLoadState(VornaState& state) {
  // The zeroed block is made on the heap: it is too large for the stack.
  auto zeroed = std::make_unique<VornaState>();
  // The null pointers moved in free the old heap parts.
  state = std::move(*zeroed);
  writeLoadValues(state);
}

void vorna_releaseHeapParts(VornaState& state) {
  state.heap.mergeWorkBuffer.reset();
  state.heap.densityProfile.reset();
  state.heap.gravityGrids.reset();
  state.heap.heaveModule.reset();
}
