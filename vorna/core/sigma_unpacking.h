#pragma once

#include <cstdint>

#include "vorna/core/matrix_size.h"
#include "vorna/core/state_packing.h"

// The error quantities of every sigma point for the measurement update: for each of the first
// sigmaPointCount columns of the n x C matrix sigmaPoints (leading dimension n), the position and
// attitude error quaternions by errorModel (1 or 5), the altitude and velocity errors and the
// values of the estimated state groups in the units of the navigation equations. Nothing is
// applied to the navigation solution. It is the unpacking of the time update without its
// process-noise columns and considered groups; out.columnCount := the columns unpacked.
void vorna_unpackSigmaColumns(const double* sigmaPoints, const MatrixSize& size,
                              const std::uint8_t* stateGroupEstimated, std::int32_t errorModel,
                              std::uint16_t sigmaPointCount, SigmaPointQuantities& out);
