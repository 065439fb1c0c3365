// Compaction rates of the snowpack, liquid holding capacity, percolation and the lagged outflow
// of the pack.
#include <gtest/gtest.h>

#include <cmath>

#include "precipitation/columns.h"
#include "snow/meta.h"
#include "snow/snomlt.h"

namespace talm {
namespace {

using testcolumns::D;
using testcolumns::pack;
using testcolumns::snowWater;

struct CompactionCase {
  const char* name;
  float RHO, T, DLWDT;
  float rate;  // settling rate of a surface node, per hour
};

TEST(SnowCompaction, SettlingRatesOfASurfaceNode) {
  const CompactionCase cases[] = {
      {"dry at 0 C", 100.0f, 0.0f, 0.0f, 0.01f},
      {"dry at -10 C", 100.0f, -10.0f, 0.0f, 0.01f * std::exp(-0.4f)},
      {"wet", 100.0f, 0.0f, 0.001f, 0.02f},
      {"above SNOMAX", 200.0f, 0.0f, 0.0f, 0.01f * std::exp(-46.0f * 50.0f / 1000.0f)},
  };
  for (const auto& c : cases) {
    Snow sn;
    Array1<float, MXSNOW + 1> DLW{};
    pack(sn, DLW, 1, 0.02f, c.RHO, c.T);
    sn.DLWDT(1) = c.DLWDT;
    META(sn, 3600.0f, METASP{}, CONSTN{});
    EXPECT_NEAR(sn.RHOSP(1), c.RHO * (1.0f + c.rate), 1e-3f) << c.name;
    EXPECT_NEAR(sn.RHOSP(1) * sn.DZSP(1), c.RHO * 0.02f, 1e-5f) << c.name;  // mass kept
  }
}

TEST(SnowCompaction, OverburdenCompactsDeeperNodes) {
  Snow sn;
  Array1<float, MXSNOW + 1> DLW{};
  pack(sn, DLW, 3, 0.02f, 100.0f, -5.0f);
  sn.RHOSP(2) = 950.0f;  // an ice lens: skipped and adds no weight
  sn.DLWDT(1) = 0.0005f;
  META(sn, 7200.0f, METASP{}, CONSTN{});
  EXPECT_EQ(sn.RHOSP(2), 950.0f);
  const float WEIGHT = (0.002f + 0.0005f) * 100.0f;  // cm of water above node 3
  const float T1 = 0.01f * std::exp(0.04f * -5.0f);
  const float T2 = WEIGHT * 0.01f * std::exp(-21.0f * 0.1f) * std::exp(0.08f * -5.0f);
  EXPECT_NEAR(sn.RHOSP(3), 100.0f * (1.0f + (T1 + T2) * 2.0f), 1e-3f);
}

TEST(SnowCompaction, SwitchedOffByItsCoefficients) {
  Snow sn;
  Array1<float, MXSNOW + 1> DLW{};
  pack(sn, DLW, 2, 0.02f, 100.0f, 0.0f);
  METASP MS;
  MS.CMET1 = 0.0f;
  MS.CMET5 = 0.0f;
  META(sn, 3600.0f, MS, CONSTN{});
  EXPECT_EQ(sn.RHOSP(1), 100.0f);
}

TEST(SnowHolding, CapacityFallsWithDensity) {
  const float cases[][2] = {{0.0f, 0.1f}, {100.0f, 0.065f}, {200.0f, 0.03f}, {400.0f, 0.03f}};
  for (const auto& c : cases) {
    Snow sn;
    Array1<float, MXSNOW + 1> DLW{};
    pack(sn, DLW, 1, 0.1f, c[0] > 0.0f ? c[0] : 1.0f, 0.0f);
    const float ice = sn.RHOSP(1) * 0.1f / 1000.0f;
    const float frac = c[0] > 0.0f ? c[1] : 0.1f - 0.07f / 200.0f;
    EXPECT_NEAR(snowHoldingCapacity(sn, 1, SPWATR{}, CONSTN{}), frac * ice, 1e-8f) << c[0];
  }
}

struct Percolation : ::testing::Test {
  Snow sn;
  Array1<float, MXSNOW + 1> DLW{};
  SnomltSaved saved;
  SPWATR SW;
  CONSTN CN;
  float SCOUT = 0.0f;
  void wetPack(int NSP, float liquid1) {
    pack(sn, DLW, NSP, 0.025f, 200.0f, 0.0f);
    for (int I = 1; I <= NSP; ++I) {
      sn.ICESPT(I) = 1;
      sn.DLWDT(I) = snowHoldingCapacity(sn, I, SW, CN);
    }
    sn.DLWDT(1) += liquid1;
  }
};

TEST_F(Percolation, SingleNodePassesItsExcessAndTheLagStoreStraightOut) {
  wetPack(1, 0.002f);
  sn.WLAG(4) = 0.001f;
  sn.STORE = 0.0005f;
  SNOMLT(sn, saved, SCOUT, 3600.0f, SW, CN);
  EXPECT_EQ(saved.NLAG, 11);
  EXPECT_NEAR(SCOUT, 0.0035f, 1e-8f);
  EXPECT_EQ(sn.WLAG(4), 0.0f);
  EXPECT_EQ(sn.STORE, 0.0f);
}

TEST_F(Percolation, SmallOutflowGoesToSlotOneAndThroughTheStore) {
  wetPack(3, 2.0e-6f);  // EXCSHR = 2e-6 m/h < 1e-5
  sn.STORE = 0.001f;
  SNOMLT(sn, saved, SCOUT, 3600.0f, SW, CN);
  const float WE = 0.015f, TDEPTH = 0.075f, DENSE = WE / TDEPTH;
  const float W1 = 2.0e-6f;
  const float R = 1.0f / (5.0f * std::exp(-450.0f * W1 * DENSE / TDEPTH) + 1.0f);
  EXPECT_NEAR(SCOUT, (0.001f + W1) * R, 1e-9f);
  EXPECT_NEAR(sn.STORE, 0.001f + W1 - (0.001f + W1) * R, 1e-9f);
  EXPECT_EQ(sn.WLAG(1), 0.0f);
}

TEST_F(Percolation, OutflowIsDelayedAndConserved) {
  wetPack(8, 0.004f);  // 4 mm of excess at the top of a 0.2 m pack
  const float input = 0.004f;
  const double held = snowWater(sn, sn.DLWDT, CN) - D(input);
  float total = 0.0f;
  for (int hour = 1; hour <= 48; ++hour) {
    SNOMLT(sn, saved, SCOUT, 3600.0f, SW, CN);
    if (hour == 1) {
      EXPECT_LT(SCOUT, 0.5f * input);
    }
    total += SCOUT;
    // Water in the pack, the lag slots and the store, plus what has left, stays the input.
    EXPECT_NEAR(snowWater(sn, sn.DLWDT, CN) + D(total), held + D(input), 1e-7);
  }
  EXPECT_GT(total, 0.95f * input);
}

TEST_F(Percolation, ColdNodesRefreezeWhatPercolates) {
  pack(sn, DLW, 2, 0.025f, 200.0f, -1.0f);
  sn.ICESPT(1) = 1;
  sn.TSPDT(1) = 0.0f;
  sn.DLWDT(1) = snowHoldingCapacity(sn, 1, SW, CN) + 1.0e-5f;
  SNOMLT(sn, saved, SCOUT, 3600.0f, SW, CN);
  EXPECT_EQ(SCOUT, 0.0f);
  EXPECT_EQ(sn.ICESPT(2), 0);
  EXPECT_NEAR(sn.TSPDT(2), -1.0f + 1.0e-5f * 335000.0f / (2100.0f * 0.005f), 1e-4f);
}

TEST_F(Percolation, NoPackEmptiesTheLagStore) {
  sn.NSP = 0;
  sn.WLAG(1) = 0.001f;
  sn.WLAG(11) = 0.002f;
  sn.STORE = 0.003f;
  SCOUT = 0.0005f;
  SNOMLT(sn, saved, SCOUT, 3600.0f, SW, CN);
  EXPECT_NEAR(SCOUT, 0.0065f, 1e-8f);
  EXPECT_EQ(sn.WLAG(11), 0.0f);
  EXPECT_EQ(sn.STORE, 0.0f);
}

// Packs no input reader lets through (they are refused with a message) must still not make the
// percolation write outside its lag slots or convert an out-of-range float to an integer: a
// layer of negative thickness (a negative lag) and a layer holding 1e30 m of liquid water.
TEST_F(Percolation, ExtremePacksStayInsideTheLagSlots) {
  for (const bool negativeDepth : {true, false}) {
    wetPack(3, negativeDepth ? 0.004f : 1.0e30f);
    if (negativeDepth)
      for (int I = 1; I <= 3; ++I) sn.DZSP(I) = -1.0f;
    SNOMLT(sn, saved, SCOUT, 3600.0f, SW, CN);
    EXPECT_FALSE(std::isnan(SCOUT)) << (negativeDepth ? "negative depth" : "huge liquid");
    for (int J = 1; J <= saved.NLAG; ++J) EXPECT_FALSE(std::isnan(sn.WLAG(J))) << J;
  }
}

}  // namespace
}  // namespace talm
