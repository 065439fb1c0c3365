// Canopy air rows of the energy and water systems: the Jacobian against finite differences of
// the residuals, heat and vapour conserved between the canopy rows and the surface beneath,
// the single-layer storage, and how the rows join the material beneath.
#include <gtest/gtest.h>

#include <cmath>

#include "leaft_column.h"

namespace talm {
namespace {

using canopytest::Column;
using canopytest::makeColumn;

enum class Beneath { Soil, Residue, Snow, FrozenSoil };

struct Assembly {
  Column c;
  Systems sys;
};

void setBeneath(Column& c, Beneath b) {
  c.m.snow.NSP = b == Beneath::Snow ? 2 : 0;
  c.m.residue.NR = b == Beneath::Residue ? 2 : 0;
  c.m.soil.ICESDT(1) = b == Beneath::FrozenSoil ? 1 : 0;
}

// The energy rows of C from systems filled with FILL (row 1 holds the atmosphere's zeros; the
// long-wave operation has cleared the canopy rows' A1, B1, C1 and A1 of the surface row).
Assembly energyRows(Column c, float FILL = 0.0f) {
  Assembly a{c, Systems{}};
  for (auto* v : {&a.sys.A1, &a.sys.B1, &a.sys.C1, &a.sys.D1}) v->fill(FILL);
  const int NC = c.m.canopy.NC;
  for (int I = 1; I <= NC; ++I) a.sys.B1(I) = a.sys.C1(I) = a.sys.A1(I + 1) = 0.0f;
  a.sys.D1(1) = 0.0f;
  int N = 1;
  EBCAN(N, a.c.env(), a.c.m.snow.NSP, a.c.m.residue.NR, a.c.m.canopy, a.c.leaf, a.c.tk, a.c.eb,
        a.sys);
  EXPECT_EQ(N, NC + 1);
  return a;
}

Assembly waterRows(Column c, float FILL = 0.0f) {
  Assembly a{c, Systems{}};
  for (auto* v : {&a.sys.A2, &a.sys.B2, &a.sys.C2, &a.sys.D2}) v->fill(FILL);
  a.sys.B2(1) = a.sys.D2(1) = 0.0f;
  int N = 1;
  WBCAN(N, a.c.env(), a.c.m.snow.NSP, a.c.m.residue.NR, a.c.m.canopy, a.c.leaf, a.c.tk, a.c.wb,
        a.c.m.fluxes, a.sys);
  EXPECT_EQ(N, c.m.canopy.NC + 1);
  return a;
}

// A column prepared at iteration 1 (resistances, profile logarithm), evaluated at iteration 2.
// Canopy air isothermal at 20 C over a surface at 20 C, begin-of-step air at 18 C and drier.
Column prepared(int NC, bool leaves, Beneath b, bool stored = false) {
  Column c = makeColumn(NC);
  setBeneath(c, b);
  Canopy& can = c.m.canopy;
  for (int I = 1; I <= NC + 1; ++I) {
    can.TC(I) = I <= NC ? 18.0f : 20.0f;
    can.VAPC(I) = 0.9f * can.VAPCDT(I);
  }
  if (leaves) {
    // Wet leaves: their temperature follows the air linearly (the evaporation linearised about
    // the long-wave temperature), so the leaf term of the Jacobian is exact, with or without
    // the heat the leaves store and the long-wave they exchange.
    can.PCAN(1) = 0.01f;
    c.m.roughness.IEVAP(1) = 0;
    if (!stored) {
      for (int I = 1; I <= NC; ++I) {
        c.m.canopyStructure.DRYCAN(1, I) = 0.0f;
        c.m.transmission.TDIFFC(I) = 1.0f;
      }
    }
  } else {
    c.m.canopyStructure.TOTLAI(1) = 0.0f;
  }
  c = energyRows(c).c;
  c.m.step.ITER = 2;
  return c;
}

const Beneath ALL[] = {Beneath::Soil, Beneath::Residue, Beneath::Snow};

TEST(BalanceCanopyEnergy, JacobianMatchesFiniteDifferences) {
  for (int NC : {1, 3}) {
    for (int leaves : {0, 1, 2}) {  // none, wet leaves, wet leaves storing heat and long-wave
      for (Beneath b : ALL) {
        SCOPED_TRACE(::testing::Message() << "NC " << NC << " leaves " << leaves << " beneath "
                                          << static_cast<int>(b));
        const Column c = prepared(NC, leaves > 0, b, leaves == 2);
        const Assembly base = energyRows(c);
        const float H = 0.005f;
        for (int X = 1; X <= NC + 1; ++X) {  // unknown X; X = NC+1 the surface temperature
          Column up = c, dn = c;
          up.m.canopy.TCDT(X) += H;
          dn.m.canopy.TCDT(X) -= H;
          const Assembly pu = energyRows(up), pd = energyRows(dn);
          for (int K = std::max(1, X - 1); K <= std::min(NC, X + 1); ++K) {
            const float FD = (pu.sys.D1(K) - pd.sys.D1(K)) / (2.0f * H);
            const float JAC = X == K - 1 ? base.sys.A1(K) : X == K ? base.sys.B1(K) : base.sys.C1(K);
            EXPECT_NEAR(JAC, FD, 2e-3f * std::fabs(FD) + 2e-3f) << "row " << K << " unknown " << X;
          }
        }
      }
    }
  }
}

TEST(BalanceCanopyWater, JacobianMatchesFiniteDifferences) {
  for (int NC : {1, 3}) {
    for (Beneath b : ALL) {
      SCOPED_TRACE(::testing::Message() << "NC " << NC << " beneath " << static_cast<int>(b));
      const Column c = prepared(NC, false, b);
      const Assembly base = waterRows(c);
      const float H = 1e-5f;
      for (int X = 1; X <= NC + (b == Beneath::Residue ? 1 : 0); ++X) {
        Column up = c, dn = c;
        up.m.canopy.VAPCDT(X) += H;
        dn.m.canopy.VAPCDT(X) -= H;
        const Assembly pu = waterRows(up), pd = waterRows(dn);
        for (int K = std::max(1, X - 1); K <= std::min(NC + (b == Beneath::Residue ? 1 : 0), X + 1);
             ++K) {
          const float FD = (pu.sys.D2(K) - pd.sys.D2(K)) / (2.0f * H);
          const float JAC = X == K - 1 ? base.sys.A2(K) : X == K ? base.sys.B2(K) : base.sys.C2(K);
          EXPECT_NEAR(JAC, FD, 2e-3f * std::fabs(FD) + 1e-6f) << "row " << K << " unknown " << X;
        }
      }
    }
  }
}

// Over residue the heat and vapour leaving the lowest canopy node arrive in the surface row:
// the rows together hold only storage and the plants' sources. Transpiration, evaporation of
// intercepted water and of dead material together are the plants' vapour source.
TEST(BalanceCanopy, HeatAndVapourConservedDownToTheSurface) {
  for (int NC : {1, 2, 4}) {
    SCOPED_TRACE(NC);
    Column c = makeColumn(NC, 3);
    setBeneath(c, Beneath::Residue);
    canopytest::setSpecies(c, 2, 0, 0.4f, 0.2f);
    c.m.canopy.PCAN(3) = 2e-5f;
    for (int I = 1; I <= NC + 1; ++I) {
      c.m.canopy.TCDT(I) = 20.0f + 0.5f * static_cast<float>(I);
      c.m.canopy.VAPCDT(I) = c.m.canopy.VAPC(I) * (1.0f + 0.03f * static_cast<float>(I));
      c.m.canopy.TC(I) = 19.0f;
    }
    const Assembly e = energyRows(c, 7.0f);
    const Assembly w = waterRows(e.c, 7.0f);
    const Canopy& can = e.c.m.canopy;
    float SUM1 = e.sys.D1(NC + 1), SUM2 = w.sys.D2(NC + 1), STORE1 = 0.0f, STORE2 = 0.0f,
          SRC1 = 0.0f, SRC2 = 0.0f;
    for (int J = 1; J <= NC; ++J) {
      const float DZ = canopyNodeThickness(can.ZC, J, NC);
      SUM1 += e.sys.D1(J);
      SUM2 += w.sys.D2(J);
      STORE1 += (can.TCDT(J) - can.TC(J)) * 1.25f * 1006.0f / 3600.0f * DZ;
      STORE2 += (w.c.m.canopy.VAPCDT(J) - can.VAPC(J)) * DZ / 3600.0f;
      SRC1 += e.c.eb.LY.HEATC(J);
      SRC2 += w.c.wb.LY.ETLYR(J);
    }
    EXPECT_NEAR(SUM1, SRC1 - STORE1, 1e-4f * (std::fabs(SRC1) + std::fabs(STORE1)));
    EXPECT_NEAR(SUM2, SRC2 - STORE2, 1e-4f * (std::fabs(SRC2) + std::fabs(STORE2)));
    const Fluxes& fx = w.c.m.fluxes;
    EXPECT_NEAR(SRC2, fx.TRNSP(1) + fx.TRNSP(2) + fx.TRNSP(3), 1e-4f * std::fabs(SRC2));
    EXPECT_NEAR(e.c.eb.HNC, e.sys.D1(NC + 1), 1e-6f);  // no latent heat over residue
    EXPECT_NEAR(w.c.wb.XLENC, 2.5e6f * fx.QVC(NC), 1e-9f);
  }
}

// One layer: the storage of the whole depth enters the residual, and its derivative uses the
// same whole depth (not half of it); C = WDT CON.
TEST(BalanceCanopy, SingleLayerAndTheRowBeneath) {
  struct Case {
    Beneath b;
    bool latent;
  } cases[] = {{Beneath::Soil, true}, {Beneath::Residue, false}, {Beneath::Snow, true},
               {Beneath::FrozenSoil, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.b));
    Column c = makeColumn(1);
    setBeneath(c, k.b);
    c.m.canopy.VAPCDT(2) = 1.1f * c.m.canopy.VAPCDT(1);
    const Assembly e = energyRows(c, 7.0f);
    const Assembly w = waterRows(e.c, 7.0f);
    const float CON = e.c.eb.CON(1);
    const float CONV = w.c.wb.CON(1);
    EXPECT_NEAR(CONV, CON / 1.25f / 1006.0f, 1e-6f * CONV);
    EXPECT_FLOAT_EQ(e.sys.C1(1), 0.6f * CON);
    EXPECT_FLOAT_EQ(w.sys.C2(1) * (k.b == Beneath::Soil ? 0.0f : 1.0f),
                    k.b == Beneath::Snow || k.b == Beneath::FrozenSoil ? 0.0f
                    : k.b == Beneath::Soil                             ? 0.0f
                                                                       : 0.6f * CONV);
    EXPECT_NE(e.sys.D1(2), 7.0f);
    const float L = k.b == Beneath::Snow ? 2.835e6f : 2.5e6f;
    const float QVCAN = w.c.m.fluxes.QVC(1);
    EXPECT_NEAR(e.sys.D1(2), e.c.eb.HNC + (k.latent ? L * QVCAN : 0.0f),
                1e-4f * std::fabs(e.sys.D1(2)) + 1e-4f);
    switch (k.b) {
      case Beneath::Snow:
        EXPECT_EQ(w.sys.A2(2), 0.0f);
        EXPECT_EQ(w.sys.B2(2), 0.0f);
        EXPECT_EQ(w.sys.D2(2), 0.0f);
        break;
      case Beneath::Residue:
        EXPECT_FLOAT_EQ(w.sys.A2(2), CONV);
        EXPECT_FLOAT_EQ(w.sys.B2(2), -0.6f * CONV);
        EXPECT_FLOAT_EQ(w.sys.D2(2), QVCAN);
        break;
      case Beneath::Soil:
      case Beneath::FrozenSoil:
        EXPECT_FLOAT_EQ(w.sys.A2(2), CONV / 1000.0f);
        EXPECT_FLOAT_EQ(w.sys.D2(2), QVCAN / 1000.0f);
        if (k.b == Beneath::FrozenSoil) {
          EXPECT_EQ(w.sys.B2(2), 0.0f);
          EXPECT_EQ(w.sys.C2(1), 0.0f);
        } else {
          EXPECT_LT(w.sys.B2(2), 0.0f);
          EXPECT_NEAR(w.sys.C2(1), -w.sys.B2(2) * 1000.0f, 1e-6f * w.sys.C2(1));
        }
        break;
    }
    EXPECT_LT(QVCAN, 0.0f);  // moister surface: vapour rises into the canopy
  }
}

}  // namespace
}  // namespace talm
