// A month of bare soil with every output file switched on, once at hourly and once at daily
// intervals: each file holds one record per interval (and the interval files one of the start
// state), the daily records are the means (or totals) of the hourly ones, and the water balance
// output closes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "support/examplerun.h"
#include "support/outputfile.h"
#include "support/runprogram.h"

namespace talm {
namespace {

using talm::testing::numericRecords;
using talm::testing::TempDir;

using Records = std::vector<std::vector<double>>;

// Runs the bare-soil month with every switch (but the profile comparison, for which the example
// has no measured profiles) set to the interval; returns the records of each output file.
std::map<std::string, Records> runEverything(int interval) {
  TempDir dir;
  talm::testing::copyExample("bare-soil", dir);
  std::string list = dir.read("TALMMOD.FOF");
  const std::string switches = "24 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 24";
  const std::string n = std::to_string(interval);
  std::string every;
  for (int k = 1; k <= 19; ++k) every += (k == 17 ? "0" : n) + " ";
  list.replace(list.find(switches), switches.size(), every + "0");
  dir.write("TALMMOD.FOF", list);
  const auto run = talm::testing::runTalm(dir);
  EXPECT_EQ(run.status, 0) << run.screen;
  std::map<std::string, Records> files;
  for (const char* f : {"soiltemp.out", "totwater.out", "liqwater.out", "matric.out", "flux.out", "lateral.out",
                        "energy.out", "water.out", "canopy.out"})
    files[f] = numericRecords(dir.read(f));
  return files;
}

TEST(EveryOutput, HourlyAndDailyRecordsAgree) {
  auto hourly = runEverything(1);
  auto daily = runEverything(24);
  // One record of the start state and one per interval; the flux and balance files start with
  // the first interval.
  for (const char* f : {"soiltemp.out", "totwater.out", "liqwater.out", "matric.out", "lateral.out"}) {
    EXPECT_EQ(hourly[f].size(), 31u * 24u + 1u) << f;
    EXPECT_EQ(daily[f].size(), 32u) << f;
  }
  for (const char* f : {"flux.out", "energy.out", "water.out", "canopy.out"}) {
    EXPECT_EQ(hourly[f].size(), 31u * 24u) << f;
    EXPECT_EQ(daily[f].size(), 31u) << f;
  }
  // Daily soil temperatures are the means of the hours of the day, and daily flows their sums,
  // to the printed precision.
  for (std::size_t d = 0; d < 31; ++d) {
    const auto& day = daily["soiltemp.out"][d + 1];
    const auto& flow = daily["flux.out"][d];
    for (std::size_t k = 3; k < day.size(); ++k) {
      double mean = 0.0;
      for (std::size_t h = 0; h < 24; ++h) mean += hourly["soiltemp.out"][1 + 24 * d + h][k] / 24.0;
      EXPECT_NEAR(day[k], mean, 0.06) << "day " << day[0] << " column " << k;
    }
    for (std::size_t k = 3; k < flow.size(); ++k) {
      double sum = 0.0;
      for (std::size_t h = 0; h < 24; ++h) sum += hourly["flux.out"][24 * d + h][k];
      EXPECT_NEAR(flow[k], sum, 0.13) << "day " << flow[0] << " column " << k;
    }
    EXPECT_LT(std::fabs(daily["water.out"][d].back()), 0.1) << "day " << daily["water.out"][d][0];
  }
}

}  // namespace
}  // namespace talm
