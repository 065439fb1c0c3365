// A month of bare soil at an Illinois crop site under measured hourly weather: the run completes,
// the daily temperature wave is damped and delayed with depth, and the surface energy balance and
// the soil water balance close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "control/gotalm.h"
#include "control/iofiles.h"
#include "input/cloudy.h"
#include "input/dayinp.h"
#include "input/input.h"
#include "soil/nodethickness.h"
#include "support/examplerun.h"
#include "support/runprogram.h"

namespace talm {
namespace {

using talm::testing::TempDir;

// Everything a step leaves that the checks below need.
struct StepRecord {
  int JULIAN, HOUR;
  std::vector<float> TS;
  float absorbed, sensible, latent, ground;  // kJ/m2 over the step
  float storage, evaporation, drainage, seepage;  // m of water
};

// The program's own operations, with a record taken after every step.
class RecordingColumn : public SimulationCore {
 public:
  explicit RecordingColumn(Streams& io) : io_(io) {}
  void INPUT(Model& m) override { talm::INPUT(m, io_); }
  void DAYINP(Model& m, int INHOUR, int INITAL) override { talm::DAYINP(m, io_, INHOUR, INITAL); }
  void CLOUDY(Model& m) override {
    talm::CLOUDY(m.driving, m.site.ALATUD, m.clock.JULIAN, m.clock.NHRPDT, m.swrcoe.SOLCON);
  }
  void GOTALM(Model& m) override {
    talm::GOTALM(m, io_);
    const Soil& s = m.soil;
    const StepSums& t = m.sums;
    StepRecord r{m.clock.JULIAN, m.clock.HOUR, {}, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int I = 1; I <= s.NS; ++I) r.TS.push_back(s.TSDT(I));
    r.absorbed = t.TSWSOI + t.TLWSOI;
    r.sensible = t.THFLUX;
    r.latent = t.EVAP1 * m.constn.RHOL * m.constn.LV / 1000.0f;
    r.ground = t.TGFLUX;
    for (int I = 1; I <= s.NS - 1; ++I)
      r.storage += (s.VLCDT(I) + s.VICDT(I) * m.constn.RHOI / m.constn.RHOL) * soilNodeThickness(I, s.ZS);
    r.evaporation = t.EVAP1;
    r.drainage = t.TOTFLO(s.NS - 1);
    r.seepage = t.TSEEP;
    records.push_back(r);
  }
  std::vector<StepRecord> records;

 private:
  Streams& io_;
};

class BareSoilMonth : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new TempDir;
    talm::testing::copyExample("bare-soil", *dir);
    dir->enter();
    std::istringstream keyboard;
    std::ostringstream screen;
    Streams io(keyboard, screen);
    auto model = std::make_unique<Model>();
    IOFILES(io, model->run);
    core = new RecordingColumn(io);
    simulate(*model, io, *core);
    io.closeAll();
  }
  static void TearDownTestSuite() {
    delete core;
    delete dir;
  }
  static TempDir* dir;
  static RecordingColumn* core;
};

TempDir* BareSoilMonth::dir = nullptr;
RecordingColumn* BareSoilMonth::core = nullptr;

TEST_F(BareSoilMonth, RunsEveryHourOfTheMonth) {
  ASSERT_EQ(core->records.size(), 31u * 24u);
  EXPECT_EQ(core->records.front().JULIAN, 121);
  EXPECT_EQ(core->records.front().HOUR, 1);
  EXPECT_EQ(core->records.back().JULIAN, 151);
  EXPECT_EQ(core->records.back().HOUR, 24);
  for (const StepRecord& r : core->records)
    for (float t : r.TS) ASSERT_TRUE(t > -30.0f && t < 70.0f) << r.JULIAN << " " << r.HOUR << " " << t;
}

TEST_F(BareSoilMonth, DailyWaveIsDampedAndDelayedWithDepth) {
  const int nodes[] = {1, 4, 7};  // 0, 0.1 and 0.3 m
  double amplitude[3] = {0, 0, 0};
  double peakHour[3] = {0, 0, 0};
  const int days = 31;
  for (int d = 0; d < days; ++d) {
    for (int k = 0; k < 3; ++k) {
      float hi = -1e9f, lo = 1e9f;
      int at = 0;
      for (int h = 0; h < 24; ++h) {
        const float t = core->records[static_cast<std::size_t>(24 * d + h)].TS[static_cast<std::size_t>(nodes[k] - 1)];
        if (t > hi) {
          hi = t;
          at = h;
        }
        lo = std::min(lo, t);
      }
      amplitude[k] += static_cast<double>(hi - lo) / days;
      peakHour[k] += static_cast<double>(at) / days;
    }
  }
  EXPECT_GT(amplitude[0], 2.0 * amplitude[1]);
  EXPECT_GT(amplitude[1], 2.0 * amplitude[2]);
  EXPECT_GT(peakHour[1], peakHour[0] + 1.0);
  EXPECT_GT(peakHour[2], peakHour[1] + 2.0);
}

TEST_F(BareSoilMonth, DailySurfaceEnergyBalanceCloses) {
  for (int d = 0; d < 31; ++d) {
    double residual = 0.0;
    for (int h = 0; h < 24; ++h) {
      const StepRecord& r = core->records[static_cast<std::size_t>(24 * d + h)];
      residual += static_cast<double>(r.absorbed + r.sensible + r.latent - r.ground);
    }
    // kJ/m2 over the day to a mean W/m2.
    EXPECT_LT(std::fabs(residual * 1000.0 / 86400.0), 3.0) << "day " << 121 + d;
  }
}

TEST_F(BareSoilMonth, SoilWaterBalanceCloses) {
  // Storage change = evaporation gained at the surface - drainage at the bottom - seepage.
  const StepRecord& first = core->records.front();
  double previous = static_cast<double>(first.storage - (first.evaporation - first.drainage - first.seepage));
  for (int d = 0; d < 31; ++d) {
    double flows = 0.0;
    for (int h = 0; h < 24; ++h) {
      const StepRecord& r = core->records[static_cast<std::size_t>(24 * d + h)];
      flows += static_cast<double>(r.evaporation - r.drainage - r.seepage);
    }
    const double now = static_cast<double>(core->records[static_cast<std::size_t>(24 * d + 23)].storage);
    EXPECT_LT(std::fabs(now - previous - flows), 1.0e-4) << "day " << 121 + d;  // 0.1 mm per day
    previous = now;
  }
}

TEST(BareSoilProgram, CompletesNormally) {
  TempDir dir;
  talm::testing::copyExample("bare-soil", dir);
  const auto run = talm::testing::runTalm(dir);
  EXPECT_EQ(run.status, 0) << run.screen;
  EXPECT_NE(run.screen.find("Normal completion"), std::string::npos);
}

}  // namespace
}  // namespace talm
