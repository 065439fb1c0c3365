// Fixed-capacity arrays indexed from 1, so that the algorithms read as they are written.
// In Debug and sanitizer builds every index is checked; in Release the checks cost nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

namespace talm {

// An index outside an array's capacity: a fault of the program, never of its input (counts read
// are checked against the capacities). Thrown, not aborted on, so that it ends only the run in
// which it happens and reaches the caller of that run as an error.
struct IndexFault : std::out_of_range {
  explicit IndexFault(const std::string& message) : std::out_of_range(message) {}
};

#ifdef TALM_BOUNDS_CHECK
[[noreturn]] inline void arrayIndexFault(const char* what, int index, int capacity) {
  throw IndexFault(std::string("array index out of bounds: ") + what + " " + std::to_string(index) + ", capacity " +
                   std::to_string(capacity));
}
#define TALM_CHECK_INDEX(what, i, cap) \
  do {                                 \
    if ((i) < 1 || (i) > (cap)) ::talm::arrayIndexFault(what, (i), (cap)); \
  } while (0)
#else
#define TALM_CHECK_INDEX(what, i, cap) \
  do {                                 \
  } while (0)
#endif

// One-dimensional array a(1) .. a(CAP).
template <typename T, int CAP>
struct Array1 {
  static_assert(CAP > 0);
  std::array<T, CAP> v{};

  static constexpr int capacity() { return CAP; }
  T& operator()(int i) {
    TALM_CHECK_INDEX("Array1", i, CAP);
    return v[static_cast<std::size_t>(i - 1)];
  }
  const T& operator()(int i) const {
    TALM_CHECK_INDEX("Array1", i, CAP);
    return v[static_cast<std::size_t>(i - 1)];
  }
  void fill(const T& x) { v.fill(x); }
  bool operator==(const Array1&) const = default;
};

// Whether a(1) .. a(N) and b(1) .. b(N) hold the same bit patterns: a value computed from either
// is then the same value (unlike ==, +0 and -0 differ and a NaN equals itself).
template <int CAP>
bool sameBits(int N, const Array1<float, CAP>& a, const Array1<float, CAP>& b) {
  const std::size_t n = static_cast<std::size_t>(std::clamp(N, 0, CAP));
  return std::memcmp(a.v.data(), b.v.data(), n * sizeof(float)) == 0;
}

// Whether two arrays hold the same bit patterns in every entry, as sameBits above over the whole
// capacity (any element type: a float array with the same bits gives the same values).
template <typename ARRAY>
bool sameBits(const ARRAY& a, const ARRAY& b) {
  return std::memcmp(a.v.data(), b.v.data(), sizeof(a.v)) == 0;
}

// Two-dimensional array a(1,1) .. a(ROWS,COLS), stored by columns like the algorithms' loops.
template <typename T, int ROWS, int COLS>
struct Array2 {
  static_assert(ROWS > 0 && COLS > 0);
  std::array<T, static_cast<std::size_t>(ROWS) * COLS> v{};

  static constexpr int rows() { return ROWS; }
  static constexpr int cols() { return COLS; }
  T& operator()(int i, int j) {
    TALM_CHECK_INDEX("Array2 row", i, ROWS);
    TALM_CHECK_INDEX("Array2 column", j, COLS);
    return v[static_cast<std::size_t>((j - 1) * ROWS + (i - 1))];
  }
  const T& operator()(int i, int j) const {
    TALM_CHECK_INDEX("Array2 row", i, ROWS);
    TALM_CHECK_INDEX("Array2 column", j, COLS);
    return v[static_cast<std::size_t>((j - 1) * ROWS + (i - 1))];
  }
  void fill(const T& x) { v.fill(x); }
  bool operator==(const Array2&) const = default;
};

}  // namespace talm
