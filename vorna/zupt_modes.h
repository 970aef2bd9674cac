// ZUPT kinds and the modes that set them up: the parameters of one ZUPT kind, the ZUPT-mode set-ups and
// the navigation mode with the ZUPT set-up it brings. Used by the exports and by the initialisation.
#ifndef VORNA_ZUPT_MODES_H
#define VORNA_ZUPT_MODES_H

#include <cstdint>

#include "vorna/vorna.h"

struct VornaState;

// VORNA_SetZUPTParameters on the state.
VORNA_Status vorna_setZuptParameters(VornaState& state, const VORNA_ZuptDescriptor& descriptor,
                                     VORNA_SensorCode code);
// Applies the set-up of a ZUPT mode and stores the mode; false (nothing changed) for a mode without one.
// The navigation mode is left alone.
bool vorna_applyZuptModeSetup(VornaState& state, std::int32_t mode);
// The standard set-up of the initialisation and of navigation modes 1 and 3 (ZUPT mode 5).
void vorna_applyStandardZuptSetup(VornaState& state);
// VORNA_SetNavMode on the state.
VORNA_Status vorna_setNavigationMode(VornaState& state, std::int32_t mode);

#endif  // VORNA_ZUPT_MODES_H
