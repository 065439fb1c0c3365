// Value lists for reading and writing records: the items of one read or write statement.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "model/array.h"

namespace talm {

// One value written by a layout or free-format write.
using Value = std::variant<int, float, std::string>;
using Values = std::vector<Value>;

// One item filled by a free-format read: an integer, a real or a text variable.
using ListItem = std::variant<int*, float*, std::string*>;
using ListItems = std::vector<ListItem>;

// Append a(i1) .. a(i2) to a list of values to write.
template <typename T, int CAP>
void appendValues(Values& values, const Array1<T, CAP>& a, int i1, int i2) {
  for (int i = i1; i <= i2; ++i) values.emplace_back(a(i));
}

// Append a(i1) .. a(i2) to a list of items to read.
template <typename T, int CAP>
void appendItems(ListItems& items, Array1<T, CAP>& a, int i1, int i2) {
  for (int i = i1; i <= i2; ++i) items.emplace_back(&a(i));
}

}  // namespace talm
