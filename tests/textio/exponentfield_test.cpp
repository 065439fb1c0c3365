// The fast exponent field gives exactly the characters of the general conversion (formatE,
// correctly rounded by the standard library): over a table of the hard cases, and over values
// of every magnitude with the widths and digit counts the output layouts use.
#include "textio/exponentfield.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "textio/layout.h"

namespace talm {
namespace {

std::string exponent(float value, int w, int d) {
  std::string s = "|";  // appended after what the record holds already
  appendExponent(s, value, w, d);
  return s.substr(1);
}

struct ExponentCase {
  float value;
  int w, d;
};

TEST(ExponentField, HardCasesMatchTheGeneralConversion) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float tiny = std::numeric_limits<float>::denorm_min();
  const ExponentCase cases[] = {
      {1234.6f, 11, 4},   {-1234.6f, 11, 4},  {-1234.6f, 10, 4},  {-1234.6f, 9, 4},   // leading zero kept, dropped, no room
      {0.5f, 7, 1},       {0.5f, 6, 1},       {-0.5f, 7, 1},      {-0.5f, 6, 1},
      {0.0f, 14, 5},      {-0.0f, 14, 5},     {0.0f, 8, 5},       {0.0f, 7, 5},       // zero and negative zero
      {9.99995f, 14, 5},  {9.999995f, 14, 5}, {0.099999f, 9, 2},  {1.0f, 9, 1},       // rounding to the next power
      {0.125f, 8, 2},     {0.375f, 8, 2},     {2.5f, 7, 1},       {3.5f, 7, 1},       // ties of exact binary values
      {1.0e-10f, 14, 5},  {3.0e38f, 14, 5},   {-3.0e38f, 14, 5},  {tiny, 14, 5},      // extreme exponents
      {1.0e-38f, 9, 1},   {1.17e-38f, 14, 7}, {123.0f, 40, 30},   {123.0f, 60, 41},   // many digits
      {1.0f, 0, 2},       {1.0f, -1, 2},      {1.0f, 8, 0},       {1.0f, 8, -1},      // no width, no digits
      {nan, 14, 5},       {inf, 14, 5},       {-inf, 5, 2},       {-inf, 3, 1},
  };
  for (const ExponentCase& c : cases)
    EXPECT_EQ(exponent(c.value, c.w, c.d), formatE(c.value, c.w, c.d)) << "E" << c.w << "." << c.d << " of " << c.value;
}

TEST(ExponentField, ValuesOfEveryMagnitudeMatchTheGeneralConversion) {
  // Floats spread over 2^-40 .. 2^40 by stepping the bit pattern, both signs, and the widths
  // and digits of the output layouts.
  const int widths[][2] = {{14, 5}, {13, 5}, {12, 5}, {11, 4}, {10, 3}, {8, 2}, {9, 1}};
  int compared = 0;
  for (std::uint32_t bits = std::bit_cast<std::uint32_t>(0x1p-40f); bits < std::bit_cast<std::uint32_t>(0x1p40f);
       bits += 19997u) {
    for (const float sign : {1.0f, -1.0f}) {
      const float value = sign * std::bit_cast<float>(bits);
      for (const auto& wd : widths) {
        ASSERT_EQ(exponent(value, wd[0], wd[1]), formatE(value, wd[0], wd[1]))
            << "E" << wd[0] << "." << wd[1] << " of " << value;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 400000);
}

}  // namespace
}  // namespace talm
