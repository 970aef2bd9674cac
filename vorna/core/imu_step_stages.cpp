// The stages still to come leave the state unchanged: the filter runs with the alignment state it
// was given, without resets and with the vertical-channel gains it was initialised with.
#include "vorna/core/imu_step_stages.h"

void vorna_gyrocompassReferenceStep(VornaState&) {}
void vorna_storeInitialAttitudeAngles(VornaState&) {}
void vorna_alignmentStateStep(VornaState&, bool) {}
bool vorna_resetDecision(VornaState&, bool) { return false; }
void vorna_firstFixCapture(VornaState&) {}
void vorna_navigationFrameRestart(VornaState&) {}
void vorna_latchKalmanRequest(VornaState&) {}
void vorna_propagateCorrections(VornaState&) {}
void vorna_curvatureTerms(VornaState&) {}
void vorna_resetNavigation(VornaState&) {}
void vorna_levellingStep(VornaState&, bool) {}
