// Whole-run regression of every example input set: each set, cut to a few days that still carry
// its snow, canopy, residue or solutes, is run as the user runs it, and every output file it
// writes is compared field by field with the outputs kept under tests/regression/<example>/.
// A number agrees when it has the same value in its printed digits (so -0.00 is 0.00, and a
// changed line end or spacing neither hides nor raises a difference); any other text agrees when
// it is the same. A difference names the file, line, field and column and both values.
//
// tools/regenerate-regression rewrites the kept outputs on purpose, when a change of the physics
// or of a layout changes them: it runs this test with TALM_REGENERATE_REGRESSION=1, which writes
// the run's outputs in place of the kept ones, so that every changed result is a visible diff.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/examplerun.h"
#include "support/records.h"
#include "support/runprogram.h"
#include "support/tempdir.h"

namespace talm {
namespace {

namespace fs = std::filesystem;
using talm::testing::TempDir;

struct Cut {
  const char* example;
  int endDay, endYear;  // the last day of the cut run (the site file's end of the period)
  const char* why;
};

void PrintTo(const Cut& c, std::ostream* os) { *os << c.example; }

// Each example from its own first day to the end day given here.
const Cut CUTS[] = {
    {"bare-soil", 123, 1998, "three days with 50 mm of rain on bare soil"},
    {"bare-soil-daily", 151, 1998, "the whole month: weather made hourly from daily records"},
    {"bare-soil-year", 27, 1998, "January: two short snow covers on frozen bare soil, and their melt"},
    {"version2", 123, 1998, "the bare-soil days read from version 2 input"},
    {"residue", 123, 1998, "three rainy days through a residue layer"},
    {"crop", 185, 1998, "two canopies over four July days, the last with rain"},
    {"crop-residue-solutes", 185, 1998, "canopies over residue with two solutes, rain on the last day"},
    {"snow-winter", 320, 2004, "the first snowfalls of the winter, a pack that builds and settles"},
    {"jokioinen-snow", 298, 2013, "autumn settling of the soil, then the first snow and its melt"},
};

// The run's site file: its period ends at the cut's end day.
void cutPeriod(const TempDir& dir, const Cut& c) {
  std::vector<std::string> site = talm::testing::lines(dir.read("site.inp"));
  ASSERT_GE(site.size(), 2u);
  std::vector<std::string> period = talm::testing::fields(site[1]);  // day hour year, end day, end year
  ASSERT_EQ(period.size(), 5u) << site[1];
  period[3] = std::to_string(c.endDay);
  period[4] = std::to_string(c.endYear);
  site[1] = talm::testing::record(period);
  dir.write("site.inp", talm::testing::joined(site));
}

std::set<std::string> outputFiles(const fs::path& dir) {
  std::set<std::string> names;
  if (!fs::is_directory(dir)) return names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".out") names.insert(e.path().filename().string());
  return names;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A field of a record: a number ([sign] digits [. digits] [E sign digits]) or a run of other
// text, and the column of its first character (from 1). Blanks separate fields; a number written
// against its neighbour without a blank is a field of its own.
struct Field {
  std::string text;
  std::size_t column;
  bool number;
};

std::vector<Field> fieldsOf(const std::string& s) {
  std::vector<Field> out;
  auto digit = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ' ' || s[i] == '\t') {
      ++i;
      continue;
    }
    std::size_t k = i;
    if (s[k] == '-' || s[k] == '+') ++k;
    const std::size_t intStart = k;
    while (digit(k)) ++k;
    bool isNumber = k > intStart;
    if (k < s.size() && s[k] == '.') {
      const std::size_t dot = k++;
      while (digit(k)) ++k;
      isNumber = isNumber || k > dot + 1;
    }
    if (isNumber) {
      if (k + 1 < s.size() && (s[k] == 'E' || s[k] == 'e')) {
        std::size_t e = k + 1;
        if (s[e] == '-' || s[e] == '+') ++e;
        if (digit(e)) {
          k = e;
          while (digit(k)) ++k;
        }
      }
      out.push_back({s.substr(i, k - i), i + 1, true});
      i = k;
      continue;
    }
    // Other text: up to the next blank or the start of a number.
    std::size_t j = i + 1;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t' && !digit(j) &&
           !((s[j] == '-' || s[j] == '+' || s[j] == '.') && (digit(j + 1) || (s[j + 1] == '.' && digit(j + 2)))))
      ++j;
    out.push_back({s.substr(i, j - i), i + 1, false});
    i = j;
  }
  return out;
}

bool sameField(const Field& e, const Field& a) {
  if (e.number != a.number) return false;
  if (!e.number) return e.text == a.text;
  return std::strtod(e.text.c_str(), nullptr) == std::strtod(a.text.c_str(), nullptr);
}

constexpr int REPORTED = 10;  // differences reported per file; the rest are counted

// The differences of one output file; empty when it agrees.
std::string compareFile(const std::string& name, const std::string& expectedText, const std::string& actualText) {
  const std::vector<std::string> e = talm::testing::lines(expectedText);
  const std::vector<std::string> a = talm::testing::lines(actualText);
  std::ostringstream report;
  int found = 0;
  auto differ = [&](std::size_t line, const std::string& what) {
    if (found++ < REPORTED) report << "\n  " << name << ":" << line << ": " << what;
  };
  if (e.size() != a.size())
    differ(std::min(e.size(), a.size()) + 1, std::to_string(e.size()) + " records expected, " +
                                                  std::to_string(a.size()) + " written");
  for (std::size_t r = 0; r < e.size() && r < a.size(); ++r) {
    const std::vector<Field> fe = fieldsOf(e[r]);
    const std::vector<Field> fa = fieldsOf(a[r]);
    for (std::size_t k = 0; k < fe.size() || k < fa.size(); ++k) {
      if (k < fe.size() && k < fa.size() && sameField(fe[k], fa[k])) continue;
      const std::string ev = k < fe.size() ? "'" + fe[k].text + "'" : "nothing";
      const std::string av = k < fa.size() ? "'" + fa[k].text + "'" : "nothing";
      const std::size_t column = k < fa.size() ? fa[k].column : fe[k].column;
      differ(r + 1, "field " + std::to_string(k + 1) + " (column " + std::to_string(column) + "): expected " + ev +
                        ", written " + av);
      break;  // one difference per record: after it the fields may no longer align
    }
  }
  if (found > REPORTED) report << "\n  " << name << ": " << found - REPORTED << " more records differ";
  return report.str();
}

bool regenerating() {
  const char* v = std::getenv("TALM_REGENERATE_REGRESSION");
  return v != nullptr && std::string(v) == "1";
}

class ExampleRegression : public ::testing::TestWithParam<Cut> {};

TEST_P(ExampleRegression, OutputsAgreeWithTheKeptOnes) {
  const Cut& c = GetParam();
  TempDir dir;
  talm::testing::copyExample(c.example, dir);
  cutPeriod(dir, c);
  const auto run = talm::testing::runTalm(dir);
  ASSERT_EQ(run.status, 0) << run.screen.substr(0, 2000);
  const fs::path kept = fs::path(TALM_SOURCE_DIR) / "tests" / "regression" / c.example;
  const std::set<std::string> written = outputFiles(dir.path());
  ASSERT_FALSE(written.empty());

  if (regenerating()) {
    fs::create_directories(kept);
    for (const std::string& f : outputFiles(kept)) fs::remove(kept / f);
    for (const std::string& f : written)
      fs::copy_file(dir.path() / f, kept / f, fs::copy_options::overwrite_existing);
    std::cout << "rewrote " << kept.string() << " (" << c.why << ")\n";
    return;
  }

  const std::set<std::string> expected = outputFiles(kept);
  ASSERT_FALSE(expected.empty()) << "no outputs kept in " << kept.string() << " (tools/regenerate-regression)";
  for (const std::string& f : expected)
    EXPECT_TRUE(written.count(f)) << c.example << ": " << f << " is kept but was not written";
  for (const std::string& f : written)
    EXPECT_TRUE(expected.count(f)) << c.example << ": " << f << " was written but is not kept";
  for (const std::string& f : expected) {
    if (!written.count(f)) continue;
    const std::string differences = compareFile(f, readFile(kept / f), dir.read(f));
    EXPECT_TRUE(differences.empty()) << c.example << " (" << c.why << "), outputs differ from "
                                     << kept.string() << ":" << differences
                                     << "\n  (if the change is meant, tools/regenerate-regression)";
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleRegression, ::testing::ValuesIn(CUTS), [](const auto& p) {
  std::string name = p.param.example;
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
});

// Every input set under examples/ (a directory with a run file list) has its regression.
TEST(ExampleRegressionList, HoldsEveryExample) {
  std::set<std::string> listed;
  for (const Cut& c : CUTS) listed.insert(c.example);
  for (const auto& e : fs::directory_iterator(fs::path(TALM_SOURCE_DIR) / "examples")) {
    if (!fs::exists(e.path() / "TALMMOD.FOF")) continue;
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(listed.count(name)) << "examples/" << name << " has no regression run (CUTS, then "
                                    << "tools/regenerate-regression)";
  }
}

// The comparison itself: what must agree and what must not.
struct FieldCase {
  const char* name;
  const char* expected;
  const char* written;
  bool agree;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldComparison : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldComparison, AgreesOnlyInThePrintedDigits) {
  const FieldCase& c = GetParam();
  const std::string differences = compareFile("f.out", c.expected, c.written);
  EXPECT_EQ(differences.empty(), c.agree) << differences;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldComparison,
    ::testing::Values(FieldCase{"same", " 121  1  12.50 -0.03\r\n", " 121  1  12.50 -0.03\r\n", true},
                      FieldCase{"lineEnds", " 121  1  12.50\r\n", " 121  1  12.50\n", true},
                      FieldCase{"spacing", " 121  1  12.50", "121 1 12.50", true},
                      FieldCase{"signedZero", " -0.00  1.0E-03", "  0.00  1.0E-03", true},
                      FieldCase{"fieldsWrittenTogether", " 12.50-3.25", " 12.50 -3.25", true},
                      FieldCase{"lastDigit", " 121  1  12.50", " 121  1  12.51", false},
                      FieldCase{"exponent", " 1.0E-03", " 1.0E-04", false},
                      FieldCase{"sign", " 0.03", "-0.03", false},
                      FieldCase{"text", " DAY HR", " DAY HOUR", false},
                      FieldCase{"missingField", " 121  1  12.50", " 121  1", false},
                      FieldCase{"missingRecord", "a\nb\n", "a\n", false},
                      FieldCase{"overflowStars", " 12.50", " *****", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FieldComparisonReport, NamesTheFileLineColumnAndBothValues) {
  const std::string differences = compareFile("soiltemp.out", "head\n 121  1  12.50  3.25\n", "head\n 121  1  12.50  3.27\n");
  EXPECT_NE(differences.find("soiltemp.out:2: field 4 (column 17): expected '3.25', written '3.27'"),
            std::string::npos)
      << differences;
}

}  // namespace
}  // namespace talm
