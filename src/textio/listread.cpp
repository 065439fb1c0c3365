// Free-format reading of a list of integers, reals and texts from the records of a stream.
// Values are separated by blanks, commas or record ends and may continue over any number of
// records; a slash ends the read, two commas give a null value, r*v repeats and r* gives nulls.
// At the keyboard the answer to a question is one line, and it must give every value asked for.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <variant>

#include "textio/stream.h"
#include "textio/streams.h"

namespace talm {

namespace {

// The classes of the characters of a record, looked up at once.
enum CharClass : unsigned char { BLANK = 1, SEPARATOR = 2, DIGIT = 4 };

constexpr std::array<unsigned char, 256> CHAR_CLASSES = [] {
  std::array<unsigned char, 256> classes{};
  classes[static_cast<unsigned char>(' ')] = BLANK | SEPARATOR;
  classes[static_cast<unsigned char>('\t')] = BLANK | SEPARATOR;
  classes[static_cast<unsigned char>(',')] = SEPARATOR;
  classes[static_cast<unsigned char>('/')] = SEPARATOR;
  for (char c = '0'; c <= '9'; ++c) classes[static_cast<unsigned char>(c)] = DIGIT;
  return classes;
}();

bool isBlank(char c) { return (CHAR_CLASSES[static_cast<unsigned char>(c)] & BLANK) != 0; }
bool isSeparator(char c) { return (CHAR_CLASSES[static_cast<unsigned char>(c)] & SEPARATOR) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An integer: optional sign and decimal digits, within the 32-bit range.
bool parseInteger(std::string_view text, int& value) {
  std::size_t p = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  if (p == text.size()) return false;
  long long n = 0;
  for (; p < text.size(); ++p) {
    if (!isDigit(text[p])) return false;
    n = n * 10 + (text[p] - '0');
    if (n > 2147483648LL) return false;
  }
  if (text[0] == '-') n = -n;
  if (n > 2147483647LL) return false;
  value = static_cast<int>(n);
  return true;
}

// Whether the magnitude of a real written as [-]digits[.digits][E[sign]digits] is below one:
// the place of its first non-zero digit plus its exponent. Only used for values out of range,
// which are either far above or far below one.
bool belowOne(const char* first, const char* last) {
  const char* p = first + (*first == '-' ? 1 : 0);
  long long place = 0;  // digits before the point from the first non-zero one, or minus the zeros after it
  bool found = false;
  bool afterPoint = false;
  for (; p < last && *p != 'E'; ++p) {
    if (*p == '.') {
      afterPoint = true;
      continue;
    }
    if (!found && *p != '0') found = true;
    if (found && !afterPoint) ++place;
    if (!found && afterPoint) --place;
  }
  --place;  // the decimal exponent of the first non-zero digit: 0 for "5", -2 for ".05"
  long long exponent = 0;
  if (p < last) {
    ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    for (; p < last; ++p) exponent = std::min(exponent * 10 + (*p - '0'), 1000000000LL);
    if (negative) exponent = -exponent;
  }
  return place + exponent < 0;
}

// Powers of ten that are exact in single precision.
constexpr float EXACT_POW10[] = {1.0f, 1.0e1f, 1.0e2f, 1.0e3f, 1.0e4f, 1.0e5f,
                                 1.0e6f, 1.0e7f, 1.0e8f, 1.0e9f, 1.0e10f};
constexpr int EXACT_DECADES = 10;
constexpr std::uint64_t EXACT_SIGNIFICAND = 1u << 24;  // integers up to here are exact floats

// The general conversion of the C++ library, which knows no locale: a decimal comma set by the
// program that hosts the model does not change what a record means. TEXT is a valid real with
// its exponent, if any, introduced by E.
bool convertReal(std::string_view text, float& value) {
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  const char* last = text.data() + text.size();
  float x = 0.0f;
  const std::from_chars_result r = std::from_chars(first, last, x, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the single-precision range: unreadable when too large, zero (of its sign) when
    // too small to be told from zero.
    if (!belowOne(first, last)) return false;
    x = *first == '-' ? -0.0f : 0.0f;
  } else if (r.ec != std::errc() || r.ptr != last || std::isinf(x)) {
    return false;
  }
  value = x;
  return true;
}

// A real: optional sign, digits with or without a decimal point, optional exponent introduced
// by E or D (either case). Values beyond the single-precision range are not readable.
// A value whose digits make an integer below 2^24 and whose decimal exponent is at most 10 in
// magnitude is the quotient (or product) of two exact floats, which one correctly rounded
// division (or multiplication) gives: the value the general conversion gives.
bool parseReal(std::string_view s, float& value) {
  std::size_t p = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  std::size_t digits = 0;
  std::uint64_t significand = 0;
  int scale = 0;  // decimal exponent of the last digit of the significand
  bool exact = true;
  const auto digit = [&](char c) {
    if (significand < EXACT_SIGNIFICAND) {
      significand = significand * 10u + static_cast<unsigned>(c - '0');
    } else {
      exact = false;
    }
  };
  while (p < s.size() && isDigit(s[p])) digit(s[p++]), ++digits;
  if (p < s.size() && s[p] == '.') {
    ++p;
    while (p < s.size() && isDigit(s[p])) digit(s[p++]), ++digits, --scale;
  }
  if (digits == 0) return false;
  std::size_t letter = s.size();
  if (p < s.size()) {
    const char e = s[p];
    if (e != 'E' && e != 'e' && e != 'D' && e != 'd') return false;
    letter = p++;
    const bool negative = p < s.size() && s[p] == '-';
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    if (p == s.size()) return false;
    int exponent = 0;
    for (; p < s.size(); ++p) {
      if (!isDigit(s[p])) return false;
      exponent = std::min(exponent * 10 + (s[p] - '0'), 1000);
    }
    if (exponent == 1000) exact = false;  // far beyond any exact power, or at least not counted
    scale += negative ? -exponent : exponent;
  }
  if (exact && significand <= EXACT_SIGNIFICAND && scale >= -EXACT_DECADES && scale <= EXACT_DECADES) {
    const auto whole = static_cast<float>(significand);
    const float x = scale >= 0 ? whole * EXACT_POW10[scale] : whole / EXACT_POW10[-scale];
    value = s[0] == '-' ? -x : x;
    return true;
  }
  if (letter == s.size() || s[letter] == 'E') return convertReal(s, value);
  std::string text(s);
  text[letter] = 'E';
  return convertReal(text, value);
}

const char* typeName(const ListItem& item) {
  if (std::holds_alternative<int*>(item)) return "integer";
  if (std::holds_alternative<float*>(item)) return "real";
  return "text";
}

// One read statement over the records of one stream.
class ListReader {
 public:
  enum class End { Done, EndOfFile, Error, EndOfRecord };

  // ONERECORD: the read takes its values from the next record alone and ends with EndOfRecord
  // when the record ends before every item is dealt with.
  ListReader(Stream& s, const ListItems& items, bool oneRecord = false)
      : s_(s), items_(items), oneRecord_(oneRecord) {}

  End read() {
    if (items_.empty()) return nextRecord() ? End::Done : End::EndOfFile;
    bool afterComma = true;  // a comma at the start of the read gives a null value
    while (filled_ < items_.size()) {
      // 1. The next non-blank character, in this record or a following one.
      if (!haveRecord_ || p_ >= rec_.size()) {
        if (haveRecord_ && oneRecord_) return End::EndOfRecord;
        if (!nextRecord()) return End::EndOfFile;
        continue;
      }
      const char c = rec_[p_];
      if (isBlank(c)) {
        ++p_;
        continue;
      }
      // 2. A slash ends the read; a comma after a comma is a null value.
      if (c == '/') return End::Done;
      if (c == ',') {
        if (afterComma) ++filled_;
        afterComma = true;
        ++p_;
        continue;
      }
      // 3. An optional repeat count r* and the value, or r* alone for r null values.
      std::size_t repeat = 1;
      bool null = false;
      std::size_t q = p_;
      while (q < rec_.size() && isDigit(rec_[q])) ++q;
      if (q > p_ && q < rec_.size() && rec_[q] == '*') {
        token_ = rec_.substr(p_, q + 1 - p_);
        int r = 0;
        if (!parseInteger(rec_.substr(p_, q - p_), r) || r == 0) return End::Error;
        repeat = static_cast<std::size_t>(r);
        p_ = q + 1;
        null = p_ >= rec_.size() || isSeparator(rec_[p_]);
      }
      bool quoted = false;
      if (!null) {
        if (rec_[p_] == '\'' || rec_[p_] == '"') {
          if (!quotedText()) return End::EndOfFile;
          quoted = true;
        } else {
          // Without a repeat count the digits from p_ to q are known to belong to the value.
          const std::size_t start = p_;
          if (repeat == 1 && q > p_) p_ = q;
          while (p_ < rec_.size() && !isSeparator(rec_[p_])) ++p_;
          token_ = rec_.substr(start, p_ - start);
        }
      }
      for (std::size_t k = 0; k < repeat && filled_ < items_.size(); ++k) {
        if (!null) {
          if (!assign(items_[filled_], quoted)) return End::Error;
          ++given_;
        }
        ++filled_;
      }
      // 4. The separator after a value: blanks and at most one comma.
      afterComma = false;
      while (p_ < rec_.size() && isBlank(rec_[p_])) ++p_;
      if (p_ < rec_.size() && rec_[p_] == ',') {
        ++p_;
        afterComma = true;
      }
    }
    return End::Done;
  }

  std::size_t filled() const { return filled_; }
  std::size_t given() const { return given_; }  // items that received a value (not null)
  std::string_view token() const { return token_; }

 private:
  bool nextRecord() {
    if (!s_.nextLine()) return false;
    rec_ = s_.lastLine();
    p_ = 0;
    haveRecord_ = true;
    return true;
  }

  // A text between apostrophes or quotation marks, which may go on over record ends; a doubled
  // quote inside stands for one. False at end of file.
  bool quotedText() {
    const char quote = rec_[p_++];
    quoted_.clear();
    for (;;) {
      if (p_ >= rec_.size()) {
        if (!nextRecord()) return false;
        continue;
      }
      const char c = rec_[p_++];
      if (c != quote) {
        quoted_ += c;
      } else if (p_ < rec_.size() && rec_[p_] == quote) {
        quoted_ += quote;
        ++p_;
      } else {
        token_ = quoted_;
        return true;
      }
    }
  }

  bool assign(const ListItem& item, bool quoted) {
    if (std::string* const* text = std::get_if<std::string*>(&item)) {
      **text = token_;
      return true;
    }
    if (quoted) return false;
    if (int* const* i = std::get_if<int*>(&item)) return parseInteger(token_, **i);
    return parseReal(token_, *std::get<float*>(item));
  }

  Stream& s_;
  const ListItems& items_;
  std::string_view rec_;  // the record being read, held by the stream
  std::size_t p_ = 0;
  bool haveRecord_ = false;
  std::size_t filled_ = 0;  // items dealt with so far (values and nulls)
  std::size_t given_ = 0;   // items that received a value
  bool oneRecord_;
  // The text of the last value taken: a part of the record, or the quoted text. It is only
  // looked at before the next record is read.
  std::string_view token_;
  std::string quoted_;
};

Value valueOf(const ListItem& item) {
  return std::visit([](auto* p) { return Value(*p); }, item);
}

void restore(const ListItem& item, const Value& value) {
  std::visit([&](auto* p) { *p = std::get<std::remove_reference_t<decltype(*p)>>(value); }, item);
}

}  // namespace

ReadOutcome Streams::readList(int unit, const ListItems& items) {
  Stream& s = stream(unit);
  if (s.isKeyboard()) return readAnswer(s, items);
  ListReader reader(s, items);
  const ListReader::End end = reader.read();
  if (end == ListReader::End::Done) return {};
  const std::string what = reader.filled() < items.size() ? typeName(items[reader.filled()]) : "value";
  if (end == ListReader::End::EndOfFile) {
    return {ReadStatus::EndOfFile, " End of file reached in file " + s.name() + " after record " +
                                       std::to_string(s.records()) +
                                       (items.empty() ? std::string(" while skipping a record")
                                                      : " while reading value " + std::to_string(reader.filled() + 1) +
                                                            " of " + std::to_string(items.size()))};
  }
  return {ReadStatus::Error, " Error reading file " + s.name() + ", record " + std::to_string(s.records()) + ": '" +
                                 std::string(reader.token()) + "' is not a valid " + what};
}

// The answer to a question that needs values: one keyboard line that gives each of them. End
// of input, an empty line, nulls or a value that cannot be read are no answer; the items keep
// the values they had before the question.
ReadOutcome Streams::readAnswer(Stream& s, const ListItems& items) {
  Values before;
  for (const ListItem& item : items) before.push_back(valueOf(item));
  ListReader reader(s, items, true);
  const ListReader::End end = reader.read();
  if (end == ListReader::End::Done && reader.given() == items.size()) return {};
  for (std::size_t i = 0; i < items.size(); ++i) restore(items[i], before[i]);
  if (end == ListReader::End::EndOfFile) return {ReadStatus::EndOfFile, " No answer at the keyboard: end of input"};
  const std::size_t k = std::min(reader.filled(), items.empty() ? 0 : items.size() - 1);
  const std::string what = items.empty() ? "value" : typeName(items[k]);
  const std::string where = " at the keyboard (record " + std::to_string(s.records()) + ")";
  if (end == ListReader::End::Error) {
    return {ReadStatus::Error, " The answer '" + std::string(reader.token()) + "'" + where + " is not a valid " + what};
  }
  return {ReadStatus::Error, " The answer" + where + " gives no " + what};
}

}  // namespace talm
