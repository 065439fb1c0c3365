// Integer fields from the last digit back into place, the sign before the first, the blanks
// before them, or asterisks when the digits do not fit. A field without width goes to the
// general form.
#include "textio/integerfield.h"

#include <cstring>

#include "textio/fieldroom.h"
#include "textio/layout.h"

namespace talm {

void putInteger(char* out, int value, int w) {
  blankField(out, w);
  // The digits from the last back into place, then the sign; asterisks when they do not fit.
  // The magnitude in unsigned arithmetic, where that of the most negative value is defined too.
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  char* q = out + w;
  do {
    if (q == out) break;
    *--q = static_cast<char>('0' + magnitude % 10u);
    magnitude /= 10u;
  } while (magnitude != 0u);
  if (magnitude != 0u || (value < 0 && q == out)) {
    std::memset(out, '*', static_cast<std::size_t>(w));
    return;
  }
  if (value < 0) *--q = '-';
}

void appendInteger(std::string& record, int value, int w) {
  if (w <= 0) {
    record += formatI(value, w);
    return;
  }
  const std::size_t at = record.size();
  record.resize(at + static_cast<std::size_t>(w) + FIELD_ROOM);
  putInteger(record.data() + at, value, w);
  record.resize(at + static_cast<std::size_t>(w));
}

}  // namespace talm
