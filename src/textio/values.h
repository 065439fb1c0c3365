// Value lists for reading and writing records: the items of one read or write statement.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace talm {

// One value written by a layout or free-format write.
using Value = std::variant<int, float, std::string>;
using Values = std::vector<Value>;

// One value of a record of numbers only: an integer or a real.
struct Number {
  float real;
  int integer;
  bool isInteger;
};

// The values of a record of numbers only, held in place: no allocation, no texts, for the
// records written at every step. A layout writes them as it writes the same values in Values.
class Numbers {
 public:
  static constexpr std::size_t CAPACITY = 128;  // most values of one write

  void add(int value) { push(Number{0.0f, value, true}); }
  void add(float value) { push(Number{value, 0, false}); }
  std::size_t size() const { return size_; }
  const Number& operator[](std::size_t k) const { return items_[k]; }

 private:
  void push(const Number& n) {
    if (size_ == CAPACITY) throw std::length_error("more than 128 numbers in one write");
    items_[size_++] = n;
  }
  std::array<Number, CAPACITY> items_;  // the first size_ hold the values
  std::size_t size_ = 0;
};

// Append a(i1) .. a(i2) of a 1-based array to a record of numbers.
template <typename Array>
void appendValues(Numbers& values, const Array& a, int i1, int i2) {
  for (int i = i1; i <= i2; ++i) values.add(a(i));
}

// One item filled by a free-format read: an integer, a real or a text variable.
using ListItem = std::variant<int*, float*, std::string*>;
using ListItems = std::vector<ListItem>;

// Append a(i1) .. a(i2) of a 1-based array to a list of values to write.
template <typename Array>
void appendValues(Values& values, const Array& a, int i1, int i2) {
  for (int i = i1; i <= i2; ++i) values.emplace_back(a(i));
}

// Append a(i1) .. a(i2) of a 1-based array to a list of items to read.
template <typename Array>
void appendItems(ListItems& items, Array& a, int i1, int i2) {
  for (int i = i1; i <= i2; ++i) items.emplace_back(&a(i));
}

}  // namespace talm
