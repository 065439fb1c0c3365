// Value lists for reading and writing records: the items of one read or write statement.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace talm {

// One value written by a layout or free-format write.
using Value = std::variant<int, float, std::string>;
using Values = std::vector<Value>;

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
