// Water-system entries of the node under the pack: the vapour leaving the lowest snow node as
// the residual, its derivative with respect to the unknown of the node below matching finite
// differences, and a frozen soil surface without derivative.
#include <gtest/gtest.h>

#include <cmath>

#include "ebsnow_pack.h"

namespace talm {
namespace {

using testsnow::Pack;

// Vapour density (kg/m3) at the soil surface in equilibrium with matric potential mat (m) at
// temperature t (C).
float soilVapour(const Pack& p, float mat, float t) {
  const float TMP = t + TKELVIN;
  return p.satv(t) * std::exp(WMOLAR * p.CN.G / (p.CN.UGAS * TMP) * mat);
}

struct BoundaryCase {
  const char* name;
  int nsp;
  int nr;
  float wdt;
  int firstRow;
};

class SnowBoundary : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(SnowBoundary, DerivativeMatchesFiniteDifferences) {
  const auto& c = GetParam();
  const float mat = -3.0f;   // soil surface potential (m)
  const float tsoil = -0.5f;
  Pack p(c.nsp);
  p.setWeights(c.wdt);
  p.firstRow = c.firstRow;
  p.setBelow(tsoil, tsoil);
  if (c.nr > 0) p.overResidue(0.0030f, 0.0031f);
  // The unknown of the row below, and the vapour density at the top of that node it gives.
  const float x = c.nr > 0 ? p.VAPSPT : mat;
  const auto vapour = [&](float u) { return c.nr > 0 ? u : soilVapour(p, u, tsoil); };
  p.VAPSPT = vapour(x);
  for (int R = 1; R <= MXSYS; ++R) p.SYS.A2(R) = p.SYS.B2(R) = p.SYS.C2(R) = p.SYS.D2(R) = 9.0f;
  const int N = p.water();
  EXPECT_EQ(N, c.firstRow + c.nsp);
  // Steps large enough for the change of a vapour density near 3e-3 kg/m3 to show in floats.
  const float h = c.nr > 0 ? 1.0e-5f : 5.0f;
  float d[2];
  for (int s = 0; s < 2; ++s) {
    Pack q = p;
    q.SC.ITER = 2;
    q.VAPSPT = vapour(x + (s == 0 ? -h : h));
    q.water();
    d[s] = q.SYS.D2(N);
  }
  const float fd = (d[1] - d[0]) / (2.0f * h);
  EXPECT_NEAR(p.SYS.B2(N), fd, 1.0e-3f * std::fabs(fd));
  EXPECT_LT(p.SYS.B2(N), 0.0f);
  EXPECT_EQ(p.SYS.A2(N), 0.0f);
  // Only the entries of row N are written: its C2 and every other row are the material's below.
  EXPECT_EQ(p.SYS.C2(N), 9.0f);
  for (int R = 1; R <= MXSYS; ++R) {
    if (R == N) continue;
    EXPECT_EQ(p.SYS.A2(R), 9.0f) << R;
    EXPECT_EQ(p.SYS.B2(R), 9.0f) << R;
    EXPECT_EQ(p.SYS.D2(R), 9.0f) << R;
  }
}

INSTANTIATE_TEST_SUITE_P(Snow, SnowBoundary,
                         ::testing::Values(BoundaryCase{"oneNodeOnSoil", 1, 0, 1.0f, 1},
                                           BoundaryCase{"fourNodesOnSoil", 4, 0, 0.6f, 3},
                                           BoundaryCase{"fullPackOnSoil", MXSNOW, 0, 0.6f, 11},
                                           BoundaryCase{"oneNodeOnResidue", 1, 1, 0.6f, 1},
                                           BoundaryCase{"fullPackOnResidue", MXSNOW, 1, 1.0f, 11}),
                         testsnow::CaseName());

// A pack warmer than the soil surface sends vapour down: the soil row gains it as water
// (m/s), the residue row as vapour (kg/m2/s); a frozen soil surface gains it without derivative.
TEST(Snowbc, ResidualIsTheVapourReachingTheNodeBelow) {
  Pack soil(3);
  soil.setBelow(-12.0f, -12.0f);
  soil.water();
  const float QV = soil.FX.QVSP(3);
  EXPECT_GT(QV, 0.0f);
  EXPECT_NEAR(soil.SYS.D2(4), QV / soil.CN.RHOL, 1.0e-6f * QV);

  Pack residue = soil;
  residue.NR = 1;
  residue.water();
  EXPECT_NEAR(residue.SYS.D2(4), residue.FX.QVSP(3), 1.0e-6f * QV);

  Pack frozen = soil;
  frozen.SOIL.ICESDT(1) = 1;
  frozen.water();
  EXPECT_EQ(frozen.SYS.B2(4), 0.0f);
  EXPECT_EQ(frozen.SYS.D2(4), soil.SYS.D2(4));
}

}  // namespace
}  // namespace talm
