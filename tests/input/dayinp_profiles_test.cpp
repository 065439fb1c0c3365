// The measured profile files through the day: interpolation between records inside the day,
// step means, the measured profiles kept for comparison, and the initial measured temperature
// profile surviving the first day.
#include <gtest/gtest.h>

#include <string>

#include "daily_fixtures/dailyharness.h"

namespace talm {
namespace {

using testing::DailyHarness;
using testing::hourlyDay;

// Day 10 of 2001 from INHOUR, soil water 0.30 at the start.
void moistureRun(DailyHarness& h, int NHRPDT, int INHOUR, const std::string& records, int days = 0) {
  h.start(10, 2001, NHRPDT);
  h.model->soil.IVLCBC = 0;
  h.model->driving.VLCDAY(INHOUR == 0 ? 24 : INHOUR) = 0.30f;
  std::string w;
  for (int d = 10; d <= 10 + days; ++d) w += hourlyDay(d, 2001, NHRPDT == 24 ? 24 : 1);
  h.model->run.MTSTEP = NHRPDT == 24 ? 2 : 0;
  h.file(12, "w.dat", w);
  h.file(13, "m.dat", records);
  h.run(INHOUR, days);
}

TEST(MeasuredProfile, RecordInsideTheDayIsFilledHourlyAndAveragedToSteps) {
  DailyHarness h;
  moistureRun(h, 3, 0, "10 12 2001 0 0 0.6\n11 0 2001 0 0 0.6\n");
  // Hours 1 .. 12 rise by 0.025 per hour; the step ending at 3 is the mean of hours 1 .. 3.
  EXPECT_NEAR(h.model->driving.VLCDAY(3), 0.35f, 1e-6f);
  EXPECT_NEAR(h.model->driving.VLCDAY(12), 0.30f + 0.025f * 11.0f, 1e-6f);
  EXPECT_NEAR(h.model->driving.VLCDAY(24), 0.6f, 1e-6f);
}

TEST(MeasuredProfile, WithoutRecordInsideTheDayStepEndsArePointValues) {
  DailyHarness h;
  moistureRun(h, 3, 0, "11 0 2001 0 0 0.2\n");
  EXPECT_NEAR(h.model->driving.VLCDAY(3), 0.30f - 0.1f * 3.0f / 24.0f, 1e-6f);
  EXPECT_NEAR(h.model->driving.VLCDAY(24), 0.2f, 1e-6f);
}

TEST(MeasuredProfile, StartAtAnHourOfTheDayInterpolatesFromThere) {
  DailyHarness h;
  moistureRun(h, 6, 6, "11 0 2001 0 0 0.12\n");
  EXPECT_NEAR(h.model->driving.VLCDAY(12), 0.30f - 0.18f * 6.0f / 18.0f, 1e-6f);
  EXPECT_NEAR(h.model->driving.VLCDAY(24), 0.12f, 1e-6f);
}

TEST(MeasuredProfile, SecondDayContinuesFromTheEndOfTheFirst) {
  DailyHarness h;
  moistureRun(h, 24, 0, "12 0 2001 0 0 0.10\n", 1);
  // One record two days ahead: 0.30 to 0.10 over 48 hours, taken a day at a time.
  EXPECT_NEAR(h.model->driving.VLCDAY(24), 0.10f, 1e-6f);
}

TEST(MeasuredProfile, ProfilesAtTheEndOfTheDayAreKeptTogether) {
  DailyHarness h;
  h.start(100, 2001, 1);
  h.model->soil.IVLCBC = 0;
  h.model->soil.ITMPBC = 0;
  h.file(12, "w.dat", hourlyDay(100, 2001));
  h.file(13, "m.dat", "100 24 2001 0.31 0.32 0.33\n");
  h.file(14, "t.dat", "101 0 2001 4.5 5.5 6.5\n");
  h.run(0);
  const Soil& s = h.model->soil;
  EXPECT_EQ(s.MEASDY, 101);
  EXPECT_EQ(s.MEASHR, 0);
  EXPECT_EQ(s.VLCMES(2), 0.32f);
  EXPECT_EQ(s.TSMEAS(1), 4.5f);
  EXPECT_EQ(s.TSMEAS(3), 6.5f);
}

// The site reader keeps the initial measured temperature profile of the start hour; the first
// day must not replace it by the record that has not been read yet.
TEST(MeasuredProfile, InitialMeasuredTemperatureSurvivesTheFirstDay) {
  DailyHarness h;
  h.start(100, 2001, 6);
  h.model->soil.ITMPBC = 0;
  Soil& s = h.model->soil;
  s.MEASDY = 100;
  s.MEASHR = 6;
  for (int I = 1; I <= 3; ++I) s.TSMEAS(I) = 7.0f + static_cast<float>(I);
  h.model->driving.SOITMP(6) = 10.0f;
  h.file(12, "w.dat", hourlyDay(100, 2001));
  h.file(14, "t.dat", "101 0 2001 4.5 5.5 7.0\n");
  h.run(6);
  EXPECT_EQ(s.TSMEAS(1), 8.0f);
  EXPECT_EQ(s.TSMEAS(3), 10.0f);
  EXPECT_NEAR(h.model->driving.SOITMP(12), 10.0f - 3.0f * 6.0f / 18.0f, 1e-5f);
}

}  // namespace
}  // namespace talm
