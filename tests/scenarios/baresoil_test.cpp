// A month of bare soil at an Illinois crop site under measured hourly weather: the run completes,
// the daily temperature wave is damped and delayed with depth, and the surface energy balance and
// the soil water balance close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "soil/nodethickness.h"
#include "support/examplerun.h"
#include "support/observedrun.h"
#include "support/outputfile.h"
#include "support/runprogram.h"

namespace talm {
namespace {

using talm::testing::TempDir;

// Everything a step leaves that the checks below need.
struct StepRecord {
  int JULIAN, HOUR;
  std::vector<float> TS;
  float absorbed, sensible, latent, ground;  // kJ/m2 over the step
  float storage, evaporation, drainage, precipitation, runoff, pond;  // m of water
};

// The record of one step.
StepRecord recordOf(const Model& m) {
  const Soil& s = m.soil;
  const StepSums& t = m.sums;
  StepRecord r{m.clock.JULIAN, m.clock.HOUR, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int I = 1; I <= s.NS; ++I) r.TS.push_back(s.TSDT(I));
  r.absorbed = t.TSWSOI + t.TLWSOI;
  r.sensible = t.THFLUX;
  r.latent = t.EVAP1 * m.constn.RHOL * m.constn.LV / 1000.0f;
  r.ground = t.TGFLUX;
  for (int I = 1; I <= s.NS - 1; ++I)
    r.storage += (s.VLCDT(I) + s.VICDT(I) * m.constn.RHOI / m.constn.RHOL) * soilNodeThickness(I, s.ZS);
  r.evaporation = t.EVAP1;
  r.drainage = t.TOTFLO(s.NS - 1);
  r.precipitation = m.driving.PRECIP(m.clock.HOUR);
  r.runoff = t.RUNOFF;
  r.pond = m.site.POND;
  return r;
}

class BareSoilMonth : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TempDir dir;
    talm::testing::copyExample("bare-soil", dir);
    records = new std::vector<StepRecord>;
    talm::testing::runObserved(dir, [](const Model& m) { records->push_back(recordOf(m)); });
  }
  static void TearDownTestSuite() { delete records; }
  static std::vector<StepRecord>* records;
};

std::vector<StepRecord>* BareSoilMonth::records = nullptr;

TEST_F(BareSoilMonth, RunsEveryHourOfTheMonth) {
  ASSERT_EQ(records->size(), 31u * 24u);
  EXPECT_EQ(records->front().JULIAN, 121);
  EXPECT_EQ(records->front().HOUR, 1);
  EXPECT_EQ(records->back().JULIAN, 151);
  EXPECT_EQ(records->back().HOUR, 24);
  for (const StepRecord& r : (*records))
    for (float t : r.TS) ASSERT_TRUE(t > -30.0f && t < 70.0f) << r.JULIAN << " " << r.HOUR << " " << t;
}

TEST_F(BareSoilMonth, DailyWaveIsDampedAndDelayedWithDepth) {
  // The daily harmonic of the hourly temperatures over the month, at 0, 0.1 and 0.3 m.
  const int nodes[] = {1, 4, 7};
  const double omega = 2.0 * M_PI / 24.0;
  double amplitude[3], phase[3];
  for (int k = 0; k < 3; ++k) {
    double a = 0.0, b = 0.0;
    const auto n = static_cast<double>(records->size());
    for (std::size_t t = 0; t < records->size(); ++t) {
      const double T = static_cast<double>((*records)[t].TS[static_cast<std::size_t>(nodes[k] - 1)]);
      a += T * std::cos(omega * static_cast<double>(t));
      b += T * std::sin(omega * static_cast<double>(t));
    }
    amplitude[k] = 2.0 * std::hypot(a, b) / n;
    phase[k] = std::atan2(b, a);
  }
  auto lag = [&](int k) {  // hours by which node k follows the surface
    double d = phase[k] - phase[0];
    while (d < 0.0) d += 2.0 * M_PI;
    return d / omega;
  };
  EXPECT_GT(amplitude[0], 2.0 * amplitude[1]);
  EXPECT_GT(amplitude[1], 2.0 * amplitude[2]);
  EXPECT_GT(lag(1), 1.0);
  EXPECT_GT(lag(2), lag(1) + 2.0);
}

TEST_F(BareSoilMonth, DailySurfaceEnergyBalanceCloses) {
  for (int d = 0; d < 31; ++d) {
    double residual = 0.0;
    for (int h = 0; h < 24; ++h) {
      const StepRecord& r = (*records)[static_cast<std::size_t>(24 * d + h)];
      residual += static_cast<double>(r.absorbed + r.sensible + r.latent - r.ground);
    }
    // kJ/m2 over the day to a mean W/m2.
    EXPECT_LT(std::fabs(residual * 1000.0 / 86400.0), 3.0) << "day " << 121 + d;
  }
}

TEST_F(BareSoilMonth, SoilWaterBalanceCloses) {
  // Storage change = precipitation - runoff - change of the pond + evaporation gained at the
  // surface - drainage at the bottom, day by day.
  const StepRecord& first = records->front();
  double storage = static_cast<double>(first.storage + first.pond) -
                   static_cast<double>(first.precipitation - first.runoff + first.evaporation - first.drainage);
  double rain = 0.0;
  for (int d = 0; d < 31; ++d) {
    double flows = 0.0;
    for (int h = 0; h < 24; ++h) {
      const StepRecord& r = (*records)[static_cast<std::size_t>(24 * d + h)];
      flows += static_cast<double>(r.precipitation - r.runoff + r.evaporation - r.drainage);
      rain += static_cast<double>(r.precipitation);
    }
    const StepRecord& last = (*records)[static_cast<std::size_t>(24 * d + 23)];
    const double now = static_cast<double>(last.storage + last.pond);
    EXPECT_LT(std::fabs(now - storage - flows), 1.0e-4) << "day " << 121 + d;  // 0.1 mm per day
    storage = now;
  }
  EXPECT_GT(rain, 0.1);  // the month had rain to infiltrate
}

TEST(BareSoilProgram, CompletesNormally) {
  TempDir dir;
  talm::testing::copyExample("bare-soil", dir);
  const auto run = talm::testing::runTalm(dir);
  EXPECT_EQ(run.status, 0) << run.screen;
  EXPECT_NE(run.screen.find("Normal completion"), std::string::npos);
}

TEST(BareSoilProgram, DailyWeatherCompletesWithAClosedWaterBalance) {
  TempDir dir;
  talm::testing::copyExample("bare-soil-daily", dir);
  const auto run = talm::testing::runTalm(dir);
  EXPECT_EQ(run.status, 0) << run.screen;
  const auto balance = talm::testing::numericRecords(dir.read("water.out"));
  ASSERT_EQ(balance.size(), 31u);
  double rain = 0.0;
  for (const auto& r : balance) {
    EXPECT_LT(std::fabs(r.back()), 0.1) << "day " << r[0];
    rain += r[3];
  }
  EXPECT_GT(rain, 100.0);  // the month's rain arrived through the daily records
}

TEST(BareSoilProgram, VersionTwoInputGivesTheSameSoilTemperatures) {
  TempDir two, three;
  talm::testing::copyExample("version2", two);
  talm::testing::copyExample("bare-soil", three);
  ASSERT_EQ(talm::testing::runTalm(two).status, 0);
  ASSERT_EQ(talm::testing::runTalm(three).status, 0);
  const auto a = talm::testing::numericRecords(two.read("soiltemp.out"));
  const auto b = talm::testing::numericRecords(three.read("soiltemp.out"));
  ASSERT_EQ(a.size(), 31u * 24u + 1u);
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace talm
