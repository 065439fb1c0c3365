// Exponent fields assembled in a buffer. The significant digits come from the same correctly
// rounded conversion the general form uses (the standard library's scientific notation of the
// value in double precision); the field is built around them in place: sign, "0.", the digits,
// the exponent raised by one, the zero before the point dropped when the field has no room for
// it, then right-justified or asterisks. Fields without width or digits, more digits than the
// buffer holds and values that are not finite go to the general conversion.
#include "textio/exponentfield.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "textio/fieldroom.h"
#include "textio/layout.h"

namespace talm {

namespace {
constexpr int MAXDIGITS = 40;  // most significant digits assembled here (-)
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
  if (value != 0.0f) {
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
  if (length > w) {
    for (int k = 0; k < w; ++k) out[k] = '*';
    return true;
  }
  const int blanks = w - length;
  for (int k = 0; k < blanks; ++k) out[k] = ' ';
  for (int k = 0; k < length; ++k) out[blanks + k] = begin[k];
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
