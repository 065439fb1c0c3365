// Exponent fields assembled in a buffer. The significant digits are the correctly rounded ones
// of the general form: where a power of ten up to 10^12 scales the value to d digits before
// the point, the product is exact in double precision (the float's 24-bit significand times
// the odd part 5^j of 10^j needs at most 52 bits) and rounding it to an integer, ties to the
// even neighbour, gives them; other values take the standard library's scientific notation of
// the value in double precision, as the general form does. The field is built around them in
// place: sign, "0.", the digits, the exponent raised by one, the zero before the point dropped
// when the field has no room for it, then right-justified or asterisks. Fields without width
// or digits, more digits than the buffer holds and values that are not finite go to the
// general conversion.
#include "textio/exponentfield.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "textio/fieldroom.h"
#include "textio/layout.h"

namespace talm {

namespace {

constexpr int MAXDIGITS = 40;  // most significant digits assembled here (-)
constexpr int EXACT_DIGITS = 9;  // most significant digits of the exact form (-)
constexpr int EXACT_SCALE = 12;  // highest power of ten of the exact form (-)

constexpr double POW10[] = {1.0e0, 1.0e1, 1.0e2, 1.0e3, 1.0e4,  1.0e5, 1.0e6,
                            1.0e7, 1.0e8, 1.0e9, 1.0e10, 1.0e11, 1.0e12};

// The d significant digits (1 <= d <= EXACT_DIGITS) of |value|, a normal non-zero float, as
// the integer n with 10^(d-1) <= n < 10^d, and the exponent X of n 10^(1-d) x 10^X; false where
// no power of ten up to 10^EXACT_SCALE scales the value to d digits before the point.
bool exactDigits(float value, int d, std::uint64_t& n, int& X) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const int biased = static_cast<int>((bits >> 23) & 0xFFu);
  if (biased == 0 || biased == 0xFF) return false;  // subnormal (far too small), or not finite
  // The decimal exponent of |value| within one: log10(2) ~ 1233 / 4096.
  const int k = ((biased - 127) * 1233) >> 12;
  const double x = std::fabs(static_cast<double>(value));
  const double low = POW10[d - 1], high = POW10[d];
  int j = d - 1 - k;  // the power of ten that scales x to d digits before the point
  for (int tries = 0; tries < 3; ++tries) {
    if (j < 0 || j > EXACT_SCALE) return false;
    const double scaled = x * POW10[j];  // exact
    if (scaled < low) {
      ++j;
      continue;
    }
    if (scaled >= high) {
      --j;
      continue;
    }
    n = static_cast<std::uint64_t>(scaled);
    const double rest = scaled - static_cast<double>(n);  // exact: the fraction bits of scaled
    if (rest > 0.5 || (rest == 0.5 && (n & 1u) != 0)) ++n;
    X = d - 1 - j;
    if (static_cast<double>(n) == high) {  // rounded up to the next power of ten
      n /= 10u;
      ++X;
    }
    return true;
  }
  return false;
}

}  // namespace

bool putExponent(char* out, float value, int w, int d) {
  if (!std::isfinite(value) || w <= 0 || d <= 0 || d > MAXDIGITS) return false;
  // 1. The d significant digits and the exponent of the form 0.ddddE+xx.
  char field[MAXDIGITS + 8];  // "-0." digits "E+xx"
  char* p = field;
  if (value < 0.0f) *p++ = '-';
  char* const zero = p;  // the zero before the point
  *p++ = '0';
  *p++ = '.';
  int exponent = 0;
  std::uint64_t n = 0;
  int X = 0;
  if (value != 0.0f && d <= EXACT_DIGITS && exactDigits(value, d, n, X)) {
    for (int k = d - 1; k >= 0; --k) {
      p[k] = static_cast<char>('0' + n % 10u);
      n /= 10u;
    }
    p += d;
    exponent = X + 1;
  } else if (value != 0.0f) {
    char printed[MAXDIGITS + 16];  // "D.DDDe+XX"
    const auto [end, error] = std::to_chars(printed, printed + sizeof printed, static_cast<double>(std::fabs(value)),
                                            std::chars_format::scientific, d - 1);
    if (error != std::errc()) return false;
    const char* e = printed;
    while (*e != 'e') ++e;
    *p++ = printed[0];
    for (const char* q = printed + 2; q < e; ++q) *p++ = *q;
    // The decimal exponent after 'e': a sign and its digits up to the end of the conversion.
    int printedExponent = 0;
    for (const char* q = e + 2; q < end; ++q) printedExponent = printedExponent * 10 + (*q - '0');
    exponent = (e[1] == '-' ? -printedExponent : printedExponent) + 1;
  } else {
    for (int k = 0; k < d; ++k) *p++ = '0';
  }
  if (std::abs(exponent) > 99) {
    for (int k = 0; k < w; ++k) out[k] = '*';
    return true;
  }
  // 2. Exponent, two digits.
  const int magnitude = std::abs(exponent);
  *p++ = 'E';
  *p++ = exponent < 0 ? '-' : '+';
  *p++ = static_cast<char>('0' + magnitude / 10);
  *p++ = static_cast<char>('0' + magnitude % 10);
  // 3. Without room for it, the zero before the point goes ("0.12E+01" -> ".12E+01").
  const char* begin = field;
  auto length = static_cast<int>(p - field);
  if (length > w) {
    if (zero != field) *zero = '-';
    begin = zero == field ? zero + 1 : field + 1;
    --length;
  }
  // 4. Right-justified, or asterisks when it does not fit.
  rightJustify(out, w, begin, length);
  return true;
}

void appendExponent(std::string& record, float value, int w, int d) {
  const std::size_t at = record.size();
  if (w > 0) {
    record.resize(at + static_cast<std::size_t>(w) + FIELD_ROOM);
    const bool done = putExponent(record.data() + at, value, w, d);
    record.resize(done ? at + static_cast<std::size_t>(w) : at);
    if (done) return;
  }
  record += formatE(value, w, d);
}

}  // namespace talm
