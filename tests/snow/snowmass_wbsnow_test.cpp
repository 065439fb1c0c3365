// Snowpack mass balance over a step: vapour, rain and melt node by node, removal of melted and
// sublimated nodes, thickness control within the node capacity; water is conserved throughout.
#include <gtest/gtest.h>

#include "precipitation/columns.h"
#include "snow/wbsnow.h"

namespace talm {
namespace {

using testcolumns::D;
using testcolumns::pack;
using testcolumns::snowIce;
using testcolumns::snowWater;

struct MassBalance : ::testing::Test {
  Snow sn;
  Array1<float, MXSNOW + 1> DLW{};
  Array1<float, MXSNOW + 1> TQVSP{};
  SnomltSaved lag;
  CONSTN CN;
  SPWATR SW;
  METASP MS;
  float TOPSNO = 0.0f, EVAP1 = 0.0f, SCOUT = -1.0f;
  int NSPMAX = MXSNOW;

  void step(float RAIN, float TRAIN) {
    WBSNOW(sn, DLW, RAIN, TRAIN, TOPSNO, EVAP1, TQVSP, NSPMAX, lag, SCOUT, 3600.0f, CN, SW, MS);
  }
  // Water of the pack before the step: ice, begin-of-step liquid and lag store, plus the
  // vapour gained over the step.
  double waterBefore() const {
    double w = snowWater(sn, DLW, CN) + D(TOPSNO / CN.RHOL);
    if (sn.NSP > 0) w -= D(TQVSP(sn.NSP) / CN.RHOL);
    return w;
  }
  double waterAfter() const { return snowWater(sn, sn.DLWDT, CN) + D(SCOUT); }
  void depthsFollowTheRule() const {
    EXPECT_EQ(sn.ZSP(1), 0.0f);
    float top = 0.0f;
    for (int I = 1; I <= sn.NSP; ++I) {
      if (I > 1) {
        EXPECT_NEAR(sn.ZSP(I), top + sn.DZSP(I) / 2.0f, 1e-6f);
      }
      top += sn.DZSP(I);
    }
    EXPECT_NEAR(sn.ZSP(sn.NSP + 1), top, 1e-6f);
  }
};

// Constructed packs and steps; each must close its water balance.
struct BalanceCase {
  const char* name;
  int NSP;
  float DZ, RHO, T;
  float RAIN, TRAIN;
  float melt1;        // melt of node 1 by the energy balance (DLWDT - DLW, node made wet)
  float meltBottom;   // melt of the bottom node by the energy balance
  float TOPSNO;       // kg/m2
  float lagWater;     // in WLAG(2) and STORE
};

TEST_F(MassBalance, WaterIsConservedInEveryConstructedStep) {
  const BalanceCase cases[] = {
      {"rain on cold snow", 4, 0.025f, 150.0f, -5.0f, 0.002f, 0.0f, 0, 0, 0, 0},
      {"much rain on cold snow", 4, 0.025f, 150.0f, -1.0f, 0.02f, 3.0f, 0, 0, 0, 0.001f},
      {"melt at the surface", 6, 0.025f, 250.0f, 0.0f, 0.0f, 0.0f, 0.002f, 0, 0, 0.0005f},
      {"warm rain on melting snow", 6, 0.025f, 250.0f, 0.0f, 0.005f, 4.0f, 0.001f, 0, 0.5f, 0},
      {"surface node melts away", 5, 0.025f, 120.0f, 0.0f, 0.001f, 1.0f, 0.004f, 0, 0, 0},
      {"bottom node melts away", 5, 0.025f, 120.0f, -2.0f, 0.0f, 0.0f, 0, 0.004f, 0, 0.0002f},
      {"condensation and sublimation", 3, 0.025f, 200.0f, -4.0f, 0.0f, 0.0f, 0, 0, -0.3f, 0},
      {"single node", 1, 0.03f, 200.0f, 0.0f, 0.001f, 0.0f, 0.0005f, 0, 0, 0.0003f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sn = Snow{};
    lag = SnomltSaved{};
    pack(sn, DLW, c.NSP, c.DZ, c.RHO, c.T);
    if (c.melt1 > 0.0f) {
      sn.ICESPT(1) = 1;
      sn.TSPDT(1) = 0.0f;
      sn.DLWDT(1) = c.melt1;
    }
    if (c.meltBottom > 0.0f) {
      sn.ICESPT(c.NSP) = 1;
      sn.TSPDT(c.NSP) = 0.0f;
      sn.DLWDT(c.NSP) = c.meltBottom;
    }
    TOPSNO = c.TOPSNO;
    TQVSP.fill(0.0f);
    if (c.NSP > 1) TQVSP(1) = 0.5f * c.TOPSNO;
    sn.WLAG(2) = c.lagWater;
    sn.STORE = c.lagWater;
    const double before = waterBefore() + D(c.RAIN);
    step(c.RAIN, c.TRAIN);
    EXPECT_NEAR(waterAfter(), before, 1e-6);
    EXPECT_GE(SCOUT, 0.0f);
    depthsFollowTheRule();
    for (int I = 1; I <= sn.NSP; ++I) {
      EXPECT_GT(sn.DZSP(I), 0.0f);
      if (sn.ICESPT(I) == 1) {
        EXPECT_EQ(sn.TSPDT(I), 0.0f);
      }
      EXPECT_LE(sn.TSPDT(I), 0.0f);
    }
  }
}

TEST_F(MassBalance, RainRefreezesInColdSnowUntilItReachesZero) {
  pack(sn, DLW, 2, 0.025f, 100.0f, -10.0f);
  const float WEL = 0.0025f;
  const float FREEZE = 10.0f * WEL * 2100.0f / 335000.0f;  // 1.567e-4 m warms node 1 to 0 C
  step(0.5f * FREEZE, 0.0f);
  EXPECT_EQ(sn.ICESPT(1), 0);
  EXPECT_NEAR(sn.TSPDT(1), -5.0f, 1e-4f);
  EXPECT_NEAR(snowIce(sn, CN), 0.005 + 0.5 * D(FREEZE), 1e-8);
  EXPECT_EQ(SCOUT, 0.0f);
}

TEST_F(MassBalance, HeatOfWarmRainMeltsIce) {
  pack(sn, DLW, 2, 0.025f, 200.0f, 0.0f);
  sn.ICESPT(1) = sn.ICESPT(2) = 1;
  const float RAIN = 0.01f, TRAIN = 5.0f;
  step(RAIN, TRAIN);
  EXPECT_NEAR(snowIce(sn, CN), 0.01 - 4200.0 * 5.0 * D(RAIN) / 335000.0, 1e-7);
}

TEST_F(MassBalance, SingleNodeSublimatedAwayPassesItsWaterOn) {
  pack(sn, DLW, 1, 0.001f, 100.0f, 0.0f);  // 0.1 mm of ice
  sn.ICESPT(1) = 1;
  sn.DLWDT(1) = 0.00008f;
  DLW(1) = 0.00005f;
  sn.WLAG(3) = 0.002f;
  sn.STORE = 0.001f;
  lag.IFIRST = 1;
  lag.NLAG = 11;
  TOPSNO = -0.2f;  // 0.2 mm of vapour loss asked for
  EVAP1 = -0.0002f;
  step(0.001f, 2.0f);
  EXPECT_EQ(sn.NSP, 0);
  EXPECT_NEAR(TOPSNO, -0.1f, 1e-6f);   // cut to the ice there was
  EXPECT_NEAR(EVAP1, -0.0001f, 1e-9f);
  EXPECT_NEAR(SCOUT, 0.001f + 0.00005f + 0.002f + 0.001f, 1e-8f);
  EXPECT_EQ(sn.WLAG(3), 0.0f);
  EXPECT_EQ(sn.STORE, 0.0f);
}

TEST_F(MassBalance, TopNodeSublimatedAwayMergesIntoTheNodeBelow) {
  pack(sn, DLW, 3, 0.025f, 100.0f, -3.0f);
  sn.DZSP(1) = 0.002f;  // 0.2 mm of ice
  snowDepths(sn);
  TOPSNO = -0.5f;       // 0.5 mm lost
  const double ice = snowIce(sn, CN);
  step(0.0f, 0.0f);
  EXPECT_EQ(sn.NSP, 2);
  EXPECT_NEAR(snowIce(sn, CN), ice - 0.0005, 1e-8);
  EXPECT_NEAR(TOPSNO, -0.5f, 1e-7f);  // the pack had the snow: nothing is cut
  EXPECT_EQ(SCOUT, 0.0f);
  depthsFollowTheRule();
}

TEST_F(MassBalance, WholePackMeltsIntoOutflow) {
  pack(sn, DLW, 3, 0.025f, 100.0f, 0.0f);
  for (int I = 1; I <= 3; ++I) {
    sn.ICESPT(I) = 1;
    sn.DLWDT(I) = 0.003f;  // more than the 0.0025 m of ice of each node
  }
  sn.WLAG(1) = 0.0004f;
  step(0.001f, 1.0f);
  EXPECT_EQ(sn.NSP, 0);
  EXPECT_NEAR(SCOUT, 0.0075f + 0.001f + 0.0004f, 1e-8f);
}

TEST_F(MassBalance, ThickNodesSplitAndThinNodesMergeIntoTheThinnerNeighbour) {
  pack(sn, DLW, 4, 0.025f, 200.0f, -2.0f);
  sn.DZSP(2) = 0.06f;   // > 1.55 * THICK near the surface
  sn.DZSP(3) = 0.01f;   // < 0.55 * THICK; node 4 (0.025) is thinner than node 2 (0.03 halves)
  sn.TSPDT(3) = -6.0f;
  sn.DLWDT(2) = DLW(2) = 0.0f;
  snowDepths(sn);
  const double ice = snowIce(sn, CN);
  MS.CMET1 = MS.CMET3 = MS.CMET5 = 0.0f;  // no compaction: layering alone
  step(0.0f, 0.0f);
  ASSERT_EQ(sn.NSP, 4);
  const float expected[] = {0.025f, 0.03f, 0.03f, 0.035f};
  for (int I = 1; I <= 4; ++I) EXPECT_NEAR(sn.DZSP(I), expected[I - 1], 1e-6f) << I;
  EXPECT_NEAR(sn.TSPDT(4), (0.002f * -6.0f + 0.005f * -2.0f) / 0.007f, 1e-5f);
  EXPECT_NEAR(snowIce(sn, CN), ice, 1e-8);
  depthsFollowTheRule();
}

TEST_F(MassBalance, MergingAWetNodeIntoAColdOneSettlesItsPhase) {
  pack(sn, DLW, 3, 0.025f, 200.0f, -4.0f);
  sn.DZSP(3) = 0.01f;  // thin wet bottom node merges into node 2
  sn.ICESPT(3) = 1;
  sn.TSPDT(3) = 0.0f;
  sn.DLWDT(3) = DLW(3) = 0.00001f;
  snowDepths(sn);
  MS.CMET1 = MS.CMET3 = MS.CMET5 = 0.0f;
  const double water = snowWater(sn, DLW, CN);
  step(0.0f, 0.0f);
  ASSERT_EQ(sn.NSP, 2);
  EXPECT_EQ(sn.ICESPT(2), 0);  // the cold takes all the liquid
  EXPECT_EQ(sn.DLWDT(2), 0.0f);
  const float WE = 0.007f;
  EXPECT_NEAR(sn.TSPDT(2), 0.005f * -4.0f / WE + 0.00001f * 335000.0f / (2100.0f * WE), 1e-4f);
  EXPECT_NEAR(snowWater(sn, sn.DLWDT, CN) + D(SCOUT), water, 1e-8);
}

TEST_F(MassBalance, SplittingStopsAtTheNodeCapacity) {
  pack(sn, DLW, 3, 0.025f, 200.0f, -2.0f);
  sn.DZSP(1) = 0.08f;
  snowDepths(sn);
  MS.CMET1 = MS.CMET3 = MS.CMET5 = 0.0f;
  NSPMAX = 3;
  step(0.0f, 0.0f);
  EXPECT_EQ(sn.NSP, 3);
  EXPECT_NEAR(sn.DZSP(1), 0.08f, 1e-6f);

  NSPMAX = 4;
  step(0.0f, 0.0f);
  EXPECT_EQ(sn.NSP, 4);
  EXPECT_NEAR(sn.DZSP(1), 0.04f, 1e-6f);
}

}  // namespace
}  // namespace talm
