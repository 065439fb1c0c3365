// Integer fields from the last digit back in a buffer, the sign before the first, then
// right-justified or asterisks when the digits do not fit. A field without width goes to the
// general form.
#include "textio/integerfield.h"

#include "textio/layout.h"

namespace talm {

void putInteger(char* out, int value, int w) {
  char buffer[16];  // a sign and the ten digits of the largest magnitude
  char* const end = buffer + sizeof buffer;
  char* p = end;
  // The magnitude in unsigned arithmetic, where that of the most negative value is defined too.
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    *--p = static_cast<char>('0' + magnitude % 10u);
    magnitude /= 10u;
  } while (magnitude != 0u);
  if (value < 0) *--p = '-';
  const auto length = static_cast<int>(end - p);
  if (length > w) {
    for (int k = 0; k < w; ++k) out[k] = '*';
    return;
  }
  const int blanks = w - length;
  for (int k = 0; k < blanks; ++k) out[k] = ' ';
  for (int k = 0; k < length; ++k) out[blanks + k] = p[k];
}

void appendInteger(std::string& record, int value, int w) {
  if (w <= 0) {
    record += formatI(value, w);
    return;
  }
  const std::size_t at = record.size();
  record.resize(at + static_cast<std::size_t>(w));
  putInteger(record.data() + at, value, w);
}

}  // namespace talm
