/*
 * Fills a constants block, building the single-precision members from their own bit patterns so
 * that no double-to-float conversion decides the NaN's bits.
 */
#include "vorna/core/non_finite_constants.h"

void vorna_setNonFiniteConstants(NonFiniteConstants& constants) {
  constants.nan = kVornaNan;
  constants.positiveInfinity = kVornaPosInf;
  constants.negativeInfinity = kVornaNegInf;
  constants.nanSingle = std::bit_cast<float>(kVornaNanSingleBits);
  constants.positiveInfinitySingle = std::bit_cast<float>(kVornaPosInfSingleBits);
  constants.negativeInfinitySingle = std::bit_cast<float>(kVornaNegInfSingleBits);
}
