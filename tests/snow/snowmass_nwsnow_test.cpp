// New snow: density, node layout, joining the surface node, melt on warm ground, refreezing of
// the surface node's liquid, leaf water buried, and the node capacity of the column.
#include <gtest/gtest.h>

#include <cmath>

#include "precipitation/columns.h"
#include "properties/soilht.h"
#include "snow/nwsnow.h"

namespace talm {
namespace {

using testcolumns::column;
using testcolumns::pack;
using testcolumns::snowIce;

struct NewSnow : ::testing::Test {
  Model m = column(0.3f, -1.0f);
  Array1<float, MXSNOW + 1> DLW{};
  float MELT = -1.0f;
  void fall(float SNOW, float TW, float SNODEN = 0.0f) {
    NWSNOW(m.snow, DLW, m.sums.TQVSP, TW, SNOW, SNODEN, MELT, m.canopy, m.residue, m.soil,
           m.slparm, m.constn, m.spwatr);
  }
};

struct DensityCase {
  float TWBULB, SNODEN, density;
};

TEST_F(NewSnow, DensityFollowsTheWetBulbTemperatureUnlessGiven) {
  const DensityCase cases[] = {
      {-20.0f, 0.0f, 50.0f},
      {-15.0f, 0.0f, 50.0f},
      {-6.0f, 0.0f, 50.0f + 1.7f * std::pow(9.0f, 1.5f)},
      {0.0f, 0.0f, 50.0f + 1.7f * std::pow(15.0f, 1.5f)},  // 148.76 kg/m3
      {-20.0f, 0.25f, 250.0f},
  };
  for (const auto& c : cases) {
    m = column(0.3f, -1.0f);
    fall(0.001f, c.TWBULB, c.SNODEN);  // thin enough for one node
    ASSERT_EQ(m.snow.NSP, 1);
    EXPECT_NEAR(m.snow.RHOSP(1), c.density, 1e-3f) << c.TWBULB;
    EXPECT_NEAR(m.snow.DZSP(1), 0.001f * 1000.0f / c.density, 1e-7f);
    EXPECT_EQ(m.snow.TSPDT(1), c.TWBULB);
    EXPECT_EQ(MELT, 0.0f);
  }
}

TEST_F(NewSnow, FirstSnowfallOnColdGroundMakesNodesOfTheTargetThickness) {
  fall(0.01f, -5.0f, 0.1f);  // 0.1 m of snow at 100 kg/m3
  ASSERT_EQ(m.snow.NSP, 4);
  const float depths[] = {0.0f, 0.0375f, 0.0625f, 0.0875f, 0.1f};
  for (int I = 1; I <= 4; ++I) EXPECT_NEAR(m.snow.DZSP(I), 0.025f, 1e-6f);
  for (int I = 1; I <= 5; ++I) EXPECT_NEAR(m.snow.ZSP(I), depths[I - 1], 1e-6f);
  EXPECT_EQ(m.snow.TSPDT(5), m.soil.TSDT(1));
  EXPECT_NEAR(snowIce(m.snow, m.constn), 0.01, 1e-8);
}

struct LayoutCase {
  float depth;  // m of new snow at 100 kg/m3
  int nodes;
  float top;    // thickness of node 1 (m)
};

TEST_F(NewSnow, NodeOneTakesWhatTheTargetThicknessLeaves) {
  const LayoutCase cases[] = {
      {0.010f, 1, 0.010f},   // thinner than a node
      {0.036f, 1, 0.036f},   // remainder 0.011 <= 0.55 THICK joins node 1
      {0.040f, 2, 0.015f},   // remainder 0.015 > 0.55 THICK is a node
      {0.060f, 2, 0.035f},
  };
  for (const auto& c : cases) {
    m = column(0.3f, -1.0f);
    fall(c.depth * 0.1f, -5.0f, 0.1f);
    ASSERT_EQ(m.snow.NSP, c.nodes) << c.depth;
    EXPECT_NEAR(m.snow.DZSP(1), c.top, 1e-6f);
    EXPECT_NEAR(m.snow.ZSP(m.snow.NSP + 1), c.depth, 1e-6f);
  }
}

TEST_F(NewSnow, SnowfallWithinOneAndAHalfNodesJoinsNodeOne) {
  pack(m.snow, DLW, 3, 0.015f, 200.0f, -3.0f);
  const double before = snowIce(m.snow, m.constn);
  fall(0.002f, -5.0f, 0.1f);  // 0.02 m of snow; 0.035 <= 1.55 * 0.025
  ASSERT_EQ(m.snow.NSP, 3);
  EXPECT_NEAR(m.snow.DZSP(1), 0.035f, 1e-6f);
  EXPECT_NEAR(m.snow.RHOSP(1), (200.0f * 0.015f + 100.0f * 0.02f) / 0.035f, 1e-3f);
  EXPECT_NEAR(m.snow.TSPDT(1), (0.002f * -5.0f + 0.003f * -3.0f) / 0.005f, 1e-5f);
  EXPECT_NEAR(m.snow.ZSP(2), 0.035f + 0.0075f, 1e-6f);
  EXPECT_NEAR(snowIce(m.snow, m.constn), before + 0.002, 1e-8);
}

TEST_F(NewSnow, LargerSnowfallTopsUpNodeOneAndAddsNodesAbove) {
  pack(m.snow, DLW, 2, 0.02f, 200.0f, -3.0f);
  m.sums.TQVSP(1) = 0.1f;
  m.sums.TQVSP(2) = 0.2f;
  fall(0.01f, -5.0f, 0.1f);  // 0.1 m: 0.005 fills node 1, 0.095 makes 4 nodes
  ASSERT_EQ(m.snow.NSP, 6);
  EXPECT_NEAR(m.snow.DZSP(5), 0.025f, 1e-6f);
  EXPECT_NEAR(m.snow.DZSP(6), 0.02f, 1e-6f);
  EXPECT_EQ(m.sums.TQVSP(5), 0.1f);
  EXPECT_EQ(m.sums.TQVSP(6), 0.2f);
  EXPECT_EQ(m.sums.TQVSP(1), 0.0f);
  // The old surface node lies under 0.095 m of new snow: its middle at 0.095 + 0.025 / 2.
  EXPECT_NEAR(m.snow.ZSP(5), 0.1075f, 1e-6f);
  EXPECT_NEAR(m.snow.ZSP(7), 0.14f, 1e-6f);
}

TEST_F(NewSnow, WarmGroundMeltsNewSnowAndIsCooled) {
  m = column(0.3f, 2.0f);
  Array1<float, MXSOIL> CS;
  SOILHT(m.soil.NS, CS, m.soil.VLCDT, m.soil.VICDT, m.soil.TSDT, m.soil.MATDT, m.soil.CONCDT,
         m.slparm, m.constn);
  const float H = CS(1) * m.soil.ZS(2) / 2.0f;
  const float LATENT = 1000.0f * 335000.0f - 1000.0f * 2100.0f * -2.0f;
  const float capacity = H * 2.0f / LATENT;  // snow the ground can melt (m)

  fall(0.5f * capacity, -2.0f);  // all of it melts
  EXPECT_EQ(m.snow.NSP, 0);
  EXPECT_NEAR(MELT, 0.5f * capacity, 1e-9f);
  EXPECT_NEAR(m.soil.TSDT(1), 1.0f, 1e-4f);

  m = column(0.3f, 2.0f);
  fall(3.0f * capacity, -2.0f);  // a third melts, the rest makes a pack on ground at 0 C
  EXPECT_NEAR(MELT, capacity, 1e-8f);
  EXPECT_EQ(m.soil.TSDT(1), 0.0f);
  ASSERT_GE(m.snow.NSP, 1);
  EXPECT_NEAR(snowIce(m.snow, m.constn), 2.0 * testcolumns::D(capacity), 1e-8);
  EXPECT_EQ(m.snow.TSPDT(m.snow.NSP + 1), 0.0f);
}

TEST_F(NewSnow, ColdSnowRefreezesLiquidOfAWetSurfaceNodeOnce) {
  pack(m.snow, DLW, 2, 0.02f, 250.0f, 0.0f);
  m.snow.ICESPT(1) = 1;
  m.snow.DLWDT(1) = 0.001f;
  DLW(1) = 0.0004f;  // 0.0006 m melted in the step by the energy balance
  fall(0.0015f, -10.0f, 0.1f);  // 0.015 m joins node 1 (0.035 <= 0.03875)
  const float WEI = 0.005f, WENS = 0.0015f, WEL = WEI + WENS;
  const float TMIX = WENS * -10.0f / WEL;
  const float FREEZE = -TMIX * 2100.0f * WEL / 335000.0f;  // latent heat = sensible heat
  EXPECT_NEAR(m.snow.DLWDT(1), 0.001f - FREEZE, 1e-8f);
  EXPECT_NEAR(DLW(1), 0.0004f - FREEZE, 1e-8f);
  EXPECT_NEAR(m.snow.RHOSP(1) * m.snow.DZSP(1) / 1000.0f, WEL + FREEZE, 1e-8f);
  EXPECT_EQ(m.snow.TSPDT(1), 0.0f);
  EXPECT_EQ(m.snow.ICESPT(1), 1);

  // The mass balance then applies only the step's melt, 0.0006 m, to the ice.
  const double ice = snowIce(m.snow, m.constn);
  float SCOUT = 0.0f, TOPSNO = 0.0f, EVAP1 = 0.0f;
  SnomltSaved lag;
  WBSNOW(m.snow, DLW, 0.0f, 0.0f, TOPSNO, EVAP1, m.sums.TQVSP, MXSNOW, lag, SCOUT, 3600.0f,
         m.constn, m.spwatr, m.metasp);
  EXPECT_NEAR(snowIce(m.snow, m.constn), ice - 0.0006, 2e-8);
}

TEST_F(NewSnow, ColdSnowFreezesAllOfALittleLiquid) {
  pack(m.snow, DLW, 1, 0.02f, 250.0f, 0.0f);
  m.snow.ICESPT(1) = 1;
  m.snow.DLWDT(1) = 1.0e-5f;
  DLW(1) = 1.0e-5f;
  fall(0.0015f, -10.0f, 0.1f);
  const float WEL = 0.0065f;
  const float TMIX = 0.0015f * -10.0f / WEL;
  EXPECT_EQ(m.snow.ICESPT(1), 0);
  EXPECT_EQ(m.snow.DLWDT(1), 0.0f);
  EXPECT_NEAR(DLW(1), 0.0f, 1e-10f);
  EXPECT_NEAR(m.snow.TSPDT(1), TMIX + 1.0e-5f * 335000.0f / (2100.0f * WEL), 1e-5f);
  EXPECT_NEAR(snowIce(m.snow, m.constn), 0.005 + 0.0015 + 1.0e-5, 1e-8);
}

TEST_F(NewSnow, BuriedCanopyHeightBringsItsLeafWater) {
  m.canopy.NC = 1;
  m.canopy.NPLANT = 2;
  m.canopy.ZC(2) = 0.5f;  // canopy height
  m.canopy.PCANDT(1) = 0.001f;
  m.canopy.PCANDT(2) = 0.0002f;
  fall(0.005f, -20.0f);  // 0.1 m of snow at 50 kg/m3 buries a fifth
  EXPECT_NEAR(m.canopy.PCANDT(1), 0.0008f, 1e-9f);
  EXPECT_NEAR(m.canopy.PCANDT(2), 0.00016f, 1e-9f);
  EXPECT_NEAR(snowIce(m.snow, m.constn), 0.005 + 0.00024, 1e-8);
  EXPECT_NEAR(m.snow.ZSP(m.snow.NSP + 1), 0.1f, 1e-6f);  // depth unchanged, density raised
}

TEST_F(NewSnow, PackStaysWithinTheNodeCapacity) {
  const int limit = snowNodeLimit(m.canopy.NC, m.residue.NR, m.soil.NS);
  EXPECT_EQ(limit, MXSNOW);
  EXPECT_LE(MXCAN + limit + MXRES + MXSOIL - 1, MXSYS - 1);

  pack(m.snow, DLW, limit - 1, 0.025f, 200.0f, -5.0f);
  double ice = snowIce(m.snow, m.constn);
  fall(0.01f, -5.0f, 0.1f);  // would need four nodes; one is left
  EXPECT_EQ(m.snow.NSP, limit);
  EXPECT_NEAR(m.snow.DZSP(1), 0.1f, 1e-6f);
  EXPECT_NEAR(snowIce(m.snow, m.constn), ice + 0.01, 1e-6);

  ice = snowIce(m.snow, m.constn);
  fall(0.01f, -5.0f, 0.1f);  // a full pack takes new snow into node 1
  EXPECT_EQ(m.snow.NSP, limit);
  EXPECT_NEAR(m.snow.DZSP(1), 0.2f, 1e-6f);
  EXPECT_NEAR(snowIce(m.snow, m.constn), ice + 0.01, 1e-6);

  m = column(0.3f, -1.0f);
  fall(0.5f, -5.0f, 0.1f);  // 5 m of new snow at once would be 200 nodes
  EXPECT_EQ(m.snow.NSP, limit);
  EXPECT_NEAR(m.snow.ZSP(limit + 1), 5.0f, 1e-4f);
}

}  // namespace
}  // namespace talm
