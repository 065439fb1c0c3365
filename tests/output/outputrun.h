// A column run through the output writers as the time-step solver calls them, each output
// stream on its own file in a fresh directory; the files are read back record by record.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "control/update.h"
#include "control/model.h"
#include "output/energy.h"
#include "output/frost.h"
#include "output/output.h"
#include "output/snowtemp.h"
#include "output/wbalnc.h"
#include "support/tempdir.h"
#include "textio/streams.h"

namespace talm::testing {

class OutputRun {
 public:
  OutputRun() : io(keyboard, screen) {
    for (int unit = 21; unit <= 39; ++unit) io.openNew(unit, dir.file(fileName(unit)));
  }

  // The first call of the solver at the starting hour: the writers' headers and initial records.
  void start(int JULIAN, int HOUR, int YEAR) {
    WBALNC(*m, stepBegin(*m), balance, io, JULIAN, HOUR, YEAR, 0);
    OUTPUT(*m, saved, in, io, 0, JULIAN, HOUR, YEAR, 0);
    SNOWTEMP(*m, io, JULIAN, HOUR, YEAR, 0);
    FROST(*m, frost, io, JULIAN, HOUR, YEAR, 0);
  }

  // The end of one step, the writers in the solver's order; INITAL is 0 until the first step
  // has ended.
  void endStep(int JULIAN, int HOUR, int YEAR) {
    SNOWTEMP(*m, io, JULIAN, HOUR, YEAR, 1);
    WBALNC(*m, stepBegin(*m), balance, io, JULIAN, HOUR, YEAR, 1);
    ENERGY(*m, energy, io, JULIAN, HOUR, YEAR, INITAL);
    FROST(*m, frost, io, JULIAN, HOUR, YEAR, 1);
    OUTPUT(*m, saved, in, io, 0, JULIAN, HOUR, YEAR, 1);
    INITAL = 1;
  }

  // Begin-of-step copies of the water state, taken before a new end state is set.
  void beginStep() {
    m->soil.BVLC = m->soil.VLCDT;
    m->soil.BVIC = m->soil.VICDT;
    m->residue.BGMC = m->residue.GMCDT;
    m->residue.BVAPR = m->residue.VAPRDT;
    m->canopy.BVAPC = m->canopy.VAPCDT;
    m->canopy.BWCAN = m->canopy.WCANDT;
    m->canopy.BPCAN = m->canopy.PCANDT;
  }

  std::vector<std::string> records(int unit) {
    io.closeAll();
    const std::string text = dir.read(fileName(unit));
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = text.find("\r\n", at);
      if (end == std::string::npos) {
        ADD_FAILURE() << fileName(unit) << ": last record without CR LF";
        out.push_back(text.substr(at));
        break;
      }
      out.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return out;
  }

  static std::string fileName(int unit) { return "out" + std::to_string(unit) + ".txt"; }

  std::unique_ptr<Model> m = std::make_unique<Model>();
  OutputSaved saved;
  OutputInputs in;
  BalanceSaved balance;
  EnergySaved energy;
  FrostSaved frost;
  int INITAL = 0;
  TempDir dir;
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io;
};

// The reals of a record of fixed-width fields: `count` fields of `width` columns from `first`.
inline std::vector<float> fields(const std::string& record, std::size_t first, std::size_t width,
                                 int count) {
  std::vector<float> v;
  for (int k = 0; k < count; ++k) {
    v.push_back(std::stof(record.substr(first + static_cast<std::size_t>(k) * width, width)));
  }
  return v;
}

// A number in a record: where it starts, and its text.
struct NumberToken {
  std::size_t position;
  std::string text;
};

// The numbers of a record, as [sign] digits [. digits] [E sign digits], and the record's text
// with every number replaced by '#' and the blanks dropped.
inline std::vector<NumberToken> numbersIn(const std::string& s, std::string& outside) {
  std::vector<NumberToken> found;
  outside.clear();
  auto digit = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t k = i;
    if (s[k] == '-' || s[k] == '+') ++k;
    const std::size_t intStart = k;
    while (digit(k)) ++k;
    bool ok = k > intStart;
    if (k < s.size() && s[k] == '.' && digit(k + 1)) {
      ++k;
      while (digit(k)) ++k;
      ok = true;
    }
    if (!ok) {
      if (s[i] != ' ') outside += s[i];
      ++i;
      continue;
    }
    if (k + 2 < s.size() && s[k] == 'E' && (s[k + 1] == '-' || s[k + 1] == '+') && digit(k + 2)) {
      k += 2;
      while (digit(k)) ++k;
    }
    found.push_back({i, s.substr(i, k - i)});
    outside += '#';
    i = k;
  }
  return found;
}

// Records compared column by column: the same length, the same text outside the numbers, each
// number ending at the same column and equal to the expected one within one unit of its last
// printed digit (so that -0.00 and 0.00 agree).
inline void expectSameRecords(const std::vector<std::string>& expected,
                              const std::vector<std::string>& actual, const std::string& what) {
  ASSERT_EQ(expected.size(), actual.size()) << what;
  for (std::size_t r = 0; r < expected.size(); ++r) {
    const std::string& e = expected[r];
    const std::string& a = actual[r];
    ASSERT_EQ(e.size(), a.size()) << what << " record " << r + 1 << "\n expected: [" << e
                                  << "]\n actual:   [" << a << "]";
    if (e == a) continue;
    // The text between the numbers, blanks aside (a sign may take the place of a blank).
    std::string te, ta;
    const std::vector<NumberToken> ne = numbersIn(e, te);
    const std::vector<NumberToken> na = numbersIn(a, ta);
    EXPECT_EQ(te, ta) << what << " record " << r + 1;
    for (std::size_t n = 0; n < ne.size() && n < na.size(); ++n) {
      const std::string& se = ne[n].text;
      const std::string& sa = na[n].text;
      EXPECT_EQ(ne[n].position + se.size(), na[n].position + sa.size())
          << what << " record " << r + 1 << ": " << se << " / " << sa;
      const std::size_t dot = se.find('.');
      const std::size_t exp = se.find('E');
      const std::size_t lastDigit = exp == std::string::npos ? se.size() : exp;
      const int decimals = dot == std::string::npos ? 0 : static_cast<int>(lastDigit - dot - 1);
      float unit = std::pow(10.0f, static_cast<float>(-decimals));
      if (exp != std::string::npos) unit *= std::pow(10.0f, std::stof(se.substr(exp + 1)));
      EXPECT_NEAR(std::stof(se), std::stof(sa), 1.01f * unit)
          << what << " record " << r + 1 << "\n expected: [" << e << "]\n actual:   [" << a << "]";
    }
  }
}

// The records of an expected file kept beside the tests (LF line ends).
inline std::vector<std::string> expectedRecords(const std::string& name) {
  std::ifstream in(std::string(TALM_SOURCE_DIR) + "/tests/output/expected/" + name,
                   std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

}  // namespace talm::testing
