// The layout notation: parsing a layout text into items, and writing a list of values with it.
// Values are consumed item by item; writing stops at the first value item left without a value,
// and a layout that ends with values left restarts at its last top-level group.
#include "textio/layout.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "textio/exponentfield.h"
#include "textio/fieldroom.h"
#include "textio/fixedfield.h"
#include "textio/integerfield.h"

namespace talm {

namespace {

using Item = Layout::Item;
using Kind = Layout::Item::Kind;

// Recursive-descent reading of the notation. Blanks outside quoted texts are ignored.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {
    bool quoted = false;
    char quote = '\0';
    for (const char c : text) {
      if (quoted) {
        if (c == quote) quoted = false;  // a doubled quote reopens at once below
      } else if (c == '\'' || c == '"') {
        quoted = true;
        quote = c;
      } else if (c == ' ' || c == '\t') {
        continue;
      }
      s_ += c;
    }
  }

  std::vector<Item> parse() {
    std::vector<Item> items = list(false);
    if (p_ < s_.size()) fail("unbalanced ')'");
    return items;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::invalid_argument("malformed layout \"" + std::string(text_) + "\": " + what +
                                (p_ < s_.size() ? " at \"" + s_.substr(p_) + "\"" : " at its end"));
  }

  bool atEnd() const { return p_ >= s_.size(); }
  char peek() const { return atEnd() ? '\0' : s_[p_]; }
  bool digitNext() const { return !atEnd() && std::isdigit(static_cast<unsigned char>(s_[p_])); }

  int number() {
    long n = 0;
    while (digitNext()) {
      n = n * 10 + (s_[p_++] - '0');
      if (n > 100000) fail("number too large");
    }
    return static_cast<int>(n);
  }

  // A comma-separated list of items, up to the end or the closing parenthesis of a group.
  // Commas may be left out next to slashes and quoted texts.
  std::vector<Item> list(bool inGroup) {
    std::vector<Item> items;
    bool afterComma = false;
    while (!atEnd() && peek() != ')') {
      if (peek() == ',') {
        if (items.empty() || afterComma) fail("empty item");
        afterComma = true;
        ++p_;
        continue;
      }
      const bool looseNext = peek() == '/' || peek() == '\'' || peek() == '"';
      const bool looseBefore = !items.empty() && (items.back().kind == Kind::Slash ||
                                                  items.back().kind == Kind::Literal);
      if (!items.empty() && !afterComma && !looseNext && !looseBefore) fail("comma expected");
      items.push_back(item());
      afterComma = false;
    }
    if (afterComma) fail("item expected after comma");
    if (inGroup && items.empty()) fail("empty group");
    return items;
  }

  int width(bool required) {
    if (!digitNext()) {
      if (required) fail("field width expected");
      return 0;
    }
    const int w = number();
    if (w == 0) fail("field width 0");
    return w;
  }

  Item item() {
    Item it;
    const bool counted = digitNext();
    const int count = counted ? number() : 1;
    if (counted && count == 0) fail("repeat count 0");
    it.repeat = count;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(peek())));
    if (atEnd()) fail("item expected");
    ++p_;
    switch (c) {
      case 'I':
        it.kind = Kind::Integer;
        it.w = width(true);
        break;
      case 'F':
      case 'E':
      case 'G':
        it.kind = c == 'F' ? Kind::Fixed : (c == 'E' ? Kind::Exponent : Kind::General);
        it.w = width(true);
        if (peek() != '.') fail("'.' expected");
        ++p_;
        if (!digitNext()) fail("number of decimals expected");
        it.d = number();
        break;
      case 'A':
        it.kind = Kind::Text;
        it.w = width(false);
        break;
      case 'X':
        it.kind = Kind::Blanks;
        break;
      case '/':
        it.kind = Kind::Slash;
        break;
      case '\'':
      case '"':
        if (counted) fail("repeat count before a quoted text");
        it.kind = Kind::Literal;
        it.repeat = 1;
        it.literal = quoted(c);
        break;
      case '(':
        it.kind = Kind::Group;
        it.group = list(true);
        if (peek() != ')') fail("')' expected");
        ++p_;
        break;
      default:
        --p_;
        fail("unknown item");
    }
    return it;
  }

  // The text up to the closing quote; a doubled quote stands for one.
  std::string quoted(char quote) {
    std::string out;
    for (;;) {
      if (atEnd()) fail("unclosed quoted text");
      const char c = s_[p_++];
      if (c != quote) {
        out += c;
      } else if (peek() == quote) {
        out += quote;
        ++p_;
      } else {
        return out;
      }
    }
  }

  std::string_view text_;
  std::string s_;  // the layout without blanks outside quotes
  std::size_t p_ = 0;
};

bool holdsValueItem(const std::vector<Item>& items, std::size_t from) {
  for (std::size_t i = from; i < items.size(); ++i) {
    switch (items[i].kind) {
      case Kind::Integer:
      case Kind::Fixed:
      case Kind::Exponent:
      case Kind::General:
      case Kind::Text:
        return true;
      case Kind::Group:
        if (holdsValueItem(items[i].group, 0)) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

// The value of each type in a value of either list, or none.
const int* integerOf(const Value& v) { return std::get_if<int>(&v); }
const float* realOf(const Value& v) { return std::get_if<float>(&v); }
const std::string* textOf(const Value& v) { return std::get_if<std::string>(&v); }
const int* integerOf(const Number& v) { return v.isInteger ? &v.integer : nullptr; }
const float* realOf(const Number& v) { return v.isInteger ? nullptr : &v.real; }
const std::string* textOf(const Number&) { return nullptr; }

// The running state of one write statement, with the values of a list of type LIST (Values or
// Numbers).
template <class List>
struct Writer {
  Writer(const std::string& layoutText, const List& list, Records& out)
      : layout(layoutText), values(list), records(out) {
    records.begin();
  }

  const std::string& layout;
  const List& values;
  std::size_t next = 0;  // index of the next value to write
  Records& records;      // the current record is the end of their text
  bool stopped = false;  // a value item was reached with no value left

  void newRecord() {
    records.end();
    records.begin();
  }

  [[noreturn]] void wrongType(const char* what) const {
    throw std::logic_error("layout \"" + layout + "\": value " + std::to_string(next + 1) + " is " +
                           what);
  }

  template <class V>
  float real(const V& v) const {
    if (const float* x = realOf(v)) return *x;
    if (const int* i = integerOf(v)) return static_cast<float>(*i);
    wrongType("a text for a real item");
  }

  // One field; the fast writers put it straight into the records' room, the general
  // conversion takes the rest.
  void field(const Item& it) {
    const auto& v = values[next];
    const auto w = static_cast<std::size_t>(it.w > 0 ? it.w : 0);
    switch (it.kind) {
      case Kind::Integer: {
        const int* const i = integerOf(v);
        if (i == nullptr) wrongType("not an integer for an I item");
        if (w > 0) {
          putInteger(records.room(w + FIELD_ROOM), *i, it.w);
          records.wrote(w);
        } else {
          records.append(formatI(*i, it.w));
        }
        break;
      }
      case Kind::Fixed:  // without width (fixedFields writes the others)
        records.append(formatF(real(v), it.w, it.d));
        break;
      case Kind::Exponent: {
        const float x = real(v);
        if (w > 0 && putExponent(records.room(w + FIELD_ROOM), x, it.w, it.d)) {
          records.wrote(w);
        } else {
          records.append(formatE(x, it.w, it.d));
        }
        break;
      }
      case Kind::General:
        records.append(formatG(real(v), it.w, it.d));
        break;
      default: {
        const std::string* const text = textOf(v);
        if (text == nullptr) wrongType("not a text for an A item");
        records.append(formatA(*text, it.w));
        break;
      }
    }
    ++next;
  }

  void put(const Item& it) {
    switch (it.kind) {
      case Kind::Literal:
        records.append(it.literal);
        return;
      case Kind::Blanks:
        records.append(static_cast<std::size_t>(it.repeat), ' ');
        return;
      case Kind::Slash:
        for (int r = 0; r < it.repeat; ++r) newRecord();
        return;
      case Kind::Group:
        for (int r = 0; r < it.repeat && !stopped; ++r) run(it.group, 0);
        return;
      default: {
        // The values the item's repeat count takes, at most those left.
        const auto wanted = static_cast<std::size_t>(it.repeat);
        const std::size_t count = std::min(wanted, values.size() - next);
        if (it.kind == Kind::Fixed && it.w > 0) {
          fixedFields(it, count);
        } else {
          for (std::size_t k = 0; k < count; ++k) field(it);
        }
        if (count < wanted) stopped = true;
        return;
      }
    }
  }

  // COUNT values in the fixed-point field of IT (w >= 1), the most frequent run of fields. A
  // value the same, bit for bit, as the one before it in the run (the marker of an absent
  // layer, a zero) has the same characters: they are copied from the field before.
  void fixedFields(const Item& it, std::size_t count) {
    const auto w = static_cast<std::size_t>(it.w);
    bool repeatable = false;      // the field before holds the characters of BEFORE
    std::uint32_t BEFORE = 0u;    // bits of the value of the field before
    for (std::size_t k = 0; k < count; ++k) {
      const float x = real(values[next]);
      const auto bits = std::bit_cast<std::uint32_t>(x);
      char* const out = records.room(w + FIELD_ROOM);
      if (repeatable && bits == BEFORE) {
        // A narrow field moves in one piece of FIELD_ROOM characters: those past it are left
        // for the next field to overwrite.
        if (w <= FIELD_ROOM) {
          std::memmove(out, out - w, FIELD_ROOM);
        } else {
          std::memcpy(out, out - w, w);
        }
        records.wrote(w);
      } else if (putFixed(out, x, it.w, it.d)) {
        records.wrote(w);
        repeatable = true;
        BEFORE = bits;
      } else {
        records.append(formatF(x, it.w, it.d));
        repeatable = false;
      }
      ++next;
    }
  }

  void run(const std::vector<Item>& items, std::size_t from) {
    for (std::size_t i = from; i < items.size() && !stopped; ++i) put(items[i]);
  }
};

}  // namespace

Layout::Layout(std::string_view text) : text_(text), items_(Parser(text).parse()) {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].kind == Item::Kind::Group) restart_ = static_cast<int>(i);
  }
}

void Records::grow(std::size_t n) {
  buffer_.resize(std::max({2 * buffer_.size(), used_ + n, std::size_t{1024}}));
}

template <class List>
void Layout::formatList(const List& values, Records& out) const {
  Writer<List> writer(text_, values, out);
  const auto restart = static_cast<std::size_t>(restart_);
  // 1. The layout once from its beginning.
  writer.run(items_, 0);
  // 2. Values left at its end: a new record, and again from the last top-level group.
  while (!writer.stopped && writer.next < values.size()) {
    if (!holdsValueItem(items_, restart)) {
      throw std::logic_error("layout \"" + text_ + "\" has no item for the " +
                             std::to_string(values.size() - writer.next) + " values left");
    }
    writer.newRecord();
    writer.run(items_, restart);
  }
  // 3. The last record is always ended.
  out.end();
}

void Layout::format(const Values& values, Records& out) const { formatList(values, out); }

void Layout::format(const Numbers& values, Records& out) const { formatList(values, out); }

std::vector<std::string> Layout::format(const Values& values) const {
  Records out;
  format(values, out);
  std::vector<std::string> records;
  for (std::size_t k = 0; k < out.size(); ++k) records.emplace_back(out[k]);
  return records;
}

}  // namespace talm
