// Integer fields from the last digit back in a buffer, the sign before the first, then
// right-justified or asterisks when the digits do not fit. A field without width goes to the
// general form.
#include "textio/integerfield.h"

#include "textio/layout.h"

namespace talm {

void appendInteger(std::string& record, int value, int w) {
  if (w <= 0) {
    record += formatI(value, w);
    return;
  }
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
    record.append(static_cast<std::size_t>(w), '*');
    return;
  }
  record.append(static_cast<std::size_t>(w - length), ' ');
  record.append(p, static_cast<std::size_t>(length));
}

}  // namespace talm
