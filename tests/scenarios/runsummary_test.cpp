// The run summary at the end of a run: the counts of a normal run and its worst daily water
// balance, whether or not the water balance file is written; and a run whose sub-steps cannot
// converge, which still completes but ends with exit status 3 and says so.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/examplerun.h"
#include "support/outputfile.h"
#include "support/runprogram.h"

namespace talm {
namespace {

using talm::testing::TempDir;

// The bare-soil example from day 121 to LAST of 1998 with the convergence tolerance TOLER,
// its water balance file written once a day or not at all.
void prepare(const TempDir& dir, int LAST, const std::string& TOLER, bool waterBalance) {
  talm::testing::copyExample("bare-soil", dir);
  std::string site = dir.read("site.inp");
  site.replace(site.find("121 0 1998 151 1998"), 19, "121 0 1998 " + std::to_string(LAST) + " 1998");
  site.replace(site.find("0 0 0 15 0 0.01 1 "), 18, "0 0 0 15 0 " + TOLER + " 1 ");
  dir.write("site.inp", site);
  if (!waterBalance) return;
  std::string list = dir.read("TALMMOD.FOF");
  const std::string switches = "24 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 24";
  list.replace(list.find(switches), switches.size(), "24 1 1 0 0 0 0 0 0 24 0 0 0 0 0 0 0 0 0 24");
  dir.write("TALMMOD.FOF", list);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  while (!out.empty() && out.back().find_first_not_of(' ') == std::string::npos) out.pop_back();
  return out;
}

// The summary as the screen shows it: from " Run summary" to the last line before the closing
// message.
std::vector<std::string> screenSummary(const std::string& screen) {
  std::vector<std::string> lines = linesOf(screen);
  std::vector<std::string> out;
  bool inside = false;
  for (const std::string& l : lines) {
    if (l == " Run summary") inside = true;
    if (l == " Normal completion; Press Enter to end") break;
    if (inside && !l.empty()) out.push_back(l);
  }
  return out;
}

// The text after "LABEL : " on the summary line of that label.
std::string field(const std::vector<std::string>& summary, const std::string& label) {
  for (const std::string& l : summary) {
    const std::size_t colon = l.find(" : ");
    if (colon == std::string::npos || l.rfind("   ", 0) != 0) continue;
    std::string name = l.substr(3, colon - 3);
    name.erase(name.find_last_not_of(' ') + 1);
    if (name == label) return l.substr(colon + 3);
  }
  ADD_FAILURE() << "no summary line " << label;
  return "";
}
int count(const std::vector<std::string>& summary, const std::string& label) {
  return std::stoi(field(summary, label));
}

// The main output file ends with the summary lines, each with the record's own blank in front.
void expectSummaryAtEndOfMainOutput(const TempDir& dir, const std::vector<std::string>& summary) {
  const std::vector<std::string> main = linesOf(dir.read("main.out"));
  ASSERT_GE(main.size(), summary.size());
  for (std::size_t k = 0; k < summary.size(); ++k)
    EXPECT_EQ(main[main.size() - summary.size() + k], " " + summary[k]);
}

TEST(CompletedRun, NormalRunCountsItsStepsAndFindsItsWorstDay) {
  TempDir dir;
  prepare(dir, 122, "0.01", true);
  const auto run = talm::testing::runTalm(dir);
  ASSERT_EQ(run.status, 0) << run.screen;
  const std::vector<std::string> summary = screenSummary(run.screen);
  ASSERT_FALSE(summary.empty()) << run.screen;
  EXPECT_EQ(field(summary, "Period"), "day 121 hour  0 1998 to day 122 hour 24 1998");
  EXPECT_EQ(count(summary, "Time steps"), 48);  // hourly steps over two days
  EXPECT_GE(count(summary, "Sub-steps"), 48);
  EXPECT_GE(count(summary, "Newton iterations"), count(summary, "Sub-steps"));
  EXPECT_EQ(count(summary, "Sub-steps given up"), 0);
  EXPECT_EQ(run.screen.find("convergence problems"), std::string::npos);
  EXPECT_EQ(linesOf(run.screen).back(), " Normal completion; Press Enter to end");
  expectSummaryAtEndOfMainOutput(dir, summary);

  // The worst day agrees with the daily water balance file: that day's record shows the same
  // residual, and no day shows a larger one (both to the printed 0.01 mm).
  const std::string balance = field(summary, "Water balance error");
  std::istringstream in(balance);
  double error = 0.0;
  std::string mm, on, word;
  int summaryDay = 0;
  in >> error >> mm >> on >> word >> summaryDay;
  const auto days = talm::testing::numericRecords(dir.read("water.out"));
  ASSERT_EQ(days.size(), 2u);
  bool found = false;
  for (const auto& r : days) {
    EXPECT_LE(std::fabs(r.back()), std::fabs(error) + 0.0051) << "day " << r[0] << ": " << balance;
    if (static_cast<int>(r[0]) != summaryDay) continue;
    found = true;
    EXPECT_NEAR(r.back(), error, 0.0051) << balance;
  }
  EXPECT_TRUE(found) << balance;
  EXPECT_LT(std::fabs(error), 0.1);  // the balance closes

  // Without the water balance file the daily residual is measured all the same.
  TempDir quiet;
  prepare(quiet, 122, "0.01", false);
  const auto without = talm::testing::runTalm(quiet);
  ASSERT_EQ(without.status, 0);
  EXPECT_FALSE(quiet.exists("water.out"));
  EXPECT_EQ(field(screenSummary(without.screen), "Water balance error"), balance);
}

TEST(CompletedRun, GivenUpSubStepsEndTheCompletedRunWithStatus3) {
  // A tolerance that no iteration can meet: every sub-step is given up at the finest division.
  TempDir dir;
  prepare(dir, 121, "1e-9", false);
  const auto run = talm::testing::runTalm(dir);
  ASSERT_EQ(run.status, 3) << run.screen.substr(0, 2000);

  // The run went on to its end and wrote its outputs.
  const auto temperatures = talm::testing::numericRecords(dir.read("soiltemp.out"));
  ASSERT_FALSE(temperatures.empty());
  EXPECT_EQ(temperatures.back()[0], 121);
  EXPECT_EQ(temperatures.back()[1], 24);

  // Each given-up sub-step has its message in the main output file, and the summary counts
  // them and names the first.
  const std::vector<std::string> main = linesOf(dir.read("main.out"));
  int messages = 0;
  std::string first;
  for (const std::string& l : main)
    if (l.rfind("  CONVERGENCE PROBLEMS AT :", 0) == 0 && messages++ == 0) first = l;
  ASSERT_GT(messages, 0);
  const std::vector<std::string> summary = screenSummary(run.screen);
  EXPECT_EQ(count(summary, "Time steps"), 24);
  EXPECT_EQ(count(summary, "Sub-steps given up"), messages);
  EXPECT_GE(count(summary, "Sub-steps"), messages);
  int JULIAN = 0, HOUR = 0, YEAR = 0, NTIMES = 0;
  std::istringstream(first.substr(first.find(':') + 1)) >> JULIAN >> HOUR >> YEAR >> NTIMES;
  char expected[80];
  std::snprintf(expected, sizeof expected, "day %3d hour %2d %4d, sub-step %4d of ", JULIAN, HOUR, YEAR, NTIMES);
  EXPECT_EQ(field(summary, "Given up at").rfind(expected, 0), 0u) << field(summary, "Given up at");

  // The closing message says it plainly, just before the line that tools look for.
  const std::string plain = " Completed with convergence problems: " + std::to_string(messages) +
                            " sub-steps given up (exit status 3)";
  const std::vector<std::string> screen = linesOf(run.screen);
  ASSERT_GE(screen.size(), 2u);
  EXPECT_EQ(screen[screen.size() - 2], plain);
  EXPECT_EQ(screen.back(), " Normal completion; Press Enter to end");
  expectSummaryAtEndOfMainOutput(dir, summary);
  EXPECT_EQ(main.back(), " " + plain);
}

}  // namespace
}  // namespace talm
