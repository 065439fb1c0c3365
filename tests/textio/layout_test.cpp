// Layout writing: single fields, whole layouts with their stop and restart rules, free-format
// records, and the rejection of malformed layouts and of values of the wrong type.
#include "textio/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace talm {
namespace {

struct RealCase {
  char kind;  // 'F', 'E' or 'G'
  float value;
  int w, d;
  const char* expected;
};

TEST(LayoutFields, RealsAreRoundedPlacedAndStarredOnOverflow) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const RealCase cases[] = {
      {'F', 0.25f, 6, 3, " 0.250"},        {'F', 0.25f, 5, 3, "0.250"},
      {'F', 0.25f, 4, 3, ".250"},          {'F', -0.25f, 5, 3, "-.250"},
      {'F', -0.25f, 6, 3, "-0.250"},       {'F', -0.001f, 5, 2, "-0.00"},
      {'F', 123.456f, 5, 2, "*****"},      {'F', -53.72f, 7, 2, " -53.72"},
      {'F', 1500.0f, 5, 0, "1500."},       {'F', 2.4f, 4, 0, "  2."},
      {'F', 1.0e10f, 6, 1, "******"},      {'F', 0.125f, 5, 2, " 0.12"},  // tie of an exact binary value
      {'F', nan, 5, 2, "  NaN"},           {'F', 0.0f, 3, 3, "***"},
      {'F', 0.0f, 4, 3, ".000"},
      {'E', 1234.5f, 10, 3, " 0.123E+04"}, {'E', 0.0f, 10, 3, " 0.000E+00"},
      {'E', -1234.5f, 9, 3, "-.123E+04"},  {'E', 2.12e-5f, 10, 3, " 0.212E-04"},
      {'E', 1234.5f, 8, 3, ".123E+04"},    {'E', 1234.5f, 7, 3, "*******"},
      {'E', 9.9996f, 10, 3, " 0.100E+02"}, {'E', 3.14159f, 14, 5, "   0.31416E+01"},
      {'E', 1.0e-30f, 10, 2, "  0.10E-29"},
      {'G', 1.5f, 15, 6, "    1.50000    "},
      {'G', -2.5f, 15, 6, "   -2.50000    "},
      {'G', 123456.0f, 15, 6, "    123456.    "},
      {'G', 999999.9f, 15, 6, "   0.100000E+07"},  // rounding to 6 digits carries into 10^6
      {'G', 0.09999999f, 15, 6, "   0.100000    "},  // rounds up into the fixed range
      {'G', 0.1f, 15, 6, "   0.100000    "},
      {'G', 0.05f, 15, 6, "   0.500000E-01"},
      {'G', 1.0e6f, 15, 6, "   0.100000E+07"},
      {'G', 0.0f, 15, 6, "   0.000000    "},
      {'G', -0.0f, 15, 6, "   0.000000    "},
  };
  for (const RealCase& c : cases) {
    const std::string got = c.kind == 'F'   ? formatF(c.value, c.w, c.d)
                            : c.kind == 'E' ? formatE(c.value, c.w, c.d)
                                            : formatG(c.value, c.w, c.d);
    EXPECT_EQ(got, c.expected) << c.kind << c.w << "." << c.d << " of " << c.value;
    EXPECT_EQ(got.size(), static_cast<std::size_t>(c.w)) << c.kind << c.w << "." << c.d;
  }
}

TEST(LayoutFields, IntegersAndTexts) {
  EXPECT_EQ(formatI(12, 4), "  12");
  EXPECT_EQ(formatI(-5, 3), " -5");
  EXPECT_EQ(formatI(1000, 3), "***");
  EXPECT_EQ(formatI(-100, 3), "***");
  EXPECT_EQ(formatA("abcdef", 4), "abcd");
  EXPECT_EQ(formatA("ab", 6), "    ab");
  EXPECT_EQ(formatA("ab", 0), "ab");
}

struct LayoutCase {
  const char* layout;
  Values values;
  std::vector<std::string> records;
};

TEST(LayoutFormat, WritesRecordsStopsAndRestarts) {
  const LayoutCase cases[] = {
      {"I4,I3,I5,F6.3", {12, 5, 1999, 0.25f}, {"  12  5 1999 0.250"}},
      {"F5.2", {123.456f}, {"*****"}},
      // Writing stops at the first value item without a value; the literal before it is written.
      {"' DAY',I3,' HOUR',I3", {7}, {" DAY  7 HOUR"}},
      {"' DAY',I3", {}, {" DAY"}},
      // No group: every new record restarts the whole layout, 1X included.
      {"1X,2F6.1", {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, {"    1.0   2.0", "    3.0   4.0", "    5.0"}},
      // Restart at the last top-level group.
      {"I4,3(F6.2)",
       {1, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f},
       {"   1  1.00  2.00  3.00", "  4.00  5.00  6.00", "  7.00"}},
      {"I1,2(I2,2(I3))", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {"1 2  3  4 5  6  7", " 8  9"}},
      {"I1,(I2),I3", {1, 2, 3, 4, 5}, {"1 2  3", " 4  5"}},
      // Slashes: each ends a record, two in a row give an empty one, a final one a last empty one.
      {"/,/,' X',/", {}, {"", "", " X", ""}},
      {"'abc'/'def'", {}, {"abc", "def"}},
      {"2/", {}, {"", "", ""}},
      {"", {}, {""}},
      {"5X,A,A3", {std::string("hi"), std::string("abcd")}, {"     hiabc"}},
      {"'it''s', \"say \"\"x\"\"\"", {}, {"it'ssay \"x\""}},
      {"8(A,I1,A)", {std::string("-#"), 1, std::string("- "), std::string("-#"), 2, std::string("- ")},
       {"-#1- -#2- "}},
      {"i3, 2 X ,' a b' , f5.1", {5, 3}, {"  5   a b  3.0"}},  // blanks ignored, int shown as real
      {"3X", {}, {"   "}},
      {"G15.6", {1.5f}, {"    1.50000    "}},
  };
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(Layout(c.layout).format(c.values), c.records) << c.layout;
  }
}

TEST(LayoutFormat, RejectsMalformedLayoutsNamingThem) {
  const char* bad[] = {"I4,,I3", ",I4",  "I4,",   "F6",  "F6.", "(I3", "I3)", "Q5",
                       "'abc",   "0X",   "I0",    "3'a'", "()",  "I4 I3", "A0", "E10"};
  for (const char* layout : bad) {
    try {
      Layout l(layout);
      ADD_FAILURE() << "accepted " << layout;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(layout), std::string::npos) << e.what();
    }
  }
}

TEST(LayoutFormat, RejectsValuesOfTheWrongTypeNamingTheLayout) {
  const LayoutCase cases[] = {
      {"I4", {1.5f}, {}},
      {"F6.2", {std::string("text")}, {}},
      {"I4", {std::string("text")}, {}},
      {"A5", {3}, {}},
      {"'abc'", {1}, {}},         // no item for the value
      {"I3,2('x')", {1, 2}, {}},  // the restart group holds no value item
  };
  for (const LayoutCase& c : cases) {
    try {
      (void)Layout(c.layout).format(c.values);
      ADD_FAILURE() << "accepted " << c.layout;
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.layout), std::string::npos) << e.what();
    }
  }
}

// The records of a list of values, as a file takes them.
template <class List>
std::string written(const char* layout, const List& values) {
  Records out;
  Layout(layout).format(values, out);
  return std::string(out.text());
}

Numbers numbersOf(const Values& values) {
  Numbers n;
  for (const Value& v : values) {
    if (const int* i = std::get_if<int>(&v)) n.add(*i);
    if (const float* x = std::get_if<float>(&v)) n.add(*x);
  }
  return n;
}

// A value repeated in a run of fixed-point fields shows as its field written alone: the copy of
// the field before never stands for a value of other bits (zero after negative zero), a field
// the general conversion wrote, or one wider than the room of the narrow copy.
TEST(LayoutFormat, RepeatedValuesInARunShowAsTheirOwnFields) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Values run = {0.0f,    0.0f,    -0.0f,  -0.0f,  0.0f,    99.95f, 99.95f, 999.96f, 999.96f,
                      9.9999f, 9.9999f, 1.0e10f, 1.0e10f, nan,   nan,    inf,    inf,     -inf,
                      -0.04f,  -0.04f,  0.05f,  0.05f,  1,       1,      1.0f,   -1.5f,   -1.5f};
  const int fields[][2] = {{6, 1}, {6, 3}, {4, 1}, {3, 0}, {16, 2}, {17, 2}, {24, 5}};
  for (const auto& wd : fields) {
    std::string expected;
    for (const Value& v : run) {
      const float x = std::holds_alternative<int>(v) ? static_cast<float>(std::get<int>(v)) : std::get<float>(v);
      expected += formatF(x, wd[0], wd[1]);
    }
    expected += "\r\n";
    const std::string layout = "99F" + std::to_string(wd[0]) + "." + std::to_string(wd[1]);
    EXPECT_EQ(written(layout.c_str(), run), expected) << layout;
    EXPECT_EQ(written(layout.c_str(), numbersOf(run)), expected) << layout;
  }
}

// A record of numbers only gives the characters of the same values in Values, over every kind
// of field, restarts and stops; a value of the wrong type is refused alike.
TEST(LayoutFormat, NumbersWriteAsTheSameValues) {
  const struct {
    const char* layout;
    Values values;
  } cases[] = {
      {"1X,2I3,I5,I3,1X,11F6.1", {2, 3, 1998, 1, 5.7f, 99.9f, 99.9f, 99.9f, 1.7f, -0.0f, -12.25f}},
      {"1X,2I3,I5,I3,1X,11F6.3", {2, 3, 1998, 1, 0.612f, 9.999f, 9.999f, 99.9996f, 0.0005f}},
      {"I4,3(F6.2)", {1, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f}},
      {"1X,2I3,I5,50E10.3", {1, 2, 3, 1.0e-30f, -2.5e12f, 0.0f, 3, std::numeric_limits<float>::infinity()}},
      {"I2,G12.4,F4.2,' end'", {-5, 123.456f, 0.5f}},
      {"' DAY',I3,' HOUR',I3", {7}},
      {"I3,F5.1", {100000, 1.0e6f}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(written(c.layout, numbersOf(c.values)), written(c.layout, c.values)) << c.layout;
  }
  Numbers real;
  real.add(1.5f);
  Numbers integer;
  integer.add(3);
  EXPECT_THROW(written("I4", real), std::logic_error);
  EXPECT_THROW(written("A5", integer), std::logic_error);
  EXPECT_THROW(written("'abc'", integer), std::logic_error);
}

TEST(FreeFormat, RecordsBeginWithABlankAndBreakBeforeTheWidth) {
  const std::string longText(100, 'x');
  // A record: a blank, then the text (appended, since GCC 12 at -O3 warns wrongly of overlap
  // in " " + text).
  auto blank = [](const std::string& text) { return std::string(" ").append(text); };
  const LayoutCase cases[] = {
      {"", {}, {" "}},
      {"", {5}, {"            5"}},
      {"", {1.5f, -2}, {"     1.50000              -2"}},
      {"", {std::string(" Normal completion; Press Enter to end")}, {"  Normal completion; Press Enter to end"}},
      {"", {std::string("X ="), 0.0f}, {" X =   0.000000    "}},
      // Six integers fill 73 columns; the seventh starts a new record.
      {"", {1, 2, 3, 4, 5, 6, 7},
       {blank(formatI(1, 12) + formatI(2, 12) + formatI(3, 12) + formatI(4, 12) + formatI(5, 12) +
              formatI(6, 12)),
        blank(formatI(7, 12))}},
      // A text longer than a record stands unbroken on a record of its own.
      {"", {1, longText, 2}, {blank(formatI(1, 12)), blank(longText), blank(formatI(2, 12))}},
  };
  for (const LayoutCase& c : cases) {
    const std::vector<std::string> records = formatFree(c.values);
    EXPECT_EQ(records, c.records);
    for (const std::string& r : records) {
      EXPECT_EQ(r.front(), ' ');
      if (r.size() > static_cast<std::size_t>(FREE_RECORD_WIDTH)) {
        EXPECT_EQ(r, blank(longText));
      }
    }
  }
}

}  // namespace
}  // namespace talm
