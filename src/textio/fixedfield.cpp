// Fixed-point fields by integer arithmetic. A float times 10^d (d <= 12) is exact in double
// precision: the float's 24-bit significand times the odd part 5^d of 10^d needs at most 52
// bits. Rounding that product to an integer, ties to the even neighbour, is then the correctly
// rounded decimal form the general conversion gives; the digits follow from integer division.
// Values whose digits do not fit in that form (not finite, 10^16 and more after scaling, more
// than 12 decimals, a field without width) go to the general conversion.
#include "textio/fixedfield.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "textio/layout.h"

namespace talm {

namespace {

constexpr int MAXDECIMALS = 12;  // most decimals of the exact product (-)
constexpr double LARGEST = 1.0e16;  // scaled values from here on take the general conversion (-)

constexpr std::array<std::uint64_t, MAXDECIMALS + 1> POW10 = {
    1ull,          10ull,          100ull,          1000ull,          10000ull,
    100000ull,     1000000ull,     10000000ull,     100000000ull,     1000000000ull,
    10000000000ull, 100000000000ull, 1000000000000ull};

}  // namespace

void appendFixed(std::string& record, float value, int w, int d) {
  const int decimals = d > 0 ? d : 0;
  if (!std::isfinite(value) || decimals > MAXDECIMALS || w <= 0) {
    record += formatF(value, w, d);
    return;
  }
  // 1. |value| x 10^d, exact, rounded to an integer with ties to even.
  const double scaled = std::fabs(static_cast<double>(value)) * static_cast<double>(POW10[static_cast<std::size_t>(decimals)]);
  if (!(scaled < LARGEST)) {
    record += formatF(value, w, d);
    return;
  }
  const double whole = std::floor(scaled);
  const double rest = scaled - whole;  // exact: the fraction bits of scaled
  auto n = static_cast<std::uint64_t>(whole);
  if (rest > 0.5 || (rest == 0.5 && (n & 1u) != 0)) ++n;
  // 2. The characters, from the last digit back: decimals, point, integer part, sign.
  char buffer[64];
  char* end = buffer + sizeof buffer;
  char* p = end;
  const std::uint64_t unit = POW10[static_cast<std::size_t>(decimals)];
  std::uint64_t fraction = n % unit;
  std::uint64_t integer = n / unit;
  for (int k = 0; k < decimals; ++k) {
    *--p = static_cast<char>('0' + fraction % 10u);
    fraction /= 10u;
  }
  *--p = '.';
  char* const point = p;
  do {
    *--p = static_cast<char>('0' + integer % 10u);
    integer /= 10u;
  } while (integer != 0u);
  char* const digits = p;  // first digit of the integer part
  const bool negative = std::signbit(value);
  if (negative) *--p = '-';
  // 3. Without room for it, the zero before the point goes ("0.25" -> ".25", "-0.25" -> "-.25").
  auto length = static_cast<int>(end - p);
  if (length > w && point - digits == 1 && *digits == '0') {
    if (negative) *digits = '-';
    p = negative ? digits : point;
    --length;
  }
  // 4. Right-justified, or asterisks when it does not fit; the blanks go into the buffer while
  // it has room, so that the field is appended at once.
  if (length > w) {
    record.append(static_cast<std::size_t>(w), '*');
    return;
  }
  while (length < w && p > buffer) {
    *--p = ' ';
    ++length;
  }
  if (length < w) record.append(static_cast<std::size_t>(w - length), ' ');
  record.append(p, static_cast<std::size_t>(end - p));
}

}  // namespace talm
