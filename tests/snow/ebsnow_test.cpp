// Energy rows of the snowpack: an isothermal pack is in balance, the Jacobian matches finite
// differences of the residual, the node under the pack receives what the pack conducts, the
// rows balance the radiation absorbed, and worked storage and melt numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ebsnow_pack.h"

namespace talm {
namespace {

using testsnow::Pack;

// Vapour density saturated over ice at T (C), as the pack itself sees it.
float iceSaturation(float T) {
  Pack p(1);
  p.SNOW.TSP(1) = T;
  Array1<float, MXSNOW + 1> Q{}, CONV{}, SLOPE{};
  QvsnowSaved QV;
  QVSNOW(1, Q, CONV, SLOPE, p.SNOW.TSP, p.SNOW.ZSP, 0.0f, p.SP, p.CN, QV);
  return QV.VAPICE(1);
}

TEST(Ebsnow, IsothermalPackWithoutSourcesIsInBalance) {
  for (const int nsp : {1, 5, MXSNOW}) {
    for (const int nr : {0, 1}) {
      for (const float wdt : {1.0f, 0.6f}) {
        Pack p(nsp);
        p.setWeights(wdt);
        p.NR = nr;
        p.firstRow = 2;
        for (int I = 1; I <= nsp + 1; ++I) p.SNOW.TSP(I) = p.SNOW.TSPDT(I) = -4.0f;
        for (int I = 1; I <= nsp; ++I) p.RAD.SSP(I) = 0.0f;
        p.VAPSP = p.VAPSPT = iceSaturation(-4.0f);
        EXPECT_EQ(p.energy(), 2 + nsp);
        for (int I = 1; I <= nsp; ++I) EXPECT_NEAR(p.FX.QVSP(I), 0.0f, 1.0e-15f) << "node " << I;
        for (int R = 2; R <= 2 + nsp; ++R)
          EXPECT_NEAR(p.SYS.D1(R), 0.0f, 1.0e-5f) << nsp << " nodes, nr " << nr << ", row " << R;
      }
    }
  }
}

struct JacobianCase {
  const char* name;
  int nsp;
  int nr;
  float wdt;
  int firstRow;
  int wetEvery;  // nodes J with J % wetEvery == wetFrom hold liquid water (0: none)
  int wetFrom;
};

class SnowJacobian : public ::testing::TestWithParam<JacobianCase> {};

constexpr float SENTINEL = 777.0f;

// Residuals of the snow rows and the row under the pack, D1(firstRow .. firstRow+NSP), with
// the unknown of node J (its temperature, or its liquid water when wet; J = NSP+1 is the node
// under the pack) moved by dx. The state of p is that of its last energy() call.
std::vector<float> residuals(const Pack& p, const Systems& start, int J, float dx) {
  Pack q = p;
  q.SYS = start;
  q.SC.ITER = 2;
  const int NSP = p.SNOW.NSP;
  if (J <= NSP && p.SNOW.ICESPT(J) == 1) {
    q.SNOW.DLWDT(J) += dx;
  } else if (J <= NSP) {
    q.SNOW.TSPDT(J) += dx;
  } else {
    q.setBelow(p.SNOW.TSPDT(J) + dx, p.SNOW.TSP(J));
  }
  q.energy();
  std::vector<float> d;
  for (int R = p.firstRow; R <= p.firstRow + NSP; ++R) d.push_back(q.SYS.D1(R));
  return d;
}

// Jacobian entry of row R (0-based from firstRow) with respect to the unknown of node J.
float entry(const Systems& S, int firstRow, int R, int J) {
  const int row = firstRow + R;
  const int col = J - 1;
  if (col == R) return S.B1(row);
  if (col == R - 1) return S.A1(row);
  if (col == R + 1) return S.C1(row);
  return 0.0f;
}

TEST_P(SnowJacobian, MatchesFiniteDifferences) {
  const auto& c = GetParam();
  Pack base(c.nsp);
  base.setWeights(c.wdt);
  base.firstRow = c.firstRow;
  if (c.nr > 0) base.overResidue(0.0036f, 0.0034f);
  if (c.wetEvery > 0) {
    for (int J = 1; J <= c.nsp; ++J)
      if (J % c.wetEvery == c.wetFrom) base.setWet(J, 0.0015f, 0.002f);
  }
  // Surface exchange already in the top row, and rows outside the pack's range marked.
  Systems start;
  for (int R = 1; R <= MXSYS; ++R) {
    start.A1(R) = start.B1(R) = start.C1(R) = start.D1(R) = SENTINEL;
  }
  for (int R = c.firstRow; R <= c.firstRow + c.nsp; ++R) {
    start.A1(R) = start.B1(R) = start.C1(R) = start.D1(R) = 0.0f;
  }
  start.B1(c.firstRow) = -3.0f;
  start.D1(c.firstRow) = 20.0f;

  // Vapour diffusion off: the rows are exact derivatives. Vapour on: the rows treat the
  // diffusivity and the ice-to-water saturation ratio as constant, so the vapour share of each
  // entry (the difference the vapour makes to the rows) may be off by a fraction of itself.
  Pack dry = base;
  dry.SP.VDIFSP = 0.0f;
  dry.SYS = start;
  dry.energy();
  for (const bool vapour : {false, true}) {
    Pack p = vapour ? base : dry;
    p.SYS = start;
    const int N = p.energy();
    EXPECT_EQ(N, c.firstRow + c.nsp);
    const int rows = c.nsp + 1;
    for (int J = 1; J <= rows; ++J) {
      const bool wet = J <= c.nsp && p.SNOW.ICESPT(J) == 1;
      const float h = wet ? 1.0e-4f : 0.02f;
      const auto up = residuals(p, start, J, h);
      const auto down = residuals(p, start, J, -h);
      for (int R = 0; R < rows; ++R) {
        const float fd = (up[static_cast<std::size_t>(R)] - down[static_cast<std::size_t>(R)]) /
                         (2.0f * h);
        // The surface exchange put into the top row beforehand is not the pack's.
        const float jac = entry(p.SYS, c.firstRow, R, J) - (R == 0 && J == 1 ? start.B1(c.firstRow) : 0.0f);
        const float scale = std::max(std::fabs(p.SYS.B1(c.firstRow + R)), 1.0f);
        float tol = 2.0e-3f * scale;
        // Under the pack the vapour density follows its temperature at a fixed humidity, which
        // the rows take exactly (up to the fitted slope of the saturated density).
        const float share = J == rows ? 0.05f : 0.35f;
        if (vapour) {
          tol += share * std::fabs(entry(p.SYS, c.firstRow, R, J) - entry(dry.SYS, c.firstRow, R, J));
        }
        EXPECT_NEAR(fd, jac, tol) << (vapour ? "vapour, " : "") << "row " << R + 1
                                  << " with respect to node " << J;
      }
    }
    // Nothing outside the pack's rows was written, but the link of the row above to a wet top.
    for (int R = 1; R <= MXSYS; ++R) {
      if (R >= c.firstRow && R <= N) continue;
      EXPECT_EQ(p.SYS.A1(R), SENTINEL) << "A1 " << R;
      EXPECT_EQ(p.SYS.B1(R), SENTINEL) << "B1 " << R;
      EXPECT_EQ(p.SYS.D1(R), SENTINEL) << "D1 " << R;
      const bool cleared = R == c.firstRow - 1 && p.SNOW.ICESPT(1) == 1;
      EXPECT_EQ(p.SYS.C1(R), cleared ? 0.0f : SENTINEL) << "C1 " << R;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Snow, SnowJacobian,
    ::testing::Values(JacobianCase{"oneNodeOnSoil", 1, 0, 1.0f, 1, 0, 0},
                      JacobianCase{"oneNodeOnResidueUnderCanopy", 1, 1, 0.6f, 4, 0, 0},
                      JacobianCase{"oneWetNodeOnSoilUnderCanopy", 1, 0, 0.6f, 3, 1, 0},
                      JacobianCase{"threeNodesWetMiddleOnSoil", 3, 0, 0.6f, 1, 3, 2},
                      JacobianCase{"threeNodesWetEndsOnResidue", 3, 1, 1.0f, 2, 2, 1},
                      JacobianCase{"fullPackOnSoil", MXSNOW, 0, 0.6f, MXCAN + 1, 7, 3},
                      JacobianCase{"fullPackOnResidue", MXSNOW, 1, 1.0f, MXCAN + 1, 5, 0}),
    testsnow::CaseName());

// A pack at one temperature over a warmer node: the node below loses by conduction exactly what
// the lowest snow node gains, k (T_snow - T_below) / (distance to the bottom of the pack).
TEST(Ebsnow, NodeUnderThePackReceivesThePacksConduction) {
  struct Case {
    int nsp;
    float rho, dz, tsnow, tbelow, wdt;
    float heat;  // conducted into the node below (W/m2)
  };
  const Case cases[] = {{1, 400.0f, 0.1f, -6.0f, -1.0f, 1.0f, -21.13f},
                        {3, 250.0f, 0.04f, -3.0f, 0.0f, 0.5f, -26.68125f}};
  for (const auto& c : cases) {
    for (const int nr : {0, 1}) {
      Pack p(c.nsp, c.dz);
      p.SP.VDIFSP = 0.0f;
      p.setWeights(c.wdt);
      if (nr > 0) p.overResidue(0.003f, 0.003f);
      for (int I = 1; I <= c.nsp; ++I) {
        p.SNOW.RHOSP(I) = c.rho;
        p.SNOW.TSP(I) = p.SNOW.TSPDT(I) = c.tsnow;
        p.RAD.SSP(I) = 0.0f;
      }
      p.setBelow(c.tbelow, c.tbelow);
      const int N = p.energy();
      EXPECT_NEAR(p.SYS.D1(N), c.heat, 1.0e-4f * std::fabs(c.heat)) << c.nsp << " nr " << nr;
      EXPECT_NEAR(p.SYS.D1(N - 1), -c.heat, 1.0e-4f * std::fabs(c.heat));
      for (int R = 1; R < N - 1; ++R) EXPECT_NEAR(p.SYS.D1(R), 0.0f, 1.0e-5f);
    }
  }
}

// Without storage the rows add up to the radiation absorbed less the latent heat that leaves
// with the vapour at the bottom: sublimated in the pack (LS) and, on soil, condensed there (LV).
TEST(Ebsnow, RowsBalanceTheAbsorbedRadiation) {
  for (const int nsp : {1, 4, MXSNOW}) {
    for (const int nr : {0, 1}) {
      for (const float wdt : {1.0f, 0.6f}) {
        Pack p(nsp);
        p.setWeights(wdt);
        if (nr > 0) p.overResidue(0.0030f, 0.0031f);
        p.setBelow(-0.5f, -0.2f);
        p.SNOW.TSP = p.SNOW.TSPDT;
        if (nsp > 2) p.setWet(2, 0.001f, 0.001f);
        p.SNOW.TSP(2) = p.SNOW.TSPDT(2);
        float source = 0.0f;
        for (int I = 1; I <= nsp; ++I) source += p.RAD.SSP(I);
        const int N = p.energy();
        float sum = 0.0f;
        for (int R = 1; R <= N; ++R) sum += p.SYS.D1(R);
        const float QV = p.FX.QVSP(nsp);
        EXPECT_GT(std::fabs(QV), 1.0e-8f);
        const float latent = (nr == 0 ? p.CN.LS - p.CN.LV : p.CN.LS) * QV;
        EXPECT_NEAR(sum, source - latent, 1.0e-4f * source) << nsp << " nodes, nr " << nr;
      }
    }
  }
}

// Worked storage and melt: one node 0.05 m thick of density 300 warming from -1 C to 0 C
// (fully implicit, CSP at 0 C = 632489.4 J/m3/K) stores 8.7846 W/m2; a wet node whose liquid
// grows by 3.6 mm in an hour takes 335 W/m2 of latent heat and has the melt derivative
// -RHOL LF / DT, with no link to its neighbours' rows.
TEST(Ebsnow, WorkedStorageAndMelt) {
  Pack cold(1, 0.05f);
  cold.SNOW.RHOSP(1) = 300.0f;
  cold.SNOW.TSP(1) = -1.0f;
  cold.SNOW.TSPDT(1) = 0.0f;
  cold.setBelow(0.0f, -1.0f);
  cold.RAD.SSP(1) = 0.0f;
  cold.VAPSP = iceSaturation(-1.0f);
  cold.VAPSPT = iceSaturation(0.0f);
  cold.energy();
  EXPECT_NEAR(cold.SYS.D1(1), -8.7846f, 1.0e-3f);

  Pack wet(1, 0.05f);
  wet.firstRow = 2;
  wet.setWet(1, 0.001f, 0.0046f);
  wet.SNOW.TSP(1) = 0.0f;
  wet.setBelow(0.0f, 0.0f);
  wet.RAD.SSP(1) = 0.0f;
  wet.VAPSP = wet.VAPSPT = iceSaturation(0.0f);
  wet.SYS.C1(1) = SENTINEL;
  wet.energy();
  EXPECT_NEAR(wet.SYS.D1(2), -335.0f, 1.0e-3f);
  EXPECT_NEAR(wet.SYS.B1(2), -1000.0f * 335000.0f / 3600.0f, 1.0e-2f);
  EXPECT_EQ(wet.SYS.C1(1), 0.0f);
  EXPECT_EQ(wet.SYS.A1(3), 0.0f);
}

// Begin-of-sub-step properties and fluxes are kept from the first iteration: a later iteration
// of the same state gives the same rows, and keeps the conductances and begin vapour fluxes
// even when the density or begin temperature it is handed changes.
TEST(Ebsnow, LaterIterationsReuseTheBeginOfSubStep) {
  Pack p(6);
  p.setWeights(0.6f);
  p.energy();
  const Systems first = p.SYS;
  const Fluxes flux = p.FX;
  Pack later = p;
  later.SYS = Systems{};
  later.SC.ITER = 2;
  later.SNOW.RHOSP(3) = 400.0f;  // would change the conductances
  later.SNOW.TSP(2) += 1.0f;     // would change the begin-of-sub-step vapour fluxes
  later.energy();
  Pack again = p;
  again.SYS = Systems{};
  again.SC.ITER = 2;
  again.energy();
  for (int R = 1; R <= 7; ++R) {
    EXPECT_NEAR(again.SYS.D1(R), first.D1(R), 1.0e-5f) << R;
    EXPECT_NEAR(again.SYS.B1(R), first.B1(R), 1.0e-5f) << R;
  }
  for (int I = 1; I <= 6; ++I) EXPECT_EQ(again.FX.QVSP(I), flux.QVSP(I));
  // The conductances are not recomputed on a later iteration.
  for (int I = 1; I <= 6; ++I) {
    EXPECT_EQ(later.SV.CON(I), p.SV.CON(I));
    EXPECT_EQ(later.FX.QVSP(I), flux.QVSP(I));
  }
}

}  // namespace
}  // namespace talm
