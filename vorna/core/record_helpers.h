// Helpers on the plain-data records of the state block.
#ifndef VORNA_CORE_RECORD_HELPERS_H
#define VORNA_CORE_RECORD_HELPERS_H

#include <cstddef>
#include <cstring>
#include <type_traits>

// Clears a record to all zero bits (0.0 for doubles) in place: the records are large, so no temporary
// is made.
template <typename T>
void vorna_clearRecord(T& record) {
  static_assert(std::is_trivially_copyable_v<T>, "state records are plain data");
  std::memset(static_cast<void*>(&record), 0, sizeof(T));
}

// Copies a fixed-size array member.
template <typename T, std::size_t N>
void vorna_copyArray(const T (&from)[N], T (&to)[N]) {
  std::memcpy(to, from, sizeof(to));
}

// The identity quaternion (1, 0, 0, 0).
inline void vorna_setIdentityQuat(double* q) {
  q[0] = 1.0;
  q[1] = q[2] = q[3] = 0.0;
}

#endif  // VORNA_CORE_RECORD_HELPERS_H
