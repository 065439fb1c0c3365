// The layout notation of the output records: Iw, Fw.d, Ew.d, Gw.d, Aw, A, nX, 'text', /, r(...),
// with repeat counts. A layout is parsed once; formatting turns a list of values into records.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "textio/values.h"

namespace talm {

// Records written one after another into one text, each followed by CR LF as a file takes
// them; kept from one write to the next so that its room is found once. Fields are written
// straight into its room.
class Records {
 public:
  void clear() {
    used_ = 0;
    starts_.clear();
  }
  std::size_t size() const { return starts_.size(); }  // records begun so far
  std::string_view operator[](std::size_t k) const {
    const std::size_t end = k + 1 < starts_.size() ? starts_[k + 1] : used_;
    return text().substr(starts_[k], end - starts_[k] - 2);
  }
  std::string_view text() const { return {buffer_.data(), used_}; }  // every record with its CR LF
  std::size_t length() const { return used_; }                       // characters so far

  // Writing: the record being written is the end of the text.
  void begin() { starts_.push_back(used_); }  // a new record starts here
  void end() { append("\r\n"); }             // the record ends
  // Room for n characters at the end; wrote(n) then takes the first n of them.
  char* room(std::size_t n) {
    if (buffer_.size() - used_ < n) grow(n);
    return buffer_.data() + used_;
  }
  void wrote(std::size_t n) { used_ += n; }
  void append(std::string_view s) {
    if (s.empty()) return;
    std::memcpy(room(s.size()), s.data(), s.size());
    used_ += s.size();
  }
  void append(std::size_t n, char c) {
    if (n == 0) return;
    std::memset(room(n), c, n);
    used_ += n;
  }

 private:
  void grow(std::size_t n);
  std::string buffer_;  // its size is the room; the text is its first used_ characters
  std::size_t used_ = 0;
  std::vector<std::size_t> starts_;
};

class Layout {
 public:
  explicit Layout(std::string_view text);  // throws std::invalid_argument on a malformed layout

  const std::string& text() const { return text_; }

  // The records that writing `values` with this layout produces (without line terminators).
  // A value of a type the item cannot show (text for I/F/E/G, a real for I, a number for A), or
  // values left over for a layout whose restart part holds no value item, throw std::logic_error.
  std::vector<std::string> format(const Values& values) const;
  // The same records appended to `out`; after a throw `out` holds a part of them.
  void format(const Values& values, Records& out) const;
  // The same for a record of numbers only: the characters of the same values in Values.
  void format(const Numbers& values, Records& out) const;

  // One parsed item of the notation.
  struct Item {
    enum class Kind { Integer, Fixed, Exponent, General, Text, Blanks, Literal, Slash, Group };
    Kind kind = Kind::Literal;
    int repeat = 1;              // repeat count (for Blanks: the number of blanks)
    int w = 0;                   // field width; for Text 0 means the value's own length
    int d = 0;                   // digits after the decimal point
    std::string literal;         // Literal: the text as written, '' turned into '
    std::vector<Item> group;     // Group: the items inside the parentheses
  };

 private:
  template <class List>
  void formatList(const List& values, Records& out) const;

  std::string text_;           // the layout as given, for messages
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
// own length; an item that does not fit the record width starts a new record. A text longer
// than a whole record stands unbroken on a record of its own.
inline constexpr int FREE_RECORD_WIDTH = 80;
std::vector<std::string> formatFree(const Values& values);
void formatFree(const Values& values, Records& out);  // the same records appended to `out`

}  // namespace talm
