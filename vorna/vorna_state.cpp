#include "vorna/vorna_state.h"

namespace {

void loadState(VornaState& state) {
  state.libraryConstants = vorna_libraryConstantsAtLoad();
  state.configuration = vorna_configurationAtLoad();
  state.sensorConfiguration.minimumSdUser = state.libraryConstants.minimumSdDefaults;
  state.sensorConfiguration.maximumSdUser = state.libraryConstants.maximumSdDefaults;
}

}  // namespace

VornaState& vorna_state() {
  // Static storage starts zeroed; the load values are written once, in place.
  static VornaState state;
  static const bool loaded = (loadState(state), true);
  (void)loaded;
  return state;
}

void vorna_releaseHeapParts(VornaState& state) {
  state.heap.mergeWorkBuffer.reset();
  state.heap.densityProfile.reset();
  state.heap.gravityGrids.reset();
  state.heap.heaveModule.reset();
}
