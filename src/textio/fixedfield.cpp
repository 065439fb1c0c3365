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

#include "textio/fieldroom.h"
#include "textio/layout.h"

namespace talm {

namespace {

constexpr int MAXDECIMALS = 12;  // most decimals of the exact product (-)
constexpr double LARGEST = 1.0e16;  // scaled values from here on take the general conversion (-)

constexpr int MAXPLACES = 16;  // most digits of a scaled value below LARGEST (-)

constexpr std::array<std::uint64_t, MAXPLACES> POW10 = {
    1ull,          10ull,          100ull,          1000ull,          10000ull,
    100000ull,     1000000ull,     10000000ull,     100000000ull,     1000000000ull,
    10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull, 100000000000000ull,
    1000000000000000ull};

// The same powers in double precision, exact, for the scaling.
constexpr std::array<double, MAXDECIMALS + 1> SCALE = {1.0e0, 1.0e1, 1.0e2, 1.0e3, 1.0e4,  1.0e5, 1.0e6,
                                                      1.0e7, 1.0e8, 1.0e9, 1.0e10, 1.0e11, 1.0e12};

// A field whose whole form does not fit: its characters in a buffer, the zero before the point
// dropped where that makes room, then right-justified or asterisks. N is the rounded scaled
// magnitude.
void putShortened(char* out, std::uint64_t n, bool negative, int w, int decimals) {
  char buffer[32];
  char* const end = buffer + sizeof buffer;
  char* p = end;
  for (int k = 0; k < decimals; ++k) {
    *--p = static_cast<char>('0' + n % 10u);
    n /= 10u;
  }
  *--p = '.';
  char* const point = p;
  do {
    *--p = static_cast<char>('0' + n % 10u);
    n /= 10u;
  } while (n != 0u);
  char* const digits = p;  // first digit of the integer part
  if (negative) *--p = '-';
  // Without room for it, the zero before the point goes ("0.25" -> ".25", "-0.25" -> "-.25").
  auto shown = static_cast<int>(end - p);
  if (point - digits == 1 && *digits == '0') {
    if (negative) *digits = '-';
    p = negative ? digits : point;
    --shown;
  }
  rightJustify(out, w, p, shown);
}

}  // namespace

bool putFixed(char* out, float value, int w, int d) {
  const int decimals = d > 0 ? d : 0;
  if (!std::isfinite(value) || decimals > MAXDECIMALS || w <= 0) return false;
  // 1. |value| x 10^d, exact, rounded to an integer with ties to even. Below 2^63 the
  // conversion to an integer drops the fraction, as floor does for a value that is not negative.
  const double scaled = std::fabs(static_cast<double>(value)) * SCALE[static_cast<std::size_t>(decimals)];
  if (!(scaled < LARGEST)) return false;
  const auto whole = static_cast<std::int64_t>(scaled);
  const double rest = scaled - static_cast<double>(whole);  // exact: the fraction bits of scaled
  auto n = static_cast<std::uint64_t>(whole);
  if (rest > 0.5 || (rest == 0.5 && (n & 1u) != 0)) ++n;
  const bool negative = std::signbit(value);
  // 2. The field holds ROOM characters beside the sign and the point: the whole form fits when
  // they take the decimals and at least one digit before the point, and every digit of n
  // (n < 10^ROOM). Then its characters go straight into place from the last digit back:
  // decimals, point, integer part (at least a zero), sign, blanks.
  const int room = w - 1 - (negative ? 1 : 0);
  if (decimals < room && (room >= MAXPLACES || n < POW10[static_cast<std::size_t>(room)])) {
    blankField(out, w);
    char* q = out + w;
    for (int k = 0; k < decimals; ++k) {
      *--q = static_cast<char>('0' + n % 10u);
      n /= 10u;
    }
    *--q = '.';
    do {
      *--q = static_cast<char>('0' + n % 10u);
      n /= 10u;
    } while (n != 0u);
    if (negative) *--q = '-';
    return true;
  }
  // 3. Otherwise shortened or replaced.
  putShortened(out, n, negative, w, decimals);
  return true;
}

void appendFixed(std::string& record, float value, int w, int d) {
  const std::size_t at = record.size();
  if (w > 0) {
    record.resize(at + static_cast<std::size_t>(w) + FIELD_ROOM);
    const bool done = putFixed(record.data() + at, value, w, d);
    record.resize(done ? at + static_cast<std::size_t>(w) : at);
    if (done) return;
  }
  record += formatF(value, w, d);
}

}  // namespace talm
