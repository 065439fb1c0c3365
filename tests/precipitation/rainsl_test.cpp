// Infiltration: ponded infiltration against the Green-Ampt solution (with the suction and the
// solution from the independent references of support/greenampt.h), the split of the water
// between the soil, the pond and runoff, and the heat, solutes and thawing carried down.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "precipitation/columns.h"
#include "precipitation/rainsl.h"
#include "support/greenampt.h"

namespace talm {
namespace {

using testcolumns::column;
using testcolumns::D;
using testcolumns::soilWater;

struct Infiltration : ::testing::Test {
  Model m = column(0.3f, 5.0f);
  RainslSaved saved;
  float POND = 0.0f;
  // One call with RAIN (m) at TRAIN; returns the runoff.
  float infiltrate(float RAIN, float TRAIN = 5.0f) {
    RAINSL(m.soil, saved, TRAIN, RAIN, m.sums.TOTFLO, POND, m.site.PONDMX, m.step.W, m.slparm,
           m.constn);
    return RAIN;
  }
  double leftProfile() const { return D(m.sums.TOTFLO(m.soil.NS - 1)); }
};

TEST_F(Infiltration, PondedInfiltrationFollowsGreenAmpt) {
  testcolumns::uniformSoil(m, 50, 0.05f, 0.3f, 5.0f);  // deeper than the front reaches
  m.site.PONDMX = 10.0f;
  // Green-Ampt under a pond from t = 0, with the effective suction of the Campbell soil
  // (air entry -0.5 m, b 5) at the initial content 0.3: the potential -0.5 (0.3/0.5)^-5 m,
  // the suction integrated by the reference quadrature of the textbook conductivity.
  const talm::testing::ReferenceSoil soil{1, -0.5, 0.5, 5.0, 0.0, 0.0, 0.0};
  const double K = D(m.slparm.SATK(1));
  const double suction = talm::testing::referenceSuction(soil, -0.5 * std::pow(0.6, -5.0));
  const double deficit = 0.9 * 0.5 - 0.3;  // filled to 0.9 of saturation
  const double water = soilWater(m);
  double F = 0.0;
  for (int hour = 1; hour <= 8; ++hour) {
    const float supply = 1.0f;
    const float RUNOFF = infiltrate(supply);
    F += D(supply) - D(POND) - D(RUNOFF);
    const double GA = talm::testing::greenAmpt(K, suction * deficit,
                                               std::numeric_limits<double>::infinity(), 3600.0 * hour);
    EXPECT_NEAR(F, GA, 0.01 * GA) << "hour " << hour;  // the scheme is Green-Ampt node by node
    EXPECT_NEAR(soilWater(m) + leftProfile() - water, F, 1e-6);
  }
}

struct SplitCase {
  const char* name;
  float RAIN, PONDMX, MAT1;  // MAT1 > 0 leaves the surface node saturated
  float infil, pond, runoff;  // expected; infil < 0: only its balance is checked
};

TEST_F(Infiltration, WaterSplitsIntoSoilPondAndRunoff) {
  const SplitCase cases[] = {
      {"light rain all infiltrates", 0.001f, 0.005f, 0.0f, 0.001f, 0.0f, 0.0f},
      {"saturated surface ponds", 0.008f, 0.005f, 0.1f, 0.0f, 0.005f, 0.003f},
      {"no pond allowed", 0.008f, 0.0f, 0.1f, 0.0f, 0.0f, 0.008f},
      {"heavy rain ponds and runs off", 0.5f, 0.005f, 0.0f, -1.0f, 0.005f, -1.0f},
      {"heavy rain without a pond", 0.5f, 0.0f, 0.0f, -1.0f, 0.0f, -1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m = column(0.3f, 5.0f);
    m.site.PONDMX = c.PONDMX;
    if (c.MAT1 > 0.0f) m.soil.MATDT(1) = c.MAT1;
    const double water = soilWater(m);
    const float RUNOFF = infiltrate(c.RAIN);
    const double infil = soilWater(m) + leftProfile() - water;
    EXPECT_NEAR(infil + D(POND) + D(RUNOFF), D(c.RAIN), 1e-7);
    EXPECT_NEAR(POND, c.pond, 1e-9f);
    if (c.infil >= 0.0f) {
      EXPECT_NEAR(infil, D(c.infil), 1e-7);
      EXPECT_NEAR(RUNOFF, c.runoff, 1e-7f);
    } else {
      EXPECT_GT(infil, 0.0);
      EXPECT_GT(RUNOFF, 0.0f);
    }
  }
}

TEST_F(Infiltration, WaterCarriesItsHeatDown) {
  const float RUNOFF = infiltrate(0.004f, 15.0f);
  EXPECT_EQ(RUNOFF, 0.0f);
  EXPECT_GT(m.soil.TSDT(1), 5.0f);
  EXPECT_LT(m.soil.TSDT(1), 15.0f);
  for (int I = 2; I < m.soil.NS; ++I) EXPECT_LE(m.soil.TSDT(I), m.soil.TSDT(I - 1));
}

TEST_F(Infiltration, SolutesAreLeachedDownAndConserved) {
  m.slparm.NSALT = 2;
  for (int I = 1; I <= m.soil.NS; ++I) {
    m.soil.SALTDT(1, I) = I == 1 ? 0.01f : 0.0f;
    m.soil.SALTDT(2, I) = I == 2 ? 0.02f : 0.0f;
    m.slparm.SALTKQ(2, I) = 0.1f;
  }
  auto total = [&](int J) {
    double s = 0.0;
    for (int I = 1; I < m.soil.NS; ++I)
      s += D(m.soil.SALTDT(J, I)) * D(m.slparm.RHOB(I)) * testcolumns::soilNodeThickness(m.soil, I);
    return s;
  };
  const double s1 = total(1), s2 = total(2);
  infiltrate(0.03f);
  EXPECT_LT(m.soil.SALTDT(1, 1), 0.01f);
  EXPECT_GT(m.soil.SALTDT(1, 2), 0.0f);
  EXPECT_GT(m.soil.SALTDT(2, 3), 0.0f);
  EXPECT_EQ(m.soil.SALTDT(2, 1), 0.0f);  // solute 2 comes only from node 2 down
  EXPECT_NEAR(total(1), s1, 1e-6 * s1);
  EXPECT_NEAR(total(2), s2, 1e-6 * s2);
}

TEST_F(Infiltration, WarmWaterThawsAFrozenNodeOrFreezesInIt) {
  struct FrozenCase {
    float RAIN, TRAIN;
    bool thaws;
  };
  const FrozenCase cases[] = {{0.004f, 20.0f, true}, {0.004f, 1.0f, false}};
  for (const auto& c : cases) {
    m = column(0.15f, 5.0f);
    m.soil.TSDT(1) = -0.5f;
    m.soil.VICDT(1) = 0.02f;
    m.soil.ICESDT(1) = 1;
    const double water = soilWater(m);
    infiltrate(c.RAIN, c.TRAIN);
    const double infil = soilWater(m) + leftProfile() - water;
    EXPECT_NEAR(infil + D(POND), D(c.RAIN), 1e-7);
    if (c.thaws) {
      EXPECT_EQ(m.soil.VICDT(1), 0.0f);
      EXPECT_EQ(m.soil.ICESDT(1), 0);
      EXPECT_GT(m.soil.TSDT(1), 0.0f);
    } else {
      EXPECT_GT(m.soil.VICDT(1), 0.0f);
      EXPECT_EQ(m.soil.ICESDT(1), 1);
      EXPECT_LE(m.soil.TSDT(1), 0.0f);
      EXPECT_LE(m.soil.VICDT(1), 0.02f + (1000.0f / 920.0f) * 0.004f / 0.025f);
    }
  }
}

TEST_F(Infiltration, WaterPassingTheLastNodeLeavesTheProfile) {
  testcolumns::uniformSoil(m, 4, 0.05f, 0.44f, 5.0f);  // nearly full, shallow profile
  m.site.PONDMX = 1.0f;
  const double water = soilWater(m);
  infiltrate(0.05f);
  const double kept = soilWater(m) - water;
  EXPECT_GT(leftProfile(), 0.0);
  EXPECT_NEAR(kept + leftProfile() + D(POND), 0.05, 1e-7);
  EXPECT_EQ(m.soil.VLCDT(4), 0.44f);  // the boundary node is not filled
}

}  // namespace
}  // namespace talm
