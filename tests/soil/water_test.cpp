// Water rows of the soil: Jacobian against finite differences of the residual, seepage at a
// saturated surface, lateral flow on a slope, isolated saturated zones and the one-row column.
#include <gtest/gtest.h>

#include <cmath>

#include "columns.h"
#include "properties/tdma.h"

namespace talm {
namespace {

using testcolumns::Column;

struct WaterJacobianCase {
  const char* name;
  float wdt;
  float matTop;    // end-of-step potential of node 1 in a hydrostatic profile (m)
  float matBegin;  // begin-of-step potential of every node (m)
  float sink;      // root extraction of node 3 (kg/m2/s)
  int firstRow;    // row of soil node 1
  float gradient;  // relative change of the end potential per node above the bottom (-)
  int IWRC = 1;    // retention model
};

class WaterJacobian : public ::testing::TestWithParam<WaterJacobianCase> {};

// The rows are the derivatives of the residual: at a hydrostatic end state, where the liquid
// fluxes vanish, and in unsaturated soil with water flowing (drying towards the surface, or
// draining), where the conductances change with the potential too.
TEST_P(WaterJacobian, MatchesFiniteDifferences) {
  const auto& c = GetParam();
  Column col(6);
  if (c.IWRC != 1) {
    SLPARM sl = c.IWRC == 2 ? testsoils::brooksCorey(6) : testsoils::vanGenuchten(6);
    for (int I = 1; I <= 6; ++I) {
      sl.SAND(I) = col.SL.SAND(I);
      sl.SILT(I) = col.SL.SILT(I);
      sl.CLAY(I) = col.SL.CLAY(I);
    }
    col.SL = sl;
  }
  col.setWeights(c.wdt);
  for (int I = 1; I <= 6; ++I) col.setNode(I, c.matBegin, 10.0f);
  col.hydrostatic(c.matTop);
  for (int I = 1; I <= 6; ++I) col.setEndPotential(I, col.S.MATDT(I) * (1.0f + c.gradient * static_cast<float>(6 - I)));
  col.FX.XTRACT(3) = c.sink;
  col.RAD.US(2) = -1.0e-8f;
  const int n0 = c.firstRow;
  col.water(n0);
  const Systems rows = col.SYS;
  for (int J = 1; J <= 5; ++J) {
    const float h = 1.0e-3f * std::fabs(col.S.MATDT(J));
    float d[3][2];  // residual of rows J-1, J, J+1 at MATDT(J) -/+ h
    for (int s = 0; s < 2; ++s) {
      Column pert = col;
      pert.setEndPotential(J, col.S.MATDT(J) + (s == 0 ? -h : h));
      pert.water(n0);
      for (int k = 0; k < 3; ++k) {
        const int node = J - 1 + k;
        d[k][s] = node >= 1 && node <= 5 ? pert.SYS.D2(n0 + node - 1) : 0.0f;
      }
    }
    const int R = n0 + J - 1;
    const float scale = std::fabs(rows.B2(R));
    EXPECT_NEAR((d[1][1] - d[1][0]) / (2.0f * h), rows.B2(R), 2.0e-3f * scale) << "B2, node " << J;
    if (J > 1) {
      EXPECT_NEAR((d[0][1] - d[0][0]) / (2.0f * h), rows.C2(R - 1), 2.0e-3f * scale)
          << "C2 of the row above, node " << J;
    }
    if (J < 5) {
      EXPECT_NEAR((d[2][1] - d[2][0]) / (2.0f * h), rows.A2(R + 1), 2.0e-3f * scale)
          << "A2 of the row below, node " << J;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Soil, WaterJacobian,
    ::testing::Values(WaterJacobianCase{"implicit", 1.0f, -1.0f, -0.8f, 0.0f, 1, 0.0f},
                      WaterJacobianCase{"weighted", 0.6f, -1.0f, -1.5f, 0.0f, 1, 0.0f},
                      WaterJacobianCase{"dryWithRoots", 1.0f, -5.0f, -4.0f, 2.0e-5f, 1, 0.0f},
                      WaterJacobianCase{"belowOtherLayers", 1.0f, -1.0f, -0.8f, 0.0f, 3, 0.0f},
                      WaterJacobianCase{"dryingToTheSurface", 0.6f, -3.0f, -3.0f, 0.0f, 1, 0.3f},
                      WaterJacobianCase{"draining", 1.0f, -3.0f, -2.0f, 0.0f, 1, -0.1f},
                      WaterJacobianCase{"dryingBrooksCorey", 0.6f, -3.0f, -3.0f, 0.0f, 1, 0.3f, 2},
                      WaterJacobianCase{"dryingVanGenuchten", 0.6f, -3.0f, -3.0f, 0.0f, 1, 0.3f, 3}),
    testcolumns::CaseName());

// Surface node at zero potential; what the atmosphere gave row 1 decides between seepage and an
// ordinary row.
struct SeepCase {
  const char* name;
  float d2start;  // residual of row 1 left by the surface exchange (m/s)
  bool seeps;
};

class Seepage : public ::testing::TestWithParam<SeepCase> {};

TEST_P(Seepage, SaturatedSurfaceGainingWaterSeeps) {
  const auto& c = GetParam();
  Column col(5);
  col.setNode(1, 0.0f, 10.0f);
  col.SYS.A2(1) = col.SYS.C2(1) = 5.0f;
  col.water(1, c.d2start);
  if (c.seeps) {
    EXPECT_GT(col.FX.SEEP, 0.0f);
    // Everything the node gains beyond the drainage to node 2 seeps out.
    EXPECT_NEAR(col.FX.SEEP, c.d2start - col.FX.QSL(1) - col.FX.QSV(1) / col.CN.RHOL,
                1.0e-6f * c.d2start);
    EXPECT_EQ(col.SYS.B2(1), 1.0f);
    EXPECT_EQ(col.SYS.D2(1), 0.0f);
    EXPECT_EQ(col.SYS.A2(1), 0.0f);
    EXPECT_EQ(col.SYS.C2(1), 0.0f);
  } else {
    EXPECT_EQ(col.FX.SEEP, 0.0f);
    EXPECT_LT(col.SYS.B2(1), 0.0f);
    EXPECT_LT(col.SYS.D2(1), 0.0f);
    EXPECT_GT(col.SYS.C2(1), 0.0f);
  }
  EXPECT_EQ(col.SYS.A2(1), 0.0f);  // the soil is the top of the column
}

INSTANTIATE_TEST_SUITE_P(Soil, Seepage,
                         ::testing::Values(SeepCase{"gaining", 1.0e-4f, true},
                                           SeepCase{"losing", -1.0e-4f, false}),
                         testcolumns::CaseName());

// Saturated five-node column draining by gravity; node 3 may get an external source or sink.
struct LateralCase {
  const char* name;
  float slope;    // rad
  float satklat;  // lateral conductivity (m/s)
  float source3;  // external source of node 3 (m/s)
  bool flows;     // node 3 has lateral outflow
  bool limited;   // the outflow is cut to what the node would otherwise store
};

class Lateral : public ::testing::TestWithParam<LateralCase> {};

TEST_P(Lateral, OutflowNeverExceedsWhatTheNodeWouldStore) {
  const auto& c = GetParam();
  Column col(5);
  for (int I = 1; I <= 5; ++I) {
    col.setNode(I, -0.1f, 10.0f);
    col.SL.SATKLAT(I) = c.satklat;
  }
  col.SITE.SLOPE = c.slope;
  col.RAD.US(3) = c.source3;
  col.water();
  for (int J = 1; J <= 4; ++J) {
    EXPECT_GE(col.FX.FLOLAT(J), 0.0f) << "node " << J;
    if (c.slope == 0.0f) {
      EXPECT_EQ(col.FX.FLOLAT(J), 0.0f) << "node " << J;
    }
  }
  const float out = col.FX.FLOLAT(3);
  const float left = col.SYS.D2(3);  // what node 3 still gains after its lateral outflow
  EXPECT_EQ(c.flows, out > 0.0f);
  if (c.flows && c.limited) {
    EXPECT_NEAR(left, 0.0f, 1.0e-5f * c.source3);
    EXPECT_LT(out, 0.2f * std::sin(c.slope) * c.satklat / 2.0f);
  }
  if (c.flows && !c.limited) {
    EXPECT_NEAR(out, 0.2f * std::sin(c.slope) * c.satklat / 2.0f, 1.0e-6f * out);
    EXPECT_GT(left, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Soil, Lateral,
    ::testing::Values(LateralCase{"flat", 0.0f, 1.0e-3f, 1.0e-6f, false, false},
                      LateralCase{"slopeLimited", 0.3f, 1.0e-3f, 1.0e-6f, true, true},
                      LateralCase{"slopeFree", 0.3f, 1.0e-6f, 1.0e-6f, true, false},
                      LateralCase{"slopeLosing", 0.3f, 1.0e-3f, -1.0e-6f, false, false}),
    testcolumns::CaseName());

// Nodes 5-7 of ten saturated between unsaturated soil; impermeable nodes 4 and 8 cut the zone off.
struct ZoneCase {
  const char* name;
  bool isolated;
};

class SaturatedZone : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(SaturatedZone, IsolatedZoneGetsStorageOnItsTopNodeOnly) {
  const auto& c = GetParam();
  Column col(10);
  for (int I = 5; I <= 7; ++I) col.setNode(I, -0.1f, 10.0f);
  if (c.isolated) col.SL.SATK(4) = col.SL.SATK(8) = 0.0f;
  col.water();
  float DLDM = 0.0f;  // capacity just below air entry
  MATVL3(5, 1.0001f * col.SL.SOILWRC(5, 1), col.S.VLCDT(5), DLDM, col.SL);
  ASSERT_GT(DLDM, 0.0f);
  const float extra = -0.1f / col.SC.W.DT * DLDM;
  for (int R = 5; R <= 7; ++R) {
    // A saturated node has no capacity of its own: its diagonal is the sum of its links.
    const float own = col.SYS.B2(R) + col.SYS.A2(R) + col.SYS.C2(R);
    const float expected = c.isolated && R == 5 ? extra : 0.0f;
    EXPECT_NEAR(own, expected, 1.0e-4f * std::fabs(extra)) << "row " << R;
  }
  // The system can be solved.
  Systems sys = col.SYS;
  TDMA(9, sys.A2, sys.B2, sys.C2, sys.D2, sys.DELTA);
  for (int R = 1; R <= 9; ++R) EXPECT_TRUE(std::isfinite(sys.DELTA(R))) << "row " << R;
}

INSTANTIATE_TEST_SUITE_P(Soil, SaturatedZone,
                         ::testing::Values(ZoneCase{"isolated", true},
                                           ZoneCase{"connected", false}),
                         testcolumns::CaseName());

TEST(Wbsoil, TwoNodesGiveOneRow) {
  Column col(2);
  col.setEndPotential(1, -1.0f);
  for (int R = 3; R <= 4; ++R) col.SYS.B2(R) = col.SYS.C2(R) = col.SYS.D2(R) = -7.0f;
  col.SYS.A2(3) = 0.25f;
  col.SYS.B2(3) = -1.0e-6f;  // the layer above started the row
  col.SYS.D2(3) = 2.0e-7f;
  int N = 3;
  WBSOIL(N, col.SC, col.S, col.RAD, col.SITE, col.SL, col.CN, col.FX, col.SYS, col.WB);
  EXPECT_EQ(N, 3);
  EXPECT_EQ(col.SYS.A2(3), 0.25f);  // not the top of the column: A2(N) stays
  EXPECT_EQ(col.SYS.B2(4), -7.0f);
  EXPECT_EQ(col.SYS.C2(4), -7.0f);
  EXPECT_EQ(col.SYS.D2(4), -7.0f);
  EXPECT_GT(col.SYS.A2(4), 0.0f);  // coupling below the last row
  EXPECT_LT(col.SYS.B2(3), -1.0e-6f);
  // Net gain of the row: what came from above, less the drainage and the storage change.
  const float storage = (col.S.VLCDT(1) - col.S.VLC(1)) * 0.05f / col.SC.W.DT;
  EXPECT_NEAR(col.SYS.D2(3),
              2.0e-7f - col.FX.QSL(1) - col.FX.QSV(1) / col.CN.RHOL - storage,
              1.0e-5f * std::fabs(storage));
}

}  // namespace
}  // namespace talm
