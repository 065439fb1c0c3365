// A winter with a deep snowpack at a Swiss pre-alpine site, from the first snow in November to
// the melt in spring: the pack builds up, settles and melts away, the soil freezes under thin
// snow but not under deep snow, the water balance closes and the snow never warms above 0 C.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/examplerun.h"
#include "support/outputfile.h"
#include "support/runprogram.h"

namespace talm {
namespace {

using talm::testing::numericRecords;
using talm::testing::TempDir;

class Winter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new TempDir;
    talm::testing::copyExample("snow-winter", *dir);
    run = new talm::testing::ProgramRun(talm::testing::runTalm(*dir));
  }
  static void TearDownTestSuite() {
    delete run;
    delete dir;
  }
  static TempDir* dir;
  static talm::testing::ProgramRun* run;
};

TempDir* Winter::dir = nullptr;
talm::testing::ProgramRun* Winter::run = nullptr;

TEST_F(Winter, CompletesNormally) {
  EXPECT_EQ(run->status, 0) << run->screen.substr(0, 2000);
  EXPECT_NE(run->screen.find("Normal completion"), std::string::npos);
}

TEST_F(Winter, SnowpackBuildsUpSettlesAndMeltsAway) {
  // Daily records: day, hour, year, thaw, frost, snow depth (cm), SWE (mm), ice per node.
  const auto frost = numericRecords(dir->read("frost.out"));
  ASSERT_GT(frost.size(), 150u);
  double maxSwe = 0.0;
  for (const auto& r : frost) maxSwe = std::max(maxSwe, r[6]);
  EXPECT_GT(maxSwe, 100.0);
  EXPECT_EQ(frost.back()[6], 0.0);  // gone by the end of April
  // Over dry spells the pack settles: same water, less depth, a higher bulk density.
  int spells = 0;
  for (std::size_t d = 0; d + 5 < frost.size(); ++d) {
    const auto& a = frost[d];
    const auto& b = frost[d + 5];
    if (a[6] < 50.0 || std::fabs(b[6] - a[6]) > 1.0) continue;
    ++spells;
    EXPECT_GT(b[6] / b[5], a[6] / a[5]) << "from day " << a[0] << " of " << a[2];
  }
  EXPECT_GT(spells, 3);
}

TEST_F(Winter, SoilFreezesUnderThinSnowButNotUnderDeepSnow) {
  const auto frost = numericRecords(dir->read("frost.out"));
  double thin = 0.0, deep = 0.0;
  for (const auto& r : frost) {
    if (r[5] < 20.0) thin = std::max(thin, r[4]);
    if (r[5] > 60.0) deep = std::max(deep, r[4]);
  }
  EXPECT_GT(thin, 2.0);     // frozen a few centimetres under little or no snow
  EXPECT_LT(deep, thin);    // deep snow insulates
}

TEST_F(Winter, WaterBalanceClosesEveryDay) {
  const auto balance = numericRecords(dir->read("water.out"));
  ASSERT_GT(balance.size(), 150u);
  for (const auto& r : balance) EXPECT_LT(std::fabs(r.back()), 0.1) << "day " << r[0] << " of " << r[2];
}

TEST_F(Winter, SnowNeverWarmsAboveZero) {
  const auto temperatures = numericRecords(dir->read("snowtemp.out"));
  ASSERT_GT(temperatures.size(), 100u);
  for (const auto& r : temperatures)
    for (std::size_t k = 5; k < r.size(); ++k) EXPECT_LE(r[k], 0.0) << "day " << r[0];
}

}  // namespace
}  // namespace talm
