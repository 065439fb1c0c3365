// The simulation clock: start hours, whole-day steps, leap years, the end test and the debug
// schedule, observed through a core that records every call the driver makes.
#include "app/driver.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace talm {
namespace {

struct Call {
  char what;  // 'D' daily data, 'C' cloudiness, 'G' time step
  int JULIAN, HOUR, YEAR, a, b;  // D: INHOUR, INITAL; G: INITAL, LEVEL(1)
  bool operator==(const Call&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << c.what << "(" << c.JULIAN << "," << c.HOUR << "," << c.YEAR << "," << c.a << "," << c.b << ")";
}

// A core whose site reader sets the clock limits it is given and which records every call.
class RecordingCore : public SimulationCore {
 public:
  explicit RecordingCore(const Clock& limits) : limits_(limits) {}
  void INPUT(Model& m) override {
    m.clock = limits_;
    m.soil.NS = 3;
    m.soil.TSDT(3) = 7.5f;
    m.soil.VLCDT(3) = 0.2f;
    m.soil.VICDT(3) = 0.1f;
    m.soil.MATDT(3) = -2.0f;
  }
  void DAYINP(Model& m, int INHOUR, int INITAL) override {
    calls.push_back({'D', m.clock.JULIAN, m.clock.HOUR, m.clock.YEAR, INHOUR, INITAL});
  }
  void CLOUDY(Model&) override {}
  void GOTALM(Model& m) override {
    calls.push_back({'G', m.clock.JULIAN, m.clock.HOUR, m.clock.YEAR, m.clock.INITAL, m.clock.LEVEL(1)});
    EXPECT_EQ(m.clock.DTIME, static_cast<float>(m.clock.NHRPDT) * 3600.0f);
  }
  std::vector<Call> steps() const {
    std::vector<Call> g;
    for (const Call& c : calls)
      if (c.what == 'G') g.push_back(c);
    return g;
  }
  std::vector<Call> calls;

 private:
  Clock limits_;
};

Clock limits(int JSTART, int HRSTAR, int YRSTAR, int JEND, int YREND, int NHRPDT) {
  Clock c;
  c.JSTART = JSTART;
  c.HRSTAR = HRSTAR;
  c.YRSTAR = YRSTAR;
  c.JEND = JEND;
  c.YREND = YREND;
  c.NHRPDT = NHRPDT;
  return c;
}

struct SimRun {
  std::string screen;
  std::vector<Call> calls;
  std::vector<Call> steps;
  Model model;
};

SimRun simulateWith(const Clock& clock, int progress = 0, int INPH2O = 0) {
  SimRun r;
  RecordingCore core(clock);
  std::istringstream keyboard("");  // at end of file: the closing question must not wait
  std::ostringstream screen;
  Streams io(keyboard, screen);
  r.model.run.LVLOUT(20) = progress;
  r.model.run.INPH2O = INPH2O;
  simulate(r.model, io, core);
  r.screen = screen.str();
  r.calls = core.calls;
  r.steps = core.steps();
  return r;
}

TEST(Clock, StartAtHourZeroRecordsTheBoundaryInSlot24) {
  // A start at hour 0 of day 100 is held by the site reader as hour 24 of day 99.
  const SimRun r = simulateWith(limits(99, 24, 2001, 100, 2001, 6));
  ASSERT_FALSE(r.calls.empty());
  EXPECT_EQ(r.calls.front(), (Call{'D', 100, 0, 2001, 0, 0}));
  const std::vector<Call> expected = {{'G', 100, 6, 2001, 0, 0},
                                      {'G', 100, 12, 2001, 1, 0},
                                      {'G', 100, 18, 2001, 1, 0},
                                      {'G', 100, 24, 2001, 1, 0}};
  EXPECT_EQ(r.steps, expected);
  EXPECT_EQ(r.model.driving.SOITMP(24), 7.5f);
  EXPECT_FLOAT_EQ(r.model.driving.VLCDAY(24), 0.2f + 0.1f * 920.0f / 1000.0f);
}

TEST(Clock, MatricPotentialInputRecordsThePotential) {
  const SimRun r = simulateWith(limits(10, 12, 2001, 10, 2001, 12), 0, 1);
  EXPECT_EQ(r.model.driving.VLCDAY(12), -2.0f);
  EXPECT_EQ(r.calls.front(), (Call{'D', 10, 12, 2001, 12, 0}));
  EXPECT_EQ(r.steps, (std::vector<Call>{{'G', 10, 24, 2001, 0, 0}}));
}

TEST(Clock, WholeDayStepsReadEachDayBeforeItsStep) {
  const SimRun r = simulateWith(limits(10, 24, 2001, 13, 2001, 24));
  const std::vector<Call> expected = {{'D', 11, 0, 2001, 0, 0},  {'G', 11, 24, 2001, 0, 0},
                                      {'D', 12, 24, 2001, 0, 1},  {'G', 12, 24, 2001, 1, 0},
                                      {'D', 13, 24, 2001, 0, 1},  {'G', 13, 24, 2001, 1, 0}};
  EXPECT_EQ(r.calls, expected);
}

// Stepped by hand, the run makes one solver call per true return of stepRun, and the first
// false return comes, without a call, once the clock has passed the last day.
TEST(Clock, StepRunIsOneTimeStepUntilTheEnd) {
  RecordingCore core(limits(10, 24, 2001, 12, 2001, 12));
  Model model;
  std::istringstream keyboard("");
  std::ostringstream screen;
  Streams io(keyboard, screen);
  startRun(model, io, core);
  EXPECT_TRUE(core.steps().empty());
  std::size_t steps = 0;
  while (stepRun(model, core)) {
    ++steps;
    ASSERT_EQ(core.steps().size(), steps);
    EXPECT_EQ(core.steps().back().HOUR, model.clock.HOUR);
  }
  EXPECT_EQ(steps, 4u);  // days 11 and 12, two steps each
  EXPECT_EQ(core.steps().back(), (Call{'G', 12, 24, 2001, 1, 0}));
}

struct YearCase {
  const char* name;
  Clock clock;
  std::vector<std::pair<int, int>> days;  // (JULIAN, YEAR) of the steps, one step a day
};

class YearEnd : public ::testing::TestWithParam<YearCase> {};

TEST_P(YearEnd, DaysFollowTheCalendarOfTheRun) {
  const YearCase& c = GetParam();
  const SimRun r = simulateWith(c.clock);
  std::vector<std::pair<int, int>> days;
  for (const Call& s : r.steps) days.emplace_back(s.JULIAN, s.YEAR);
  EXPECT_EQ(days, c.days);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, YearEnd,
    ::testing::Values(
        // 1900 is divisible by 4 and counts as a leap year (no century rule).
        YearCase{"LeapYear", limits(364, 24, 1900, 2, 1901, 24), {{365, 1900}, {366, 1900}, {1, 1901}, {2, 1901}}},
        YearCase{"CommonYear", limits(364, 24, 1901, 1, 1902, 24), {{365, 1901}, {1, 1902}}},
        // Day 366 never comes in a 365-day year: the run ends when the year passes YREND.
        YearCase{"EndOnMissingDay", limits(363, 24, 1901, 366, 1901, 24), {{364, 1901}, {365, 1901}}},
        // A run that ends on its last day ends through the year change.
        YearCase{"EndOnLastDay", limits(364, 24, 1904, 366, 1904, 24), {{365, 1904}, {366, 1904}}},
        // A run that starts after its end still runs until the first day change.
        YearCase{"StartAfterEnd", limits(200, 12, 2001, 150, 2001, 12), {{200, 2001}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Clock, DebugScheduleSwitchesOnAndBack) {
  Clock c = limits(99, 24, 2001, 100, 2001, 6);
  c.LEVEL(1) = 0;
  c.LEVEL(2) = 100;
  c.LEVEL(3) = 6;
  c.LEVEL(4) = 2;
  c.LEVEL(5) = 100;
  c.LEVEL(6) = 18;
  const SimRun r = simulateWith(c);
  std::vector<int> levels;
  for (const Call& s : r.steps) levels.push_back(s.b);
  EXPECT_EQ(levels, (std::vector<int>{2, 2, 0, 0}));
  // The second exchange arms the next switch at a time already passed.
  EXPECT_EQ(r.model.clock.LEVEL(2), 100);
  EXPECT_EQ(r.model.clock.LEVEL(3), 6);
}

TEST(Clock, DebugSwitchAtAnHourThatIsNoStepEndIsNeverMet) {
  Clock c = limits(99, 24, 2001, 100, 2001, 6);
  c.LEVEL(2) = 100;
  c.LEVEL(3) = 5;
  c.LEVEL(4) = 1;
  const SimRun r = simulateWith(c);
  for (const Call& s : r.steps) EXPECT_EQ(s.b, 0);
}

TEST(Clock, ProgressHeaderOnlyWhenProgressLinesAreAsked) {
  const SimRun negative = simulateWith(limits(10, 24, 2001, 11, 2001, 24), -3);  // switched off
  EXPECT_EQ(negative.screen.find("Min Steps"), std::string::npos);
  const SimRun quiet = simulateWith(limits(10, 24, 2001, 11, 2001, 24), 0);
  const SimRun loud = simulateWith(limits(10, 24, 2001, 11, 2001, 24), 1);
  const std::string header = "\n\n" + std::string(19, ' ') + "Day   Hour   Year   Min Steps  Max Steps\n";
  EXPECT_EQ(quiet.screen.find("Min Steps"), std::string::npos);
  EXPECT_NE(loud.screen.find(header), std::string::npos) << loud.screen;
}

TEST(Clock, NormalCompletionMessage) {
  const SimRun r = simulateWith(limits(10, 24, 2001, 11, 2001, 24));
  EXPECT_NE(r.screen.find("\n\n Normal completion; Press Enter to end"), std::string::npos) << r.screen;
}

}  // namespace
}  // namespace talm
