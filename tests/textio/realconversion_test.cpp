// Reals read free-format are the correctly rounded single-precision values of their decimal
// text, whichever way the reader converts them: every form of a real, short and long, gives
// bit for bit what the standard library's conversion gives, and values below the range give
// zero of their sign.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "textio/streams.h"

namespace talm {
namespace {

using talm::testing::TempDir;

// The library's conversion of a real written with an E exponent (or none).
float libraryValue(const std::string& text) {
  float x = 0.0f;
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  std::from_chars(first, text.data() + text.size(), x, std::chars_format::general);
  return x;
}

// Reads TEXTS, one a record, as reals from a file.
std::vector<float> readReals(const std::vector<std::string>& texts) {
  TempDir dir;
  std::string content;
  for (const std::string& t : texts) content += t + "\n";
  dir.write("reals.dat", content);
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io(keyboard, screen);
  EXPECT_TRUE(io.openExisting(11, dir.file("reals.dat")));
  std::vector<float> values(texts.size(), 99.0f);
  for (float& v : values) EXPECT_TRUE(io.readList(11, {&v}).ok());
  return values;
}

TEST(RealConversion, EveryFormGivesTheCorrectlyRoundedValue) {
  // Exact and inexact short forms, the limits of the exact significand (2^24 and one beyond),
  // long significands, leading and trailing zeros, exponents near and beyond the powers of
  // ten that are exact floats, signed zeros and the smallest and largest magnitudes.
  const std::vector<std::string> texts = {
      "0.1", "-0.1", "+0.7", "3.", ".5", "-.25", "0", "-0", "-0.000", "16777216", "16777217",
      "16777219", "0.16777217", "1677721.9", "123456789", "0.123456789012345", "100000000000",
      "1E10", "1E11", "1.5E-10", "1.5E-11", "7E+3", "12345E-14", "0.0000000001", "00012.50",
      "3.4028234E38", "1.17549435E-38", "999999.95", "0.30000001"};
  const std::vector<float> values = readReals(texts);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    const float expected = libraryValue(texts[i]);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(values[i]), std::bit_cast<std::uint32_t>(expected));
  }
}

TEST(RealConversion, RandomDecimalTextsGiveTheLibraryValue) {
  std::mt19937 random(24);
  std::uniform_int_distribution<int> digit(0, 9), count(1, 12), place(0, 12), exponent(-14, 14);
  std::vector<std::string> texts;
  for (int k = 0; k < 4000; ++k) {
    std::string t = k % 3 == 0 ? "-" : "";
    const int n = count(random);
    const int point = place(random);
    for (int i = 0; i < n; ++i) {
      if (i == point) t += '.';
      t += static_cast<char>('0' + digit(random));
    }
    if (k % 2 == 0) {
      t += 'E';
      t += std::to_string(exponent(random));
    }
    texts.push_back(t);
  }
  const std::vector<float> values = readReals(texts);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(std::bit_cast<std::uint32_t>(values[i]), std::bit_cast<std::uint32_t>(libraryValue(texts[i])))
        << texts[i];
  }
}

TEST(RealConversion, ValuesBelowTheRangeAreZeroOfTheirSignInEveryExponentForm) {
  const std::vector<std::string> texts = {"2.44515e-48", "-2.44515E-48", "1d-50", "-1D-50", "0.001e-45"};
  const std::vector<float> values = readReals(texts);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    EXPECT_EQ(values[i], 0.0f);
    EXPECT_EQ(std::signbit(values[i]), texts[i][0] == '-');
  }
}

}  // namespace
}  // namespace talm
