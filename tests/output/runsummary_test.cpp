// The run summary: the daily water balance residual it keeps (each day on its own, the largest
// in magnitude with its day), and its lines as the user's documentation gives them, on the
// screen and at the end of the main output file.
#include "output/runsummary.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "control/update.h"
#include "support/tempdir.h"

namespace talm {
namespace {

TEST(RunSummary, KeepsTheDailyResidualOfLargestMagnitudeWithItsDay) {
  // Two soil nodes whose water never changes: the water that comes and goes in a day is that
  // day's residual, +1 mm of rain, then 3 mm of runoff (-3 mm), then +2 mm of rain.
  auto m = std::make_unique<Model>();
  m->soil.NS = 2;
  m->soil.ZS(2) = 0.1f;
  m->clock.DTIME = 12.0f * 3600.0f;
  m->clock.YEAR = 2001;
  RunStats stats;
  startRunStats(*m, m->dailyBalance, stats);
  struct Step {
    int JULIAN, HOUR;
    float PRECIP, RUNOFF;  // m of water
  };
  for (const Step& s : {Step{100, 12, 0.001f, 0.0f}, Step{100, 24, 0.0f, 0.0f}, Step{101, 12, 0.0f, 0.003f},
                        Step{101, 24, 0.0f, 0.0f}, Step{102, 12, 0.002f, 0.0f}, Step{102, 24, 0.0f, 0.0f}}) {
    m->clock.JULIAN = s.JULIAN;
    m->clock.HOUR = s.HOUR;
    m->driving.PRECIP(s.HOUR) = s.PRECIP;
    m->sums.RUNOFF = s.RUNOFF;
    countStep(*m, stepBegin(*m), m->dailyBalance, stats);
  }
  EXPECT_NEAR(stats.ERRMAX, -3.0f, 1.0e-4f);
  EXPECT_EQ(stats.JERRMX, 101);
  EXPECT_EQ(stats.YERRMX, 2001);
  EXPECT_EQ(stats.steps, 6);
  EXPECT_EQ(stats.JLAST, 102);
  EXPECT_EQ(stats.HLAST, 24);
}

TEST(RunSummary, LinesOnTheScreenAndInTheMainOutputFile) {
  RunStats s;
  s.JFIRST = 121, s.HFIRST = 0, s.YFIRST = 1998;
  s.JLAST = 151, s.HLAST = 24, s.YLAST = 1998;
  s.steps = 744, s.subSteps = 1210, s.iterations = 5321, s.givenUp = 7;
  for (int k = 1; k <= RunStats::MXGIVN; ++k) s.firstGivenUp(k) = {130, 14, 1998, 45 + k, 128};
  s.ERRMAX = -0.03f, s.JERRMX = 136, s.YERRMX = 1998;
  talm::testing::TempDir dir;
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io(keyboard, screen);
  ASSERT_EQ(io.openNew(21, dir.file("main.out")), OpenNewResult::Created);
  writeRunSummary(s, io);
  writeConvergenceProblems(s, io);
  io.closeAll();
  const std::string lines =
      " Run summary\n"
      "   Period              : day 121 hour  0 1998 to day 151 hour 24 1998\n"
      "   Time steps          :        744\n"
      "   Sub-steps           :       1210\n"
      "   Newton iterations   :       5321\n"
      "   Sub-steps given up  :          7\n"
      "   Given up at         : day 130 hour 14 1998, sub-step   46 of  128\n"
      "                         day 130 hour 14 1998, sub-step   47 of  128\n"
      "                         day 130 hour 14 1998, sub-step   48 of  128\n"
      "                         day 130 hour 14 1998, sub-step   49 of  128\n"
      "                         day 130 hour 14 1998, sub-step   50 of  128\n"
      "                         and 2 more\n"
      "   Water balance error :      -0.03 mm on day 136 1998 (largest daily residual)\n"
      " Completed with convergence problems: 7 sub-steps given up (exit status 3)\n";
  EXPECT_EQ(screen.str(), "\n\n" + lines.substr(0, lines.size() - 1));
  // In the file every record keeps its first character and ends with CR LF.
  std::string file = " \r\n";  // the empty free-format record that opens the summary
  std::istringstream in(lines);
  for (std::string l; std::getline(in, l);) file += " " + l + "\r\n";
  EXPECT_EQ(dir.read("main.out"), file);
}

}  // namespace
}  // namespace talm
