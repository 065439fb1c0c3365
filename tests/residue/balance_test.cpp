// Residue rows of the energy and water systems: a residue at rest, the Jacobian against finite
// differences of the residuals, the balances of heat and water over the layer and its soil
// surface, and how the rows join those of the materials above and below.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "residue/ebres.h"
#include "residue/wbres.h"
#include "residuecolumn.h"

namespace talm {
namespace {

using residuetest::Column;
using residuetest::coverWithSnow;
using residuetest::saturation;
using residuetest::soilVapour;
using residuetest::uniformColumn;

// The energy rows of C, starting at row N0 of systems holding FILL everywhere.
Column energyRows(Column c, int N0 = 1, float FILL = 0.0f) {
  c.sys = Systems{};
  for (auto* a : {&c.sys.A1, &c.sys.B1, &c.sys.C1, &c.sys.D1}) a->fill(FILL);
  int N = N0;
  EBRES(N, c.sc, c.res, c.snow, c.rad, c.tb, c.rs, c.sp, c.cn, c.fx, c.sys, c.sv);
  EXPECT_EQ(N, N0 + c.res.NR);
  return c;
}

// The water rows of C after the energy rows of the same state (which give the exchange with
// the residue), starting at row N0 of systems holding FILL everywhere.
Column waterRows(Column c, int N0 = 1, float FILL = 0.0f) {
  c = energyRows(c, N0);
  for (auto* a : {&c.sys.A2, &c.sys.B2, &c.sys.C2, &c.sys.D2}) a->fill(FILL);
  int N = N0;
  WBRES(N, c.sc, c.res, c.snow, c.soil, c.tb, c.rs, c.sp, c.cn, c.sv, c.fx, c.sys);
  EXPECT_EQ(N, N0 + c.res.NR);
  return c;
}

// ---------------------------------------------------------------------------------------------
// An isothermal residue at uniform vapour density passes no heat and no vapour: each row holds
// only its own source and its exchange with its air, and the soil surface receives nothing.

struct RestCase {
  int NR;
  bool snow;
  float WDT;
};

const RestCase RESTS[] = {{1, false, 0.6f}, {4, false, 0.6f}, {9, false, 1.0f},
                          {3, true, 0.6f},  {9, true, 0.5f}};

TEST(ResidueBalance, NoFluxInsideAnIsothermalResidueAtUniformVapour) {
  for (const RestCase& k : RESTS) {
    SCOPED_TRACE(::testing::Message() << "NR " << k.NR << (k.snow ? " under snow" : "")
                                      << " WDT " << k.WDT);
    Column c = uniformColumn(k.NR, 0.05f * static_cast<float>(k.NR), 0.4f, 7.0f, 0.005f, 0.6f);
    if (k.snow) coverWithSnow(c);
    c.sc.W = TimeWeights{k.WDT, 1.0f - k.WDT, 3600.0f};
    for (int J = 1; J <= k.NR; ++J) c.rad.SR(J) = 10.0f * static_cast<float>(J);
    const Column e = energyRows(c);
    const Column w = waterRows(c);
    const int NR = k.NR;
    for (int J = 1; J <= NR; ++J) {
      SCOPED_TRACE(::testing::Message() << "node " << J);
      EXPECT_EQ(e.fx.QVR(J), 0.0f);
      const float local = e.rad.SR(J) + e.cn.LV * e.sv.EVAP(J);
      EXPECT_NEAR(e.sys.D1(J), local, 1e-5f * std::fabs(local));
      EXPECT_NEAR(w.sys.D2(J), -w.sv.EVAP(J), 1e-5f * std::fabs(w.sv.EVAP(J)));
    }
    EXPECT_EQ(e.sys.D1(NR + 1), 0.0f);
    EXPECT_EQ(w.sys.D2(NR + 1), 0.0f);
  }
}

// In equilibrium with its air and without radiation the residue is at rest: every residual is 0.
TEST(ResidueBalance, ResidueInEquilibriumIsAtRest) {
  const float T = 12.0f, HUM = 0.9f;
  Column c = uniformColumn(3, 0.15f, 0.4f, T, HUM * saturation(T, CONSTN{}), 0.0f);
  const float g = residuetest::equilibriumGmc(HUM, T, c);
  for (int J = 1; J <= 3; ++J) c.res.GMC(J) = c.res.GMCDT(J) = g;
  const Column w = waterRows(c);
  const Column e = energyRows(c);
  for (int r = 1; r <= 4; ++r) {
    EXPECT_NEAR(e.sys.D1(r), 0.0f, 1e-4f) << "row " << r;
    EXPECT_NEAR(w.sys.D2(r), 0.0f, 1e-12f) << "row " << r;
  }
}

// ---------------------------------------------------------------------------------------------
// Jacobian against central differences of the residuals. Unknown k of row r: A(r) for k = r-1,
// B(r) for k = r, C(r) for k = r+1, no dependence otherwise. Row NR+1 is the soil surface row;
// the soil surface unknown is its temperature (energy) and its matric potential (water), which
// sets the vapour density at the interface.

// Differences must agree to a part in 500 (or to `tolerance`), or to the float resolution of
// the residuals.
void expectDerivative(float fd, float jac, float dPlus, float dMinus, float h,
                      const std::string& what, float tolerance = 2e-3f) {
  const float noise = 1e-6f * (std::fabs(dPlus) + std::fabs(dMinus)) / (2.0f * h);
  EXPECT_NEAR(fd, jac, tolerance * std::fabs(jac) + noise) << what;
}

float coefficient(const Array1<float, MXSYS>& A, const Array1<float, MXSYS>& B,
                  const Array1<float, MXSYS>& C, int r, int k) {
  if (k == r - 1) return A(r);
  if (k == r) return B(r);
  if (k == r + 1) return C(r);
  return 0.0f;
}

struct JacobianCase {
  const char* name;
  int NR;
  bool snow;
  bool frozenSoil;
  float WDT;
};

const JacobianCase JACOBIANS[] = {
    {"one node", 1, false, false, 0.6f},
    {"three nodes", 3, false, false, 0.6f},
    {"three nodes under snow", 3, true, false, 0.6f},
    {"three nodes over a frozen surface", 3, false, true, 0.6f},
    {"nine nodes, fully implicit", 9, false, false, 1.0f},
};

// Residue with a temperature profile warming during the step over a cooler soil surface.
Column profileColumn(const JacobianCase& k, float GMC) {
  Column c = uniformColumn(k.NR, 0.05f * static_cast<float>(k.NR) + 0.01f, 0.5f, 0.0f, 0.005f,
                           GMC);
  if (k.snow) coverWithSnow(c);
  c.sc.W = TimeWeights{k.WDT, 1.0f - k.WDT, 3600.0f};
  c.soil.ICESDT(1) = k.frozenSoil ? 1 : 0;
  for (int I = 1; I <= k.NR; ++I) {
    c.res.TRDT(I) = 5.0f + 2.0f * static_cast<float>(I);
    c.res.TR(I) = c.res.TRDT(I) - 1.0f;
    c.rad.SR(I) = 20.0f / static_cast<float>(I);
  }
  c.res.TR(k.NR + 1) = c.res.TRDT(k.NR + 1) = 3.0f;
  return c;
}

// Energy rows: with the properties held still (dry residue exchanging no water with its air,
// and convection without its temperature coefficient) the rows must be the derivatives of the
// residuals, the soil surface's vapour density following its temperature. Vapour is uniform
// under snow, where the vapour conductance follows temperature.
TEST(ResidueBalance, EnergyJacobianMatchesFiniteDifferences) {
  for (const JacobianCase& k : JACOBIANS) {
    SCOPED_TRACE(k.name);
    Column c = profileColumn(k, 0.0f);
    c.rs.RESTKA = 0.0f;
    c.res.RESCOF = 1.0e20f;
    if (!k.snow) {
      for (int I = 1; I <= k.NR + 1; ++I) {
        c.res.VAPR(I) = c.res.VAPRDT(I) = 0.004f + 0.0005f * static_cast<float>(I);
      }
    }
    const Column base = energyRows(c);
    const float h = 0.1f;
    for (int kk = 1; kk <= k.NR + 1; ++kk) {
      Column up = c, down = c;
      up.res.TRDT(kk) += h;
      down.res.TRDT(kk) -= h;
      if (kk == k.NR + 1) {
        // The soil surface's vapour density follows its temperature at the humidity of its pores.
        const float HUM = c.res.VAPRDT(kk) / saturation(c.res.TRDT(kk), c.cn);
        up.res.VAPRDT(kk) = HUM * saturation(up.res.TRDT(kk), c.cn);
        down.res.VAPRDT(kk) = HUM * saturation(down.res.TRDT(kk), c.cn);
      }
      const Column eu = energyRows(up), ed = energyRows(down);
      for (int r = 1; r <= k.NR + 1; ++r) {
        const float fd = (eu.sys.D1(r) - ed.sys.D1(r)) / (2.0f * h);
        // The latent heat at the soil surface moves with the saturation slope of VSLOPE, which
        // is within 1 % of the slope of its curve.
        const float tolerance = r == k.NR + 1 && kk == k.NR + 1 ? 1e-2f : 2e-3f;
        expectDerivative(fd, coefficient(base.sys.A1, base.sys.B1, base.sys.C1, r, kk),
                         eu.sys.D1(r), ed.sys.D1(r), h,
                         "row " + std::to_string(r) + ", temperature " + std::to_string(kk), tolerance);
      }
    }
  }
}

// Water rows at a wet residue exchanging water with its air: the rows are the derivatives with
// respect to the vapour densities of the residue nodes and to the soil surface's matric
// potential (a frozen surface's unknown, its ice content, does not move the vapour density).
TEST(ResidueBalance, WaterJacobianMatchesFiniteDifferences) {
  const float MATSOIL = -10.0f;
  for (const JacobianCase& k : JACOBIANS) {
    SCOPED_TRACE(k.name);
    Column c = profileColumn(k, 1.0f);
    const float TSOIL = c.res.TRDT(k.NR + 1);
    for (int I = 1; I <= k.NR; ++I) {
      c.res.VAPRDT(I) = (0.6f + 0.03f * static_cast<float>(I)) * saturation(c.res.TRDT(I), c.cn);
      c.res.VAPR(I) = c.res.VAPRDT(I) - 1e-4f;
    }
    c.res.VAPRDT(k.NR + 1) = soilVapour(TSOIL, MATSOIL, c.cn);
    c.res.VAPR(k.NR + 1) = c.res.VAPRDT(k.NR + 1);
    const Column base = waterRows(c);
    for (int I = 1; I <= k.NR; ++I) {  // no node is at a limit of its water content
      ASSERT_GT(base.res.GMCDT(I), 0.0f);
      ASSERT_LT(base.res.GMCDT(I), base.res.GMCMAX);
    }
    for (int kk = 1; kk <= k.NR + 1; ++kk) {
      Column up = c, down = c;
      const bool soilUnknown = kk == k.NR + 1;
      const float h = soilUnknown ? 5.0f : 2e-5f;
      if (!soilUnknown) {
        up.res.VAPRDT(kk) += h;
        down.res.VAPRDT(kk) -= h;
      } else if (!k.frozenSoil) {
        up.res.VAPRDT(kk) = soilVapour(TSOIL, MATSOIL + h, c.cn);
        down.res.VAPRDT(kk) = soilVapour(TSOIL, MATSOIL - h, c.cn);
      }
      const Column wu = waterRows(up), wd = waterRows(down);
      for (int r = 1; r <= k.NR + 1; ++r) {
        const float fd = (wu.sys.D2(r) - wd.sys.D2(r)) / (2.0f * h);
        expectDerivative(fd, coefficient(base.sys.A2, base.sys.B2, base.sys.C2, r, kk),
                         wu.sys.D2(r), wd.sys.D2(r), h,
                         "row " + std::to_string(r) + ", unknown " + std::to_string(kk));
      }
    }
  }
}

// A frozen soil surface still receives the vapour flux from the residue, and the link of its
// row to the lowest residue node, but no derivative with respect to its own unknown.
TEST(ResidueBalance, FrozenSoilSurfaceGetsTheFluxButNoDerivatives) {
  const JacobianCase thawed{"thawed", 2, false, false, 0.6f};
  const JacobianCase frozen{"frozen", 2, false, true, 0.6f};
  Column ct = profileColumn(thawed, 1.0f), cf = profileColumn(frozen, 1.0f);
  for (Column* c : {&ct, &cf}) c->res.VAPRDT(3) = c->res.VAPR(3) = 0.002f;
  const Column wt = waterRows(ct), wf = waterRows(cf);
  ASSERT_GT(wt.fx.QVR(2), 0.0f);
  EXPECT_FLOAT_EQ(wf.sys.D2(3), wf.fx.QVR(2) / 1000.0f);
  EXPECT_EQ(wf.sys.D2(3), wt.sys.D2(3));
  EXPECT_EQ(wf.sys.A2(3), wt.sys.A2(3));
  EXPECT_GT(wf.sys.A2(3), 0.0f);
  EXPECT_EQ(wf.sys.B2(3), 0.0f);
  EXPECT_EQ(wf.sys.C2(2), 0.0f);
  EXPECT_LT(wt.sys.B2(3), 0.0f);
  EXPECT_GT(wt.sys.C2(2), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Balances over the layer and its soil surface row: heat and vapour passed between nodes cancel,
// what leaves the lowest node is what the soil surface row receives.

struct BalanceCase {
  const char* name;
  int NR;
  bool snow;
};

const BalanceCase BALANCES[] = {
    {"one node", 1, false}, {"four nodes", 4, false}, {"four nodes under snow", 4, true},
    {"nine nodes", 9, false}};

TEST(ResidueBalance, HeatAndVapourPassedOnAreConserved) {
  for (const BalanceCase& k : BALANCES) {
    SCOPED_TRACE(k.name);
    const JacobianCase shape{k.name, k.NR, k.snow, false, 0.6f};
    Column c = profileColumn(shape, 0.8f);
    for (int I = 1; I <= k.NR + 1; ++I) {  // no storage: begin = end
      c.res.TR(I) = c.res.TRDT(I);
      c.res.VAPR(I) = c.res.VAPRDT(I) = 0.009f - 0.0005f * static_cast<float>(I);
    }
    const Column e = energyRows(c), w = waterRows(c);
    float heat = 0.0f, sources = 0.0f, vapour = 0.0f, evap = 0.0f, scale = 0.0f;
    for (int r = 1; r <= k.NR + 1; ++r) {
      heat += e.sys.D1(r);
      scale += std::fabs(e.sys.D1(r));
    }
    for (int J = 1; J <= k.NR; ++J) {
      sources += e.rad.SR(J) + e.cn.LV * e.sv.EVAP(J);
      vapour += w.sys.D2(J);
      evap += w.sv.EVAP(J);
    }
    vapour += w.cn.RHOL * w.sys.D2(k.NR + 1);
    ASSERT_NE(e.fx.QVR(k.NR), 0.0f);
    EXPECT_NEAR(heat, sources + e.cn.LV * e.fx.QVR(k.NR), 1e-5f * scale);
    EXPECT_NEAR(vapour, -evap, 1e-5f * std::fabs(evap));
    // The heat leaving the lowest node through conduction is what enters the soil row.
    EXPECT_NEAR(e.sys.D1(k.NR + 1) - e.cn.LV * e.fx.QVR(k.NR),
                e.sys.C1(k.NR) / c.sc.W.WDT *
                    (c.res.TRDT(k.NR) - c.res.TRDT(k.NR + 1)),
                1e-5f * scale);
  }
}

// Heat and vapour stored: a layer warming uniformly stores its mass times its specific heat per
// degree; its air stores the vapour of the whole thickness. Exchange with the residue is
// switched off by a vast transfer resistance.
TEST(ResidueBalance, StorageOfTheWholeLayer) {
  for (const BalanceCase& k : BALANCES) {
    SCOPED_TRACE(k.name);
    const float ZRTHIK = 0.05f * static_cast<float>(k.NR) + 0.02f, RLOAD = 0.6f, GMC = 0.8f;
    const float DTEMP = 0.5f, DVAP = 2e-4f;
    Column c = uniformColumn(k.NR, ZRTHIK, RLOAD, 4.0f, 0.005f, GMC);
    if (k.snow) coverWithSnow(c);
    c.res.RESCOF = 1.0e20f;
    for (int I = 1; I <= k.NR + 1; ++I) {
      c.res.TRDT(I) += DTEMP;
      c.res.VAPRDT(I) += DVAP;
    }
    const Column e = energyRows(c), w = waterRows(c);
    float heat = 0.0f, vapour = 0.0f;
    for (int r = 1; r <= k.NR + 1; ++r) {
      heat += e.sys.D1(r);
      vapour += r <= k.NR ? w.sys.D2(r) : w.cn.RHOL * w.sys.D2(r);
    }
    const float DT = c.sc.W.DT;
    const float stored = (GMC * c.cn.CL + c.cn.CR) * RLOAD * DTEMP / DT;
    EXPECT_NEAR(heat, -stored, 1e-5f * stored);
    EXPECT_NEAR(vapour, -ZRTHIK * DVAP / DT, 1e-5f * ZRTHIK * DVAP / DT);
  }
}

// ---------------------------------------------------------------------------------------------
// Joining the column: the rows the material above started are added to, the residue's own rows
// and the soil surface row's residual are set anew, nothing outside is touched, N advances past
// the residue. Residue rows 4 .. 6 (below a canopy and snow, say), soil surface row 7.

enum class Entry { Added, Assigned, Untouched };

struct EntryCase {
  char array;  // 'A', 'B', 'C' or 'D'
  int row;
  Entry energy, water;
};

const EntryCase ENTRIES[] = {
    {'A', 3, Entry::Untouched, Entry::Untouched}, {'D', 3, Entry::Untouched, Entry::Untouched},
    {'A', 4, Entry::Untouched, Entry::Untouched}, {'B', 4, Entry::Added, Entry::Added},
    {'C', 4, Entry::Added, Entry::Assigned},      {'D', 4, Entry::Added, Entry::Added},
    {'A', 5, Entry::Added, Entry::Assigned},      {'B', 5, Entry::Added, Entry::Assigned},
    {'C', 5, Entry::Added, Entry::Assigned},      {'D', 5, Entry::Assigned, Entry::Assigned},
    {'A', 6, Entry::Added, Entry::Assigned},      {'B', 6, Entry::Added, Entry::Assigned},
    {'C', 6, Entry::Added, Entry::Assigned},      {'D', 6, Entry::Assigned, Entry::Assigned},
    {'A', 7, Entry::Added, Entry::Assigned},      {'B', 7, Entry::Added, Entry::Assigned},
    {'C', 7, Entry::Untouched, Entry::Untouched}, {'D', 7, Entry::Assigned, Entry::Assigned},
    {'A', 8, Entry::Untouched, Entry::Untouched}, {'B', 8, Entry::Untouched, Entry::Untouched},
};

float entryOf(const Systems& s, bool energy, char array, int row) {
  switch (array) {
    case 'A': return energy ? s.A1(row) : s.A2(row);
    case 'B': return energy ? s.B1(row) : s.B2(row);
    case 'C': return energy ? s.C1(row) : s.C2(row);
    default: return energy ? s.D1(row) : s.D2(row);
  }
}

TEST(ResidueBalance, RowsJoinTheMaterialsAboveAndBelow) {
  const JacobianCase shape{"three nodes", 3, false, false, 0.6f};
  Column c = profileColumn(shape, 0.8f);
  const float FILL = 7.0f;
  const Column e0 = energyRows(c, 4), eF = energyRows(c, 4, FILL);
  const Column w0 = waterRows(c, 4), wF = waterRows(c, 4, FILL);
  for (const EntryCase& k : ENTRIES) {
    for (const bool energy : {true, false}) {
      SCOPED_TRACE(::testing::Message() << (energy ? "energy " : "water ") << k.array << "("
                                        << k.row << ")");
      const Entry how = energy ? k.energy : k.water;
      const float plain = entryOf(energy ? e0.sys : w0.sys, energy, k.array, k.row);
      const float filled = entryOf(energy ? eF.sys : wF.sys, energy, k.array, k.row);
      if (how == Entry::Untouched) {
        EXPECT_EQ(filled, FILL);
        EXPECT_EQ(plain, 0.0f);
      } else if (how == Entry::Assigned) {
        EXPECT_EQ(filled, plain);
      } else {
        EXPECT_FLOAT_EQ(filled, plain + FILL);
      }
    }
  }
}

}  // namespace
}  // namespace talm
