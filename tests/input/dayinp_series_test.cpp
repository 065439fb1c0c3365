// Plant growth and residue files through the days: interpolation between records, frozen values
// and the note when a file is exhausted, the conversions of the residue records, and the snow
// density of daily weather that stays unset from day to day.
#include <gtest/gtest.h>

#include <string>

#include "daily_fixtures/dailyharness.h"

namespace talm {
namespace {

using testing::DailyHarness;
using testing::hourly;

// Per-day weather records (one step per day) for days 105 .. 105 + days of 2001.
void dayWeather(DailyHarness& h, int days) {
  h.start(105, 2001, 24);
  h.model->run.MTSTEP = 2;
  std::string w;
  for (int d = 105; d <= 105 + days; ++d) w += hourly(d, 24, 2001, 10.0f, 2.0f, 50.0f, 0.0f, 0.0f, 100.0f);
  h.file(12, "w.dat", w);
}

TEST(PlantGrowth, ExhaustedFileFreezesTheValuesWithANote) {
  DailyHarness h;
  dayWeather(h, 8);
  h.model->canopy.NPLANT = 2;
  h.model->plants.MPLTGRO = 1;
  h.model->run.IVERSION = 2;  // no clumping factor in the records
  h.model->plants.CLUMPNG(1) = 0.5f;
  h.file(41, "p1.grw", "100 2001 0.5 5 0.2 1.0 0.3\n110 2001 0.7 7 0.4 2.0 0.5\n");
  h.file(42, "p2.grw", "100 2001 0.5 5 0.2 1.0 0.3\n120 2001 0.5 5 0.2 1.0 0.3\n");
  h.run(0, 5);  // day 110: plant 1 at its last record
  const Plants& p = h.model->plants;
  EXPECT_NEAR(p.PLTHGT(1), 0.7f, 1e-6f);
  EXPECT_NEAR(p.DCHAR(1), 0.07f, 1e-6f);
  EXPECT_EQ(p.CLUMPNG(1), 1.0f);
  EXPECT_EQ(h.mainOut().find("LAST DATA"), std::string::npos);
  h.next();  // day 111: file 1 ends
  h.next();
  EXPECT_NEAR(p.PLTLAI(1), 2.0f, 1e-6f);
  EXPECT_NEAR(p.ROOTDP(1), 0.5f, 1e-6f);
  EXPECT_EQ(h.model->dailyInput.IFLAGC(1), 1);
  EXPECT_EQ(h.model->dailyInput.IFLAGC(2), 0);
  const std::string note = " *** LAST DATA FOR GROWTH OF PLANT #1 WAS ON DAY 111 OF YEAR 2001 ***";
  const std::string main = h.mainOut();
  EXPECT_NE(main.find(note), std::string::npos) << main;
  EXPECT_EQ(main.find(note), main.rfind(note));  // written once
  EXPECT_NE(h.screen.str().find(note.substr(1)), std::string::npos);
}

TEST(ResidueFile, InterpolatesConvertsAndFreezes) {
  DailyHarness h;
  dayWeather(h, 7);
  h.model->residue.NRCHANG = 1;
  h.file(51, "r.res", "100 2001 2 5000 0.8 0.3 1000 4\n110 2001 4 7000 1.0 0.5 2000 6\n");
  h.run(0);
  const Residue& r = h.model->residue;
  EXPECT_NEAR(r.ZRTHIK, 0.03f, 1e-6f);   // halfway, cm to m
  EXPECT_NEAR(r.RLOAD, 0.6f, 1e-6f);     // kg/ha to kg/m2
  EXPECT_NEAR(r.COVER, 0.9f, 1e-6f);
  EXPECT_NEAR(r.RESCOF, 1500.0f, 1e-3f);
  for (int d = 0; d < 7; ++d) h.next();  // to day 112
  EXPECT_NEAR(r.ALBRES, 0.5f, 1e-6f);
  EXPECT_NEAR(r.RESTKB, 6.0f, 1e-6f);
  EXPECT_EQ(h.model->dailyInput.IFLAGR, 1);
  EXPECT_NE(h.mainOut().find(" *** LAST DATA FOR RESIDUE COVER WAS ON DAY 111 OF YEAR 2001 ***"), std::string::npos);
}

// Daily weather never sets a snow density: rain on every day stays rain, also in the steps
// after a day whose rain hour lay inside a step.
TEST(DailyWeather, RainStaysRainFromDayToDay) {
  DailyHarness h;
  h.model->run.MTSTEP = 1;
  h.model->site.ALATUD = 0.5f;
  h.start(150, 2001, 4);
  std::string w;
  for (int d = 150; d <= 154; ++d) w += std::to_string(d) + " 2001 25 15 12 3 8 250\n";
  h.file(12, "w.dat", w);
  h.run(0, 3);
  float rain = 0.0f;
  for (int k = 4; k <= 24; k += 4) {
    EXPECT_EQ(h.model->driving.SNODEN(k), 0.0f) << "step ending at " << k;
    rain += h.model->driving.PRECIP(k);
  }
  EXPECT_NEAR(rain, 0.008f, 1e-7f);
  for (int k = 1; k <= 24; ++k) EXPECT_EQ(h.model->driving.SNODEN(k), 0.0f);
}

}  // namespace
}  // namespace talm
