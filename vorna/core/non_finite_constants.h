// The six non-finite constants of the filter (double and single NaN, +inf, -inf) with their fixed bit
// patterns. The NaN is the negative quiet NaN; the NaN tests of the filter must accept it.
#ifndef VORNA_CORE_NON_FINITE_CONSTANTS_H
#define VORNA_CORE_NON_FINITE_CONSTANTS_H

#include <bit>
#include <cstdint>

inline constexpr std::uint64_t kVornaNanBits = 0xFFF8000000000000ULL;
inline constexpr std::uint64_t kVornaPosInfBits = 0x7FF0000000000000ULL;
inline constexpr std::uint64_t kVornaNegInfBits = 0xFFF0000000000000ULL;
inline constexpr std::uint32_t kVornaNanSingleBits = 0xFFC00000U;
inline constexpr std::uint32_t kVornaPosInfSingleBits = 0x7F800000U;
inline constexpr std::uint32_t kVornaNegInfSingleBits = 0xFF800000U;

inline constexpr double kVornaNan = std::bit_cast<double>(kVornaNanBits);
inline constexpr double kVornaPosInf = std::bit_cast<double>(kVornaPosInfBits);
inline constexpr double kVornaNegInf = std::bit_cast<double>(kVornaNegInfBits);

// The copy kept in the state block; every module initialiser writes it again.
struct NonFiniteConstants {
  double nan;
  double positiveInfinity;
  double negativeInfinity;
  float nanSingle;
  float positiveInfinitySingle;
  float negativeInfinitySingle;
};

// Writes the six patterns.
void vorna_setNonFiniteConstants(NonFiniteConstants& constants);

#endif  // VORNA_CORE_NON_FINITE_CONSTANTS_H
