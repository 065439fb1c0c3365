// Water held on the leaves of a crop whose leaf area drops to nothing overnight (the growth
// file gives leaf area 0 from the next day on, as at a harvest): the water falls to what lies
// beneath, the soil or the snow, in the first step of the new day, and the water of the whole
// column over the run is what came in less what went out. Cases: the crop alone (the canopy
// vanishes), the crop beside a grass that keeps its leaves, the crop above a pack of snow. And
// dew: canopy air that the vapour of a warm wet soil would carry above saturation on a cold
// night condenses its excess onto the leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "canopy/ebcan.h"
#include "output/snowwater.h"
#include "properties/vslope.h"
#include "support/observedrun.h"
#include "support/outputfile.h"
#include "support/tempdir.h"

namespace talm {
namespace {

using talm::testing::TempDir;

constexpr int J0 = 200;  // first day; the crop's leaves are gone from day J0 + 1

struct Case {
  const char* name;
  bool grass;        // a grass that keeps its leaves stands beside the crop
  bool snow;         // a pack of snow lies under the plants, in freezing weather
  bool dew = false;  // instead: the crop keeps its leaves through a cold clear night over wet, warm soil
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string growth(double lai1, double lai2, double height) {
  char text[160];
  std::snprintf(text, sizeof text, "%d 2005 %.2f 1.0 1.0 0.30 %.2f 0.3\n%d 2005 %.2f 1.0 1.0 0.30 %.2f 0.3\n", J0,
                height, lai1, J0 + 1, height, lai2);
  return text;
}

void writeInputs(const TempDir& dir, const Case& c) {
  const int NPLANT = c.grass ? 2 : 1;
  std::string site = "A crop that loses its leaves overnight\n" + std::to_string(J0) + " 0 2005 " +
                     std::to_string(J0 + 1) + " 2005\n40 0.0 0.0 0.0 12.0 200\n" + std::to_string(NPLANT) +
                     (c.snow ? " 1" : " 0") + " 0 10 0 0.01 1 0 0 0 0 0 0\n1.0 10.0 1.0\n1 1 -53.72 1.32 0.5\n";
  // Living plants holding up to 0.5 mm of water per unit leaf area.
  for (int J = 0; J < NPLANT; ++J) site += "1 0.5 1.0 0.20 2.0 100 5.0 -200 1.0e6 2.0e5\n";
  site += "crop.grw\n";
  dir.write("crop.grw", growth(3.0, c.dew ? 3.0 : 0.0, 0.6));
  if (c.grass) {
    site += "grass.grw\n";
    dir.write("grass.grw", growth(1.5, 1.5, 0.15));
  }
  site += "1 1.0 0.50\n";
  if (c.snow) site += "0.05 -1.0 0.0 250\n";
  site += "1 0 0.25 1.5 1\n";
  for (double z : {0.0, 0.025, 0.05, 0.1, 0.2, 0.3, 0.5, 0.8, 1.2, 2.0})
    site += std::to_string(z) + " 30 45 25 0 2 1350 0.8 0 -0.8 0.46 5.5\n";
  dir.write("site.inp", site);

  // A calm humid night after an evening shower of 4 mm (snow in the freezing case, caught by
  // the leaves as water all the same), then a dry day.
  // The dew case: dry, saturated air cooling to 4 C by night, light wind.
  std::string weather;
  const double mean = c.snow ? -4.0 : c.dew ? 8.0 : 16.0;
  for (int d = 0; d < 2; ++d)
    for (int h = 1; h <= 24; ++h) {
      const double ta = mean + 4.0 * std::sin((h - 9) / 24.0 * 2.0 * M_PI);
      const double sun = h > 6 && h < 18 ? 500.0 * std::sin((h - 6) / 12.0 * M_PI) : 0.0;
      const double precip = !c.dew && d == 0 && h >= 19 && h <= 22 ? 1.0 : 0.0;
      char line[96];
      std::snprintf(line, sizeof line, "%d %d 2005 %.2f %.1f %.1f %.2f 0 %.1f\n", J0 + d, h, ta,
                    c.dew ? 0.5 : 1.5, c.dew ? 100.0 : 90.0, precip, sun);
      weather += line;
    }
  dir.write("weather.inp", weather);
  // Soil profiles, for the start and as the lower boundary through the run.
  auto profiles = [](const char* value) {
    std::string text;
    for (int d = J0 - 1; d <= J0 + 2; ++d) {
      text += std::to_string(d) + " 24 2005";
      for (int I = 0; I < 10; ++I) text += std::string(" ") + value;
      text += "\n";
    }
    return text;
  };
  dir.write("moisture.inp", profiles(c.dew ? "0.40" : "0.25"));
  dir.write("temperature.inp", profiles(c.snow ? "0.5" : c.dew ? "20.0" : "15.0"));
  std::string list = "Run file list, version 3.0 SI\n0 1 0 0\nsite.inp\nweather.inp\nmoisture.inp\ntemperature.inp\n"
                     "24 0 0 0 0 0 0 0 0 24 0 0 0 0 0 0 0 0 0 0\n";
  for (const char* f : {"main", "soiltemp", "totwater", "liqwater", "matric", "cantemp", "canhum", "snowtemp",
                        "energy", "water", "flux", "roots", "lateral", "frost", "salt", "solute", "profile", "canopy",
                        "wind"})
    list += std::string(f) + ".out\n";
  dir.write("TALMMOD.FOF", list);
}

// Water beneath the plants: the snowpack, the pond and the soil above its boundary node (m).
double waterBeneath(const Model& m) {
  const Soil& s = m.soil;
  double W = static_cast<double>(snowWaterEquivalent(m.snow, m.constn.RHOL) + m.site.POND);
  for (int I = 1; I <= s.NS - 1; ++I) {
    const float DZ = (I == 1 ? s.ZS(2) - s.ZS(1) : s.ZS(I + 1) - s.ZS(I - 1)) / 2.0f;
    W += static_cast<double>((s.VLCDT(I) + s.VICDT(I) * m.constn.RHOI / m.constn.RHOL) * DZ);
  }
  return W;
}

// All the water of the column: beneath the plants, on the leaves and in the canopy air (m).
double columnWater(const Model& m) {
  const Canopy& c = m.canopy;
  double W = waterBeneath(m);
  for (int J = 1; J <= c.NPLANT; ++J) W += static_cast<double>(c.PCANDT(J));
  for (int I = 1; I <= c.NC; ++I)
    W += static_cast<double>(c.VAPCDT(I) * canopyNodeThickness(c.ZC, I, c.NC) / m.constn.RHOL);
  return W;
}

class LeafWaterOfVanishingCrop : public ::testing::TestWithParam<Case> {};

TEST_P(LeafWaterOfVanishingCrop, FallsBeneathAndTheColumnKeepsItsWater) {
  const Case& c = GetParam();
  TempDir dir;
  writeInputs(dir, c);
  double start = 0.0, gained = 0.0;  // column water after the first step; what came in less went out since (m)
  double held = 0.0, beneath = 0.0;  // the crop's leaf water and the water beneath at the end of day 1 (m)
  double fell = -1.0;                // the gain beneath in the first step of day 2, less its own fluxes (m)
  double left = -1.0;                // the crop's leaf water after that step (m)
  double worst = 0.0;                // largest departure of the column's water from its gains (m)
  bool first = true;
  talm::testing::runObserved(dir, [&](const Model& m) {
    const StepSums& t = m.sums;
    const int NS = m.soil.NS;
    // In: precipitation and vapour from the air; out: percolation, runoff, roots in the boundary node.
    const double flux = static_cast<double>(m.driving.PRECIP(m.clock.HOUR) + t.EVAP1 - t.TOTFLO(NS - 1) -
                                            t.RUNOFF - t.ROOTXT(NS) / m.constn.RHOL);
    if (first) {  // the balance is followed from the end of the first step
      start = columnWater(m);
      first = false;
      return;
    }
    gained += flux;
    if (m.clock.JULIAN == J0 && m.clock.HOUR == 24) {
      held = static_cast<double>(m.canopy.PCANDT(1));
      beneath = waterBeneath(m);
    }
    if (m.clock.JULIAN == J0 + 1 && m.clock.HOUR == 1) {
      left = static_cast<double>(m.canopy.PCANDT(1));
      fell = waterBeneath(m) - beneath - (c.grass ? 0.0 : flux);
    }
    const double error = columnWater(m) - start - gained;
    if (std::fabs(error) > std::fabs(worst)) worst = error;
  });
  // The column's water follows what came in and went out (to the model's own small residuals).
  EXPECT_LT(std::fabs(worst), 1e-4) << "column water less its gains, m";
  ASSERT_GT(held, 3e-4) << "the crop should hold the shower's water at midnight";
  EXPECT_EQ(left, 0.0);
  // Without the grass the step's fluxes all pass through what lies beneath; with it, the
  // grass keeps the night's exchange with the air to itself, and the soil's share is small.
  EXPECT_NEAR(fell, held, 0.1 * held);
  // The daily balance of the water balance file closes as well.
  for (const auto& d : talm::testing::numericRecords(dir.read("water.out")))
    EXPECT_LT(std::fabs(d.back()), 0.1) << "water balance error on day " << d[0];
}

// Warm wet soil under a crop on a cold night in saturated air: the soil's vapour would carry the
// canopy air far above saturation; instead the excess condenses as dew on the leaves, the air
// stays saturated within a percent, and the column keeps its water.
TEST(DewOnACrop, CanopyAirStaysAtSaturationAndTheDewIsCounted) {
  TempDir dir;
  writeInputs(dir, Case{"Dew", false, false, true});
  double start = 0.0, gained = 0.0, worst = 0.0, humid = 0.0, dew = 0.0;
  bool first = true;
  talm::testing::runObserved(dir, [&](const Model& m) {
    const Canopy& c = m.canopy;
    for (int I = 1; I <= c.NC; ++I) {
      float S = 0.0f, SATV = 0.0f;
      VSLOPE(S, SATV, c.TCDT(I), m.constn);
      humid = std::fmax(humid, static_cast<double>(c.VAPCDT(I) / SATV));
    }
    if (m.clock.HOUR <= 5) dew = std::fmax(dew, static_cast<double>(c.PCANDT(1)));
    const StepSums& t = m.sums;
    const int NS = m.soil.NS;
    const double flux = static_cast<double>(m.driving.PRECIP(m.clock.HOUR) + t.EVAP1 - t.TOTFLO(NS - 1) -
                                            t.RUNOFF - t.ROOTXT(NS) / m.constn.RHOL);
    if (first) {
      start = columnWater(m);
      first = false;
      return;
    }
    gained += flux;
    const double error = columnWater(m) - start - gained;
    if (std::fabs(error) > std::fabs(worst)) worst = error;
  });
  EXPECT_LT(humid, 1.01) << "largest relative humidity of the canopy air";
  EXPECT_GT(dew, 2e-6) << "dew on the leaves before dawn (m)";
  EXPECT_LT(std::fabs(worst), 1e-4) << "column water less its gains, m";
  for (const auto& d : talm::testing::numericRecords(dir.read("water.out")))
    EXPECT_LT(std::fabs(d.back()), 0.1) << "water balance error on day " << d[0];
}

INSTANTIATE_TEST_SUITE_P(Crops, LeafWaterOfVanishingCrop,
                         ::testing::Values(Case{"CropAlone", false, false}, Case{"CropBesideGrass", true, false},
                                           Case{"CropAboveSnow", false, true}),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace talm
