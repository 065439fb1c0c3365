// The fast integer field gives exactly the characters of the general form (formatI): over the
// edge cases of sign, width and range, and over integers of every magnitude.
#include "textio/integerfield.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "textio/layout.h"

namespace talm {
namespace {

std::string integer(int value, int w) {
  std::string s = "|";  // appended after what the record holds already
  appendInteger(s, value, w);
  return s.substr(1);
}

TEST(IntegerField, EdgeCasesMatchTheGeneralForm) {
  const struct {
    int value, w;
  } cases[] = {
      {0, 1},       {0, 4},       {-1, 1},      {-1, 2},       {7, 1},        {-7, 3},   // sign and room
      {1998, 4},    {1998, 3},    {-1998, 5},   {-1998, 4},    {12345, 20},             // too wide: asterisks
      {INT_MAX, 10}, {INT_MAX, 9}, {INT_MIN, 11}, {INT_MIN, 10}, {INT_MIN, 16},          // the range ends
      {5, 0},       {-5, 0},      {5, -2},                                               // no width
  };
  for (const auto& c : cases) EXPECT_EQ(integer(c.value, c.w), formatI(c.value, c.w)) << "I" << c.w << " of " << c.value;
}

TEST(IntegerField, IntegersOfEveryMagnitudeMatchTheGeneralForm) {
  int compared = 0;
  for (long long v = 1; v <= INT_MAX; v = v * 3 + 1) {
    for (const long long signedValue : {v, -v}) {
      for (int w = 1; w <= 12; ++w) {
        ASSERT_EQ(integer(static_cast<int>(signedValue), w), formatI(static_cast<int>(signedValue), w))
            << "I" << w << " of " << signedValue;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 400);
}

}  // namespace
}  // namespace talm
