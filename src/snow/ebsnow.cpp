// Snow energy rows: each node gains absorbed radiation and conducted heat, loses the latent heat
// of sublimation of the vapour diffusing away from it, and stores heat in its ice or, at 0 C, as
// melt water; the node under the pack receives the conducted heat and, on soil, the latent heat
// of the vapour condensing there.
#include "snow/ebsnow.h"

#include "properties/conduc.h"
#include "properties/weight.h"
#include "snow/snowht.h"
#include "snow/snowtk.h"

namespace talm {

void EBSNOW(int& N, const StepControl& SC, const Snow& SNOW, int NR, float VAPSP, float VAPSPT,
            const Radiation& RAD, const SPPROP& SP, const CONSTN& CN, Fluxes& FX, Systems& SYS,
            EbsnowSaved& SV) {
  const int NSP = SNOW.NSP;
  if (NSP < 1) return;
  const TimeWeights TW = SC.W;  // a copy: the stores to the rows cannot change it
  const auto& TSP = SNOW.TSP;
  const auto& TSPDT = SNOW.TSPDT;
  auto& A1 = SYS.A1;
  auto& B1 = SYS.B1;
  auto& C1 = SYS.C1;
  auto& D1 = SYS.D1;

  // 1. Vapour fluxes: begin of the sub-step on its first iteration, the current iterate always
  //    (whose conductances and slopes make the derivatives). Residue temperature does not move
  //    the vapour density at the bottom of the pack.
  if (SC.ITER == 1) QVSNOW(NSP, SV.QVSPT, SV.CONV, SV.SLOPE, TSP, SNOW.ZSP, VAPSP, SP, CN, SV.QV);
  QVSNOW(NSP, SV.QVSPDT, SV.CONV, SV.SLOPE, TSPDT, SNOW.ZSP, VAPSPT, SP, CN, SV.QV);
  if (NR > 0) SV.SLOPE(NSP + 1) = 0.0f;
  WEIGHT(NSP, FX.QVSP, SV.QVSPT, SV.QVSPDT, TW);
  const auto& QVSP = FX.QVSP;

  // 2. Conductances (density only, so once per sub-step) and heat capacities.
  if (SC.ITER == 1) {
    SNOWTK(NSP, SV.TK, SNOW.RHOSP, SP, CN);
    SV.TK(NSP + 1) = SV.TK(NSP);
    CONDUC(NSP + 1, SNOW.ZSP, SV.TK, SV.CON);
    SNOWHT(NSP, SV.CSPT, TSP, SNOW.RHOSP, CN);
  }
  SNOWHT(NSP, SV.CSPDT, TSPDT, SNOW.RHOSP, CN);
  WEIGHT(NSP, SV.CSP, SV.CSPT, SV.CSPDT, TW);

  // 3. Heat conducted below node J (W/m2), heat stored in its ice and in its melt water (W/m2).
  const auto HC = [&](int J) {
    return SV.CON(J) * (TW.WDT * (TSPDT(J) - TSPDT(J + 1)) + TW.WT * (TSP(J) - TSP(J + 1)));
  };
  const auto ST = [&](int J) {
    return (TSPDT(J) - TSP(J)) * SV.CSP(J) * SNOW.DZSP(J) / TW.DT;
  };
  const auto LT = [&](int J) {
    return (SNOW.DLWDT(J) - SNOW.DLW(J)) * CN.RHOL * CN.LF / TW.DT;
  };
  // Derivative of the heat (conducted plus latent) leaving node J downward with respect to the
  // temperature of node K = J or J+1, times the end weight (W/m2/K).
  const auto DOWN = [&](int J, int K) {
    return (SV.CONV(J) * CN.LS * SV.SLOPE(K) + SV.CON(J)) * TW.WDT;
  };
  const float MELT = CN.RHOL * CN.LF / TW.DT;  // derivative with respect to melt water (W/m2/m)

  // 4. Top node, continuing the row of the surface exchange.
  D1(N) = D1(N) + RAD.SSP(1) - HC(1) - ST(1) - LT(1) - CN.LS * QVSP(1);
  if (SNOW.ICESPT(1) == 0) {
    A1(N + 1) = DOWN(1, 1);
    B1(N) = B1(N) - SNOW.DZSP(1) * SV.CSP(1) / TW.DT - DOWN(1, 1);
  } else {
    A1(N + 1) = 0.0f;
    B1(N) = B1(N) - MELT;
    if (N > 1) C1(N - 1) = 0.0f;
  }

  // 5. Nodes below the surface, rows assigned anew.
  for (int J = 2; J <= NSP; ++J) {
    const int I = N + J - 1;
    D1(I) = RAD.SSP(J) + HC(J - 1) - HC(J) - ST(J) - LT(J) - CN.LS * (QVSP(J) - QVSP(J - 1));
    if (SNOW.ICESPT(J) == 0) {
      A1(I + 1) = DOWN(J, J);
      B1(I) = -SNOW.DZSP(J) * SV.CSP(J) / TW.DT -
              (SV.CONV(J - 1) + SV.CONV(J)) * TW.WDT * CN.LS * SV.SLOPE(J) -
              (SV.CON(J - 1) + SV.CON(J)) * TW.WDT;
      C1(I - 1) = DOWN(J - 1, J);
    } else {
      A1(I + 1) = 0.0f;
      B1(I) = -MELT;
      C1(I - 1) = 0.0f;
    }
  }

  // 6. Row of the node under the pack.
  N = N + NSP;

  if (NR == 0) {
    // 7. Soil: conduction, and the vapour condensing as liquid water.
    if (SNOW.ICESPT(NSP) == 0) {
      A1(N) = (SV.CONV(NSP) * CN.LV * SV.SLOPE(NSP) + SV.CON(NSP)) * TW.WDT;
    }
    B1(N) = -(SV.CONV(NSP) * CN.LV * SV.SLOPE(NSP + 1) + SV.CON(NSP)) * TW.WDT;
    C1(N - 1) = DOWN(NSP, NSP + 1);
    D1(N) = CN.LV * QVSP(NSP) + HC(NSP);
  } else {
    // 8. Residue: conduction only.
    if (SNOW.ICESPT(NSP) == 0) A1(N) = TW.WDT * SV.CON(NSP);
    B1(N) = -TW.WDT * SV.CON(NSP);
    C1(N - 1) = TW.WDT * SV.CON(NSP);
    D1(N) = HC(NSP);
  }
}

}  // namespace talm
