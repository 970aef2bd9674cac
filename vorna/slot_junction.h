// Junction smoothing between merged time slots: the jump between the end of the previous slot and the
// start of this one, less the step the motion itself explains, is spread linearly over the slot.
#ifndef VORNA_SLOT_JUNCTION_H
#define VORNA_SLOT_JUNCTION_H

#include <cstdint>
#include <limits>

// What a slot leaves for the next one, from its last two merged (not smoothed) samples. Cleared with the
// filter core state at the start of every run, so a new smoothing pass never joins an earlier one.
struct SlotJunctionMemory {
  std::uint8_t junctionReady;
  double altitude;
  double velocity[3];
  double positionQuat[4];
  double attitudeQuat[4];
  double altitudeIncrement;
  double velocityIncrement[3];
  double positionIncrement[3];  // rotation vectors
  double attitudeIncrement[3];
};

// Writes the n merged states (15 doubles each) to out, joined to the previous slot. A slot of one sample
// has no increment of its own: zero increments are used for it. positionJumpLimit (rad): the largest
// horizontal position jump spread over the slot; a larger one is spread only up to it.
void vorna_slotJunctionSmoothing(double* out, const double* merged, int n, SlotJunctionMemory& memory,
                                 double positionJumpLimit = std::numeric_limits<double>::infinity());

#endif  // VORNA_SLOT_JUNCTION_H
