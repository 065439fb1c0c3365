// The layout notation of the output records: Iw, Fw.d, Ew.d, Gw.d, Aw, A, nX, 'text', /, r(...),
// with repeat counts. A layout is parsed once; formatting turns a list of values into records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textio/values.h"

namespace talm {

class Layout {
 public:
  explicit Layout(std::string_view text);  // throws std::invalid_argument on a malformed layout

  // The records that writing `values` with this layout produces (without line terminators).
  std::vector<std::string> format(const Values& values) const;

  struct Item;  // parsed item; defined in layout.cpp

 private:
  std::vector<Item> items_;
  int restart_ = 0;  // index of the last top-level group, where processing restarts
};

// Single fields, used by the layout writer and free-format writing.
std::string formatI(int value, int w);
std::string formatF(float value, int w, int d);
std::string formatE(float value, int w, int d);
std::string formatG(float value, int w, int d);
std::string formatA(std::string_view value, int w);  // w <= 0: the value at its own length

// A free-format write: records begin with a blank, integers as I12, reals as G15.6, text at its
// own length; an item that does not fit the record width starts a new record.
inline constexpr int FREE_RECORD_WIDTH = 80;
std::vector<std::string> formatFree(const Values& values);

}  // namespace talm
