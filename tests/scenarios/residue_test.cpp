// Residue over bare soil beside the same site without it, under the same month of weather: the
// residue damps the soil surface temperature and keeps the surface moister, the water it holds
// stays within its limits, the water balance closes, and a residue file that thins the layer
// during the run is followed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/examplerun.h"
#include "support/observedrun.h"
#include "support/outputfile.h"

namespace talm {
namespace {

using talm::testing::TempDir;

struct Surface {
  std::vector<float> TS1, VLC1;
};

// Amplitude of the daily harmonic of an hourly series (C).
double dailyAmplitude(const std::vector<float>& x) {
  const double omega = 2.0 * M_PI / 24.0;
  double a = 0.0, b = 0.0;
  for (std::size_t t = 0; t < x.size(); ++t) {
    a += static_cast<double>(x[t]) * std::cos(omega * static_cast<double>(t));
    b += static_cast<double>(x[t]) * std::sin(omega * static_cast<double>(t));
  }
  return 2.0 * std::hypot(a, b) / static_cast<double>(x.size());
}

double mean(const std::vector<float>& x) {
  double s = 0.0;
  for (float v : x) s += static_cast<double>(v);
  return s / static_cast<double>(x.size());
}

Surface runSurface(const std::string& example, TempDir& dir, float* maxGmcOverMax = nullptr) {
  talm::testing::copyExample(example, dir);
  Surface s;
  float worst = 0.0f;
  talm::testing::runObserved(dir, [&](const Model& m) {
    s.TS1.push_back(m.soil.TSDT(1));
    s.VLC1.push_back(m.soil.VLCDT(1));
    for (int I = 1; I <= m.residue.NR; ++I) {
      EXPECT_GE(m.residue.GMCDT(I), 0.0f);
      worst = std::max(worst, m.residue.GMCDT(I) / m.residue.GMCMAX);
    }
  });
  if (maxGmcOverMax) *maxGmcOverMax = worst;
  return s;
}

TEST(ResidueOverBareSoil, DampsTheSurfaceAndSlowsItsDrying) {
  TempDir bareDir, residueDir;
  const Surface bare = runSurface("bare-soil", bareDir);
  float gmc = 0.0f;
  const Surface covered = runSurface("residue", residueDir, &gmc);
  ASSERT_EQ(bare.TS1.size(), covered.TS1.size());
  EXPECT_LT(dailyAmplitude(covered.TS1), 0.85 * dailyAmplitude(bare.TS1));
  EXPECT_GT(mean(covered.VLC1), mean(bare.VLC1) + 0.02);
  EXPECT_LE(gmc, 1.0f);  // never above the largest water content of residue
  EXPECT_GT(gmc, 0.0f);
  // The water balance output closes day by day.
  const auto balance = talm::testing::numericRecords(residueDir.read("water.out"));
  ASSERT_EQ(balance.size(), 31u);
  for (const auto& r : balance) EXPECT_LT(std::fabs(r.back()), 0.1) << "day " << r[0];
}

TEST(ResidueOverBareSoil, FollowsTheResidueFile) {
  TempDir dir;
  talm::testing::copyExample("residue", dir);
  // The residue thins from 3 cm and 95 % cover to 1 cm and 50 % cover over the month.
  std::string site = dir.read("site.inp");
  const std::string constant = "0 0.5\n3.0 6000 0.95 0.45 1000 4.0\n";
  ASSERT_NE(site.find(constant), std::string::npos);
  site.replace(site.find(constant), constant.size(), "1 0.5\nresidue.res\n");
  dir.write("site.inp", site);
  dir.write("residue.res", "120 1998 3.0 6000 0.95 0.45 1000 4.0\n152 1998 1.0 2000 0.50 0.45 1000 4.0\n");
  std::vector<float> thickness, cover;
  talm::testing::runObserved(dir, [&](const Model& m) {
    if (m.clock.HOUR == 24) {
      thickness.push_back(m.residue.ZRTHIK);
      cover.push_back(m.residue.COVER);
      EXPECT_GT(m.residue.NR, 0);
      EXPECT_NEAR(m.residue.ZR(m.residue.NR + 1), m.residue.ZRTHIK, 1e-6f);
    }
  });
  ASSERT_EQ(thickness.size(), 31u);
  EXPECT_NEAR(thickness.front(), 0.03f - 0.02f * 1.0f / 32.0f, 0.002f);
  EXPECT_NEAR(thickness[15], 0.02f, 0.002f);
  EXPECT_NEAR(cover[15], 0.725f, 0.03f);
  EXPECT_LT(thickness.back(), thickness.front());
}

}  // namespace
}  // namespace talm
