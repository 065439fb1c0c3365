// Free-format writing of a list of values: every record begins with a blank, integers take 12
// columns, reals the general form in 15 columns, texts their own length; an item that does not
// fit the record width starts a new record. A text longer than a record stands unbroken alone.
#include <string>
#include <utility>
#include <variant>

#include "textio/layout.h"

namespace talm {

std::vector<std::string> formatFree(const Values& values) {
  std::vector<std::string> records;
  std::string record = " ";
  for (const Value& value : values) {
    // 1. The item's field.
    std::string field;
    if (const int* i = std::get_if<int>(&value)) {
      field = formatI(*i, 12);
    } else if (const float* x = std::get_if<float>(&value)) {
      field = formatG(*x, 15, 6);
    } else {
      field = std::get<std::string>(value);
    }
    // 2. A new record when the field does not fit behind what the record already holds.
    if (record.size() > 1 && record.size() + field.size() > static_cast<std::size_t>(FREE_RECORD_WIDTH)) {
      records.push_back(std::exchange(record, std::string(1, ' ')));
    }
    record += field;
  }
  records.push_back(record);
  return records;
}

}  // namespace talm
