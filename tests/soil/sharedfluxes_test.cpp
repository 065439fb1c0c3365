// The water balance takes the liquid fluxes the energy balance of the same iteration computed
// while the water of the end state is unchanged. Given those values or not, it must build the
// same rows bit for bit: after an energy correction that moved only temperatures, and after one
// that also froze water in a node (the fluxes then are evaluated anew).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "columns.h"

namespace talm {
namespace {

using testcolumns::Column;

// A wet column over a frozen node, so that the frozen-node inflow limit cuts a flux.
Column frozenColumn() {
  Column c(6);
  for (int I = 1; I <= 6; ++I) c.setNode(I, -0.6f - 0.1f * static_cast<float>(I), 4.0f);
  c.S.VIC(4) = c.S.VICDT(4) = 0.1f;
  c.S.VLCDT(4) = c.S.VLC(4) = 0.2f;
  c.S.ICES(4) = c.S.ICESDT(4) = 1;
  c.S.TS(4) = c.S.TSDT(4) = -0.5f;
  c.setEndPotential(1, -0.3f);
  return c;
}

void expectSameBits(const Array1<float, MXSYS>& a, const Array1<float, MXSYS>& b, const char* what) {
  for (int I = 1; I <= 6; ++I)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(a(I)), std::bit_cast<std::uint32_t>(b(I))) << what << "(" << I << ")";
}

TEST(SharedLiquidFluxes, TheWaterRowsAreTheSameWithOrWithoutTheEnergyBalancesValues) {
  struct Case {
    const char* name;
    void (*correct)(Column&);  // the energy correction between the two balances
  } cases[] = {
      {"temperatures only", [](Column& c) { for (int I = 1; I <= 6; ++I) c.S.TSDT(I) += 0.01f * static_cast<float>(I); }},
      {"water frozen in node 5",
       [](Column& c) {
         c.S.TSDT(5) = -0.2f;
         c.S.VICDT(5) = 0.02f;
         c.S.VLCDT(5) -= 0.02f;
         c.S.ICESDT(5) = 1;
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Column shared = frozenColumn(), alone = frozenColumn();
    for (int iter = 1; iter <= 2; ++iter) {
      for (Column* c : {&shared, &alone}) {
        c->SC.ITER = iter;
        c->setWeights(0.6f);
        c->energy();
        k.correct(*c);
        c->SYS.B2(1) = 0.0f;
        c->SYS.D2(1) = 0.0f;
        int N = 1;
        WBSOIL(N, c->SC, c->S, c->RAD, c->SITE, c->SL, c->CN, c->FX, c->SYS, c->WB,
               c == &shared ? &c->EB : nullptr);
      }
      expectSameBits(shared.SYS.A2, alone.SYS.A2, "A2");
      expectSameBits(shared.SYS.B2, alone.SYS.B2, "B2");
      expectSameBits(shared.SYS.C2, alone.SYS.C2, "C2");
      expectSameBits(shared.SYS.D2, alone.SYS.D2, "D2");
      for (int I = 1; I <= 5; ++I)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(shared.FX.QSL(I)), std::bit_cast<std::uint32_t>(alone.FX.QSL(I)))
            << "QSL(" << I << ")";
    }
  }
}

}  // namespace
}  // namespace talm
