// Free-format writing of a list of values: every record begins with a blank, integers take 12
// columns, reals the general form in 15 columns, texts their own length; an item that does not
// fit the record width starts a new record. A text longer than a record stands unbroken alone.
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "textio/layout.h"

namespace talm {

void formatFree(const Values& values, Records& out) {
  out.begin();
  std::size_t start = out.length();  // where the record began
  out.append(1, ' ');
  std::string field;
  for (const Value& value : values) {
    // 1. The item's field.
    std::string_view shown;
    if (const int* i = std::get_if<int>(&value)) {
      field = formatI(*i, 12);
      shown = field;
    } else if (const float* x = std::get_if<float>(&value)) {
      field = formatG(*x, 15, 6);
      shown = field;
    } else {
      shown = std::get<std::string>(value);
    }
    // 2. A new record when the field does not fit behind what the record already holds.
    const std::size_t length = out.length() - start;
    if (length > 1 && length + shown.size() > static_cast<std::size_t>(FREE_RECORD_WIDTH)) {
      out.end();
      out.begin();
      start = out.length();
      out.append(1, ' ');
    }
    out.append(shown);
  }
  out.end();
}

std::vector<std::string> formatFree(const Values& values) {
  Records out;
  formatFree(values, out);
  std::vector<std::string> records;
  for (std::size_t k = 0; k < out.size(); ++k) records.emplace_back(out[k]);
  return records;
}

}  // namespace talm
