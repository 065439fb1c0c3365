// Snow melting through plants and snow burying them, with the snow surface starting a hair's
// breadth above or below the top of the tallest plant (1e-6 .. 1e-2 m): grass and a crop of a
// winter cereal with standing stubble, in each of the three ways of laying out the canopy
// (automatic layers, layers given in the site file, given layer heights fitted to plant growth
// files). Every run completes without diverging; a canopy stands above the snow only where its
// top stands out of it by at least the snow's roughness length, so no canopy layer is ever a
// sliver; a canopy appears as the snow melts and vanishes as snow falls; the water balance
// closes every day.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/observedrun.h"
#include "support/outputfile.h"
#include "support/runprogram.h"
#include "support/tempdir.h"
#include "textio/runstop.h"

namespace talm {
namespace {

using talm::testing::TempDir;

constexpr float SNOW_ROUGHNESS = 0.005f;  // roughness length of the snow surface (m), ZMSPCM 0.5
constexpr int DAYS = 2;

struct Plant {
  int type;  // 0 dead material, 1 transpiring
  double height, lai, weight;
};

struct Stand {
  const char* name;
  std::vector<Plant> plants;
  double height() const {
    double h = 0.0;
    for (const Plant& p : plants) h = std::fmax(h, p.height);
    return h;
  }
};

const Stand GRASS{"grass", {{1, 0.06, 1.5, 0.05}}};
const Stand CEREAL{"cereal", {{1, 0.2, 1.2, 0.15}, {0, 0.3, 0.4, 0.2}}};

enum class Weather { MELT, SNOWFALL };

struct Case {
  const Stand* stand;
  int MCANFLG;  // 0 automatic layers, 2 given layers, 3 growth files and layer heights
  Weather weather;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.stand->name << ", MCANFLG " << c.MCANFLG << (c.weather == Weather::MELT ? ", melt" : ", snowfall");
}

std::string format(const char* layout, double a) {
  char text[64];
  std::snprintf(text, sizeof text, layout, a);
  return text;
}

// Fraction of a plant of height h (m) in the height band lo .. hi above the ground.
double share(double h, double lo, double hi) { return h > lo ? (std::fmin(h, hi) - lo) / h : 0.0; }

// The input set: the stand on a loam under a single-node pack of the given depth, two days of
// hourly weather.
void writeInputs(const TempDir& dir, const Case& c, double snowDepth) {
  const std::vector<Plant>& plants = c.stand->plants;
  const double H = c.stand->height();
  constexpr int J0 = 60;
  constexpr int NC = 3;  // given layers
  std::string site = "Plants under a pack of snow\n" + std::to_string(J0) + " 0 2005 " +
                     std::to_string(J0 + DAYS - 1) + " 2005\n60 0.0 0.0 0.0 12.0 100\n" +
                     std::to_string(plants.size()) + " 1 0 10 0 0.01 1 0 0 0 0 0 0\n1.0 10.0 1.0\n" +
                     std::to_string(c.MCANFLG) + " 1 -53.72 1.32 0.5\n";
  for (const Plant& p : plants)
    site += std::to_string(p.type) + " 1.0 1.0 0.20 2.0 100 5.0 -200 1.0e6 2.0e5\n";
  if (c.MCANFLG == 0) {
    for (const Plant& p : plants)
      site += format("%.6f", p.height) + " 1.0 1.0 " + format("%.4f", p.weight) + " " + format("%.4f", p.lai) +
              " 0.2\n";
  } else if (c.MCANFLG == 2) {
    // Nodes at depths 0, H/3, 2H/3 below the top; a layer reaches halfway to its neighbours.
    site += std::to_string(NC) + "\n";
    for (int I = 0; I < NC; ++I) {
      const double lo = I == NC - 1 ? 0.0 : H - H * (I + 0.5) / NC;
      const double hi = I == 0 ? H : H - H * (I - 0.5) / NC;
      site += format("%.6f", H * I / NC);
      for (const Plant& p : plants) {
        const double f = share(p.height, lo, hi);
        site += " 1.0 1.0 " + format("%.6f", p.weight * f) + " " +
                format("%.6f", p.lai * f);
      }
      site += "\n";
    }
    site += format("%.6f", H) + "\n";
    for (std::size_t J = 0; J < plants.size(); ++J) site += "0.25 0.25 0.2 0.2 0.1 0 0 0 0 0\n";
  } else {
    for (std::size_t J = 0; J < plants.size(); ++J) {
      const Plant& p = plants[J];
      const std::string sizes = format("%.6f", p.height) + " 1.0 1.0 " + format("%.4f", p.weight) + " " +
                                format("%.4f", p.lai) + " 0.2\n";
      dir.write("plant" + std::to_string(J + 1) + ".grw", "1 2005 " + sizes + "200 2005 " + sizes);
      site += "plant" + std::to_string(J + 1) + ".grw\n";
    }
    site += std::to_string(NC) + "\n";
    for (int I = 1; I <= NC; ++I) site += format(" %.6f", H * I / NC);
    site += "\n";
  }
  site += "1 1.0 " + format("%.2f", static_cast<double>(SNOW_ROUGHNESS) * 100.0) + "\n";
  site += format("%.7f", snowDepth) + " -0.5 0.0 250\n";
  site += "1 1 0.25 1.5 1\n5.0\n";
  for (double z : {0.0, 0.025, 0.05, 0.1, 0.2, 0.3, 0.5, 0.8, 1.2, 2.0})
    site += format("%.3f", z) + " 30 45 25 0 2 1350 0.8 0 -0.8 0.46 5.5\n";
  dir.write("site.inp", site);

  // Melt: a mild sunny spell. Snowfall: cold, 0.2 mm of water an hour through the first half
  // of the first day (about 2 cm of new snow).
  std::string weather;
  const double mean = c.weather == Weather::MELT ? 4.0 : -3.0;
  for (int d = 0; d < DAYS; ++d)
    for (int h = 1; h <= 24; ++h) {
      const double ta = mean + 4.0 * std::sin((h - 9) / 24.0 * 2.0 * M_PI);
      const double sun = h > 6 && h < 18 ? 400.0 * std::sin((h - 6) / 12.0 * M_PI) : 0.0;
      const double precip = c.weather == Weather::SNOWFALL && d == 0 && h <= 12 ? 0.2 : 0.0;
      char line[96];
      std::snprintf(line, sizeof line, "%d %d 2005 %.2f 2.0 80.0 %.2f 0 %.1f\n", J0 + d, h, ta, precip, sun);
      weather += line;
    }
  dir.write("weather.inp", weather);
  std::string profile;
  for (int I = 0; I < 10; ++I) profile += " 0.30";
  dir.write("moisture.inp", std::to_string(J0 - 1) + " 24 2005" + profile + "\n");
  profile.clear();
  for (int I = 0; I < 10; ++I) profile += " 1.0";
  dir.write("temperature.inp", std::to_string(J0 - 1) + " 24 2005" + profile + "\n");
  // Hourly SI weather; only the main output and a daily water balance.
  std::string list = "Run file list, version 3.0 SI\n0 1 0 0\n"
                     "site.inp\nweather.inp\nmoisture.inp\ntemperature.inp\n"
                     "24 0 0 0 0 0 0 0 0 24 0 0 0 0 0 0 0 0 0 0\n";
  for (const char* f : {"main", "soiltemp", "totwater", "liqwater", "matric", "cantemp", "canhum", "snowtemp",
                        "energy", "water", "flux", "roots", "lateral", "frost", "salt", "solute", "profile",
                        "canopy", "wind"})
    list += std::string(f) + ".out\n";
  dir.write("TALMMOD.FOF", list);
}

// What the canopy did over the steps of an in-process run.
struct CanopyHistory {
  std::vector<int> layers;   // NC at the end of each step
  float thinnest = 1.0e9f;   // least canopy height above the snow (m) while both were there
};

class SnowThroughCanopy : public ::testing::TestWithParam<Case> {};

TEST_P(SnowThroughCanopy, NeitherSliverNorDivergenceAtAnyMargin) {
  const Case& c = GetParam();
  const double H = c.stand->height();
  // Snow depth minus plant height: buried by a margin (> 0) or standing out by it (< 0).
  for (double margin : {1e-2, 1e-3, 1e-4, 1e-5, 1e-6, -1e-6, -1e-5, -1e-4, -1e-3, -1e-2}) {
    SCOPED_TRACE("snow " + format("%.6f", H + margin) + " m over plants " + format("%.2f", H) + " m");

    // The program as a user runs it.
    TempDir dir;
    writeInputs(dir, c, H + margin);
    const talm::testing::ProgramRun run = talm::testing::runTalm(dir);
    EXPECT_EQ(run.screen.find("diverged"), std::string::npos) << run.screen.substr(0, 2000);
    // Exit 3 would be sub-steps given up and reported, the run completed all the same.
    EXPECT_TRUE(run.status == 0 || run.status == 3) << "exit " << run.status << "\n" << run.screen.substr(0, 2000);
    const auto days = talm::testing::numericRecords(dir.read("water.out"));
    EXPECT_EQ(days.size(), static_cast<std::size_t>(DAYS));
    for (const auto& d : days) EXPECT_LT(std::fabs(d.back()), 0.1) << "water balance error on day " << d[0];

    // The same run in-process, followed step by step.
    TempDir inside;
    writeInputs(inside, c, H + margin);
    CanopyHistory seen;
    try {
      talm::testing::runObserved(inside, [&](const Model& m) {
        const int NC = m.canopy.NC;
        seen.layers.push_back(NC);
        if (NC > 0 && m.snow.NSP > 0) seen.thinnest = std::fmin(seen.thinnest, m.canopy.ZC(NC + 1));
      });
    } catch (const Abort&) {
      ADD_FAILURE() << "the run stopped after " << seen.layers.size() << " steps";
      continue;
    }
    ASSERT_EQ(seen.layers.size(), static_cast<std::size_t>(24 * DAYS));
    EXPECT_GE(seen.thinnest, SNOW_ROUGHNESS * (1.0f - 1e-4f)) << "a sliver of canopy above the snow";
    // The first hour: a canopy only where the plants stand out of the snow by the roughness.
    EXPECT_EQ(seen.layers.front() > 0, margin < -static_cast<double>(SNOW_ROUGHNESS));
    // At the end: the melt has uncovered the canopy, the snowfall has buried it.
    EXPECT_EQ(seen.layers.back() > 0, c.weather == Weather::MELT);
  }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  const Case& c = info.param;
  const char* mode = c.MCANFLG == 0 ? "AutomaticLayers" : c.MCANFLG == 2 ? "GivenLayers" : "FittedDepths";
  return std::string(c.stand->name) + mode + (c.weather == Weather::MELT ? "Melt" : "Snowfall");
}

INSTANTIATE_TEST_SUITE_P(
    StandsModesWeathers, SnowThroughCanopy,
    ::testing::Values(Case{&GRASS, 0, Weather::MELT}, Case{&GRASS, 2, Weather::MELT},
                      Case{&GRASS, 3, Weather::MELT}, Case{&CEREAL, 0, Weather::MELT},
                      Case{&CEREAL, 2, Weather::MELT}, Case{&CEREAL, 3, Weather::MELT},
                      Case{&GRASS, 0, Weather::SNOWFALL}, Case{&GRASS, 2, Weather::SNOWFALL},
                      Case{&GRASS, 3, Weather::SNOWFALL}, Case{&CEREAL, 0, Weather::SNOWFALL},
                      Case{&CEREAL, 2, Weather::SNOWFALL}, Case{&CEREAL, 3, Weather::SNOWFALL}),
    caseName);

}  // namespace
}  // namespace talm
