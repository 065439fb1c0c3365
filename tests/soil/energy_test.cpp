// Energy rows of the soil: balance of an isothermal column, Jacobian against finite differences
// of the residual (and, for nodes holding ice, of the balance with the ice its water rows give),
// upstream weighting of the heat carried by water, and the one-row column.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "columns.h"
#include "properties/frozen.h"
#include "textio/streams.h"

namespace talm {
namespace {

using testcolumns::Column;

TEST(Ebsoil, IsothermalColumnWithoutSourcesIsInBalance) {
  for (const float wdt : {1.0f, 0.6f}) {
    Column col(6);
    col.setWeights(wdt);
    for (int I = 1; I <= 6; ++I) col.setNode(I, -1.5f, 5.0f);
    const int last = col.energy(1);
    EXPECT_EQ(last, 5);
    for (int R = 1; R <= 5; ++R) EXPECT_NEAR(col.SYS.D1(R), 0.0f, 1.0e-6f) << "row " << R;
    EXPECT_NEAR(col.FX.GFLUX, 0.0f, 1.0e-6f);
    EXPECT_GT(col.FX.QSL(1), 0.0f);  // water moves, but carries no heat at one temperature
  }
}

struct JacobianCase {
  const char* name;
  float wdt;
  float mat;       // matric potential of every node (m); above -0.5 m the soil is saturated
  float vapcof;    // vapour coefficient; 0 removes the vapour flux (rows omit its T-derivative)
  float vlcShift;  // begin-of-step liquid content less than the end (m3/m3)
  int firstRow;    // row of soil node 1
};

class EnergyJacobian : public ::testing::TestWithParam<JacobianCase> {};

TEST_P(EnergyJacobian, MatchesFiniteDifferences) {
  const auto& c = GetParam();
  Column col(6);
  col.setWeights(c.wdt);
  for (int I = 1; I <= 6; ++I) {
    col.setNode(I, c.mat - 0.2f * static_cast<float>(I), 0.0f);
    col.SL.VAPCOF(I) = c.vapcof;
    col.S.VLC(I) -= c.vlcShift;
    col.S.TS(I) = 8.0f - static_cast<float>(I);
    col.S.TSDT(I) = 12.0f - 1.5f * static_cast<float>(I) + (I == 3 ? 2.0f : 0.0f);
  }
  col.RAD.SS(1) = 300.0f;
  const int n0 = c.firstRow;
  col.energy(n0);
  const Systems rows = col.SYS;
  const float h = 0.01f;
  for (int J = 1; J <= 5; ++J) {
    float d[3][2];  // residual of rows J-1, J, J+1 at TSDT(J) -/+ h
    for (int s = 0; s < 2; ++s) {
      Column pert = col;
      pert.S.TSDT(J) += s == 0 ? -h : h;
      pert.energy(n0);
      for (int k = 0; k < 3; ++k) {
        const int node = J - 1 + k;
        d[k][s] = node >= 1 && node <= 5 ? pert.SYS.D1(n0 + node - 1) : 0.0f;
      }
    }
    const int R = n0 + J - 1;
    const float scale = std::fabs(rows.B1(R));
    EXPECT_NEAR((d[1][1] - d[1][0]) / (2.0f * h), rows.B1(R), 1.0e-3f * scale) << "B1, node " << J;
    if (J > 1) {
      EXPECT_NEAR((d[0][1] - d[0][0]) / (2.0f * h), rows.C1(R - 1), 1.0e-3f * scale)
          << "C1 of the row above, node " << J;
    }
    if (J < 5) {
      EXPECT_NEAR((d[2][1] - d[2][0]) / (2.0f * h), rows.A1(R + 1), 1.0e-3f * scale)
          << "A1 of the row below, node " << J;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Soil, EnergyJacobian,
    ::testing::Values(JacobianCase{"saturatedDrainage", 1.0f, 0.8f, 0.66f, 0.0f, 1},
                      JacobianCase{"saturatedWeighted", 0.6f, 0.8f, 0.66f, 0.0f, 1},
                      JacobianCase{"unsaturated", 1.0f, -1.0f, 0.0f, 0.02f, 1},
                      JacobianCase{"unsaturatedWeighted", 0.6f, -1.0f, 0.0f, 0.0f, 1},
                      JacobianCase{"belowOtherLayers", 1.0f, -1.0f, 0.0f, 0.02f, 4}),
    testcolumns::CaseName());

// A column holding ice a hundredth of a degree below 0 C. The potential of each node follows
// its temperature (about 124 m/K), so the liquid between nodes, and the latent heat of the ice
// it forms or melts, moves with the temperatures of both nodes. The energy rows must predict
// this: perturbing one temperature, repartitioning every node (ice equilibrium, then the ice
// that closes its water balance) and taking the energy residual again gives each row's
// derivatives, off the diagonal too. Without the exchange of the node beside, the off-diagonal
// entries of such nodes are their heat conductance alone, thousands of times too small, and the
// iteration cycles between nodes near their freezing point.
struct FrozenColumn {
  Column col{6};
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io{keyboard, screen};
  FrozenFailure failure;

  // Hydrostatic: the ice-equilibrium potential rises by the node spacing downwards, so no liquid
  // moves and only the conductances, not the slope of the conductivity, enter the derivatives.
  FrozenColumn() {
    for (int I = 1; I <= 6; ++I) {
      const float psi = -1.5f + col.S.ZS(I);  // ice-equilibrium potential (m)
      const float t = psi * col.CN.G * TKELVIN / (col.CN.LF - psi * col.CN.G);
      col.setNode(I, -0.8f, t);
      col.SL.VAPCOF(I) = 0.0f;  // no vapour: the rows omit the temperature slope of its flux
      EXPECT_EQ(FROZEN(I, col.S.VLC, col.S.VIC, col.S.MAT, col.S.CONC, col.S.TS, col.S.SALT, col.S.ICES, col.SL, col.CN, failure),
                FrozenStatus::Converged);
    }
    col.S.TSDT = col.S.TS;
    col.S.VLCDT = col.S.VLC;
    col.S.VICDT = col.S.VIC;
    col.S.MATDT = col.S.MAT;
    col.S.ICESDT = col.S.ICES;
    settle(col);
  }
  // End-of-step ice equilibrium of every node at its temperature, then the ice of each row that
  // closes its water balance (a frozen row is linear in its ice content).
  void settle(Column& c) {
    for (int I = 1; I <= 6; ++I)
      EXPECT_EQ(FROZEN(I, c.S.VLCDT, c.S.VICDT, c.S.MATDT, c.S.CONCDT, c.S.TSDT, c.S.SALTDT, c.S.ICESDT, c.SL, c.CN, failure),
                FrozenStatus::Converged);
    for (int pass = 0; pass < 3; ++pass) {
      c.water(1);
      for (int I = 1; I <= 5; ++I) c.S.VICDT(I) -= c.SYS.D2(I) / c.SYS.B2(I);
    }
  }
};

TEST(Ebsoil, FrozenRowsMatchTheBalanceOfTheIceTheyForm) {
  FrozenColumn f;
  for (int I = 1; I <= 6; ++I) ASSERT_EQ(f.col.S.ICESDT(I), 1) << "node " << I;
  f.col.energy(1);
  const Systems rows = f.col.SYS;
  const float h = 2.0e-4f;
  for (int J = 1; J <= 5; ++J) {
    float d[3][2];  // residual of rows J-1, J, J+1 at TSDT(J) -/+ h
    for (int s = 0; s < 2; ++s) {
      Column pert = f.col;
      pert.S.TSDT(J) += s == 0 ? -h : h;
      f.settle(pert);
      pert.energy(1);
      for (int k = 0; k < 3; ++k) {
        const int node = J - 1 + k;
        d[k][s] = node >= 1 && node <= 5 ? pert.SYS.D1(node) : 0.0f;
      }
    }
    const float scale = std::fabs(rows.B1(J));
    EXPECT_NEAR((d[1][1] - d[1][0]) / (2.0f * h), rows.B1(J), 0.01f * scale) << "B1, node " << J;
    if (J > 1) {
      EXPECT_NEAR((d[0][1] - d[0][0]) / (2.0f * h), rows.C1(J - 1), 0.01f * scale) << "C1 above, node " << J;
    }
    if (J < 5) {
      EXPECT_NEAR((d[2][1] - d[2][0]) / (2.0f * h), rows.A1(J + 1), 0.01f * scale) << "A1 below, node " << J;
    }
  }
}

// Heat carried by water across interface 2 (between a 10 C upper and a 0 C lower half of a
// saturated column) enters the balance of the node the water flows into, and only that node's.
struct UpstreamCase {
  const char* name;
  float mat3;        // potential of nodes 3, 4 (m); 0.5 pushes water up across interface 2
  int receiver;      // node whose residual carries the heat of the flux
};

class Upstream : public ::testing::TestWithParam<UpstreamCase> {};

TEST_P(Upstream, HeatOfTheFluxGoesToTheReceivingNode) {
  const auto& c = GetParam();
  Column col(4);
  for (int I = 1; I <= 4; ++I) col.setNode(I, I <= 2 ? -0.1f : c.mat3, I <= 2 ? 10.0f : 0.0f);
  Column still = col;  // same column, impermeable
  for (int I = 1; I <= 4; ++I) still.SL.SATK(I) = 0.0f;
  col.energy();
  still.energy();
  const float Q = col.FX.QSL(2);
  EXPECT_EQ(c.receiver == 3, Q > 0.0f);
  EXPECT_EQ(col.FX.QSV(2), 0.0f);
  const float HDT = col.CN.RHOL * col.CN.CL * Q * 10.0f;  // H(2) dT(2)
  const int other = c.receiver == 3 ? 2 : 3;
  EXPECT_NEAR(col.SYS.D1(c.receiver) - still.SYS.D1(c.receiver), HDT, 1.0e-4f * std::fabs(HDT));
  EXPECT_NEAR(col.SYS.D1(other) - still.SYS.D1(other), 0.0f, 1.0e-4f * std::fabs(HDT));
}

INSTANTIATE_TEST_SUITE_P(Soil, Upstream,
                         ::testing::Values(UpstreamCase{"downward", -0.1f, 3},
                                           UpstreamCase{"upward", 0.5f, 2}),
                         testcolumns::CaseName());

TEST(Ebsoil, TwoNodesGiveOneRow) {
  Column col(2);
  col.S.TSDT(1) = 15.0f;
  col.RAD.SS(1) = 120.0f;
  for (int R = 3; R <= 4; ++R) col.SYS.B1(R) = col.SYS.C1(R) = col.SYS.D1(R) = -7.0f;
  col.SYS.A1(3) = 0.0f;
  col.SYS.B1(3) = -4.0f;  // the layer above started the row
  col.SYS.D1(3) = 50.0f;
  int N = 3;
  EBSOIL(N, col.SC, col.S, col.RAD, col.SL, col.CN, col.TK, col.FX, col.SYS, col.EB);
  EXPECT_EQ(N, 3);
  EXPECT_EQ(col.SYS.B1(4), -7.0f);
  EXPECT_EQ(col.SYS.C1(4), -7.0f);
  EXPECT_EQ(col.SYS.D1(4), -7.0f);
  EXPECT_GT(col.SYS.A1(4), 0.0f);  // coupling below the last row
  EXPECT_LT(col.SYS.B1(3), -4.0f);
  // The surface heat flux closes the balance of the row.
  EXPECT_NEAR(col.SYS.D1(3), 50.0f + 120.0f - col.FX.GFLUX, 1.0e-3f);
  EXPECT_GT(col.FX.GFLUX, 0.0f);
}

// The begin-of-step properties of the first iteration are kept for the later ones.
TEST(Ebsoil, LaterIterationsKeepBeginOfStepValues) {
  Column col(5);
  col.setWeights(0.6f);
  for (int I = 1; I <= 5; ++I) col.S.TS(I) = 3.0f * static_cast<float>(I);
  col.energy();
  const Systems first = col.SYS;
  col.SC.ITER = 2;
  for (int I = 1; I <= 5; ++I) col.S.MAT(I) = col.S.MAT(I) - 3.0f;  // ignored after iteration 1
  col.energy();
  for (int R = 1; R <= 4; ++R) EXPECT_EQ(col.SYS.D1(R), first.D1(R)) << "row " << R;
  col.SC.ITER = 1;
  col.energy();
  EXPECT_NE(col.SYS.D1(2), first.D1(2));
}

// Fully implicit: the begin-of-step fluxes and properties do not enter the rows; only the
// begin-of-step temperatures and ice contents do, through the storage.
TEST(Ebsoil, ImplicitRowsIgnoreBeginOfStepProperties) {
  Column col(5);
  for (int I = 1; I <= 5; ++I) col.S.TSDT(I) = 2.0f * static_cast<float>(I);
  col.energy();
  const Systems implicit = col.SYS;
  for (int I = 1; I <= 5; ++I) {
    col.S.MAT(I) = -0.2f;
    col.S.VLC(I) = 0.5f;
  }
  col.energy();
  for (int R = 1; R <= 4; ++R) {
    EXPECT_EQ(col.SYS.B1(R), implicit.B1(R)) << "row " << R;
    EXPECT_EQ(col.SYS.D1(R), implicit.D1(R)) << "row " << R;
  }
  col.setWeights(0.6f);
  col.energy();
  EXPECT_NE(col.SYS.D1(2), implicit.D1(2));
}

}  // namespace
}  // namespace talm
