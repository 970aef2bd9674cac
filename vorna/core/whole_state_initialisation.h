// Whole-state initialisation: brings the state block to the defined starting state of a run.
// Run by VORNA_PreInitialize and by the restart of a backward pass; it ends with the measurement models
// registered in the Kalman cycle. It never touches LibraryConstants nor the settings kept from run to
// run, and never allocates or frees heap parts.
#ifndef VORNA_CORE_WHOLE_STATE_INITIALISATION_H
#define VORNA_CORE_WHOLE_STATE_INITIALISATION_H

struct VornaState;

void vorna_initializeAllModules(VornaState& state);
// The SIGIL output module: accumulators and counters cleared, first-call flag set.
void vorna_initSigilModule(VornaState& state);

#endif  // VORNA_CORE_WHOLE_STATE_INITIALISATION_H
