// The fast fixed-point field gives exactly the characters of the general conversion (formatF,
// correctly rounded by the standard library): over a table of the hard cases, and over values
// of every magnitude the output fields see, with every width and decimal count they use.
#include "textio/fixedfield.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "textio/layout.h"

namespace talm {
namespace {

std::string fixed(float value, int w, int d) {
  std::string s = "|";  // appended after what the record holds already
  appendFixed(s, value, w, d);
  return s.substr(1);
}

struct FixedCase {
  float value;
  int w, d;
};

TEST(FixedField, HardCasesMatchTheGeneralConversion) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const FixedCase cases[] = {
      {0.25f, 6, 3},     {0.25f, 4, 3},      {-0.25f, 5, 3},     {-0.25f, 6, 3},   // leading zero dropped or kept
      {-0.001f, 5, 2},   {-0.001f, 4, 2},    {-0.0f, 6, 1},      {-0.0f, 3, 1},    // negative zero
      {0.0f, 3, 3},      {0.0f, 4, 3},       {0.0f, 2, 0},       {0.0f, 1, 0},
      {0.125f, 5, 2},    {0.375f, 5, 2},     {-0.125f, 6, 2},    {2.5f, 4, 0},     // ties of exact binary values
      {3.5f, 4, 0},      {0.0625f, 6, 3},    {1.5f, 2, 0},       {-2.5f, 3, 0},
      {0.05f, 5, 1},     {0.15f, 5, 1},      {0.35f, 6, 1},      {2.675f, 6, 2},   // near ties
      {123.456f, 5, 2},  {99.95f, 5, 1},     {99.96f, 5, 1},     {-99.96f, 6, 1},  // overflow to asterisks
      {9.999f, 4, 2},    {1.0e10f, 6, 1},    {1.0e10f, 14, 1},   {3.0e38f, 45, 1}, // past the integer form
      {1500.0f, 5, 0},   {2.4f, 4, 0},       {-53.72f, 7, 2},    {1.0e-30f, 8, 3},
      {0.1f, 20, 12},    {0.1f, 24, 14},     {1.0f, 0, 1},       {1.0f, -1, 1},
      {nan, 5, 2},       {-nan, 6, 1},       {inf, 9, 1},        {-inf, 6, 1},
      {1.5f, 70, 2},     {-0.5f, 100, 3},    {12.25f, 64, 1},    {-1.0f, 63, 0},   // wider than the buffer
  };
  for (const FixedCase& c : cases)
    EXPECT_EQ(fixed(c.value, c.w, c.d), formatF(c.value, c.w, c.d)) << "F" << c.w << "." << c.d << " of " << c.value;
}

TEST(FixedField, ValuesOfEveryMagnitudeMatchTheGeneralConversion) {
  // Floats spread over 2^-30 .. 2^40 by stepping the bit pattern, both signs, and the widths
  // and decimals of the output layouts.
  const int widths[][2] = {{6, 1}, {6, 3}, {7, 2}, {8, 3}, {9, 1}, {10, 4}, {11, 3}, {5, 0}};
  int compared = 0;
  for (std::uint32_t bits = std::bit_cast<std::uint32_t>(0x1p-30f); bits < std::bit_cast<std::uint32_t>(0x1p40f);
       bits += 9973u) {
    for (const float sign : {1.0f, -1.0f}) {
      const float value = sign * std::bit_cast<float>(bits);
      for (const auto& wd : widths) {
        ASSERT_EQ(fixed(value, wd[0], wd[1]), formatF(value, wd[0], wd[1]))
            << "F" << wd[0] << "." << wd[1] << " of " << value;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 500000);
}

}  // namespace
}  // namespace talm
