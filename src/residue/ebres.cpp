// Residue energy rows: each node gains absorbed radiation and the latent heat of condensation on
// its elements, stores heat, and passes heat by conduction and convection to its neighbours,
// the lowest one to the soil surface, which also receives the latent heat of the vapour that
// diffuses down to it.
#include "residue/ebres.h"

#include "properties/conduc.h"
#include "properties/vslope.h"
#include "properties/weight.h"
#include "residue/resht.h"
#include "residue/restk.h"
#include "residue/resvap.h"

namespace talm {

void EBRES(int& N, const StepControl& SC, Residue& RES, const Snow& SNOW, const Radiation& RAD,
           const Turbulence& TB, const RSPARM& RS, const SPPROP& SP, const CONSTN& CN,
           Fluxes& FX, Systems& SYS, ResidueBalanceSaved& SV) {
  const TimeWeights& TW = SC.W;
  const int NR = RES.NR;

  // 1. Exchange with the air of each node, then heat and vapour conductances between the
  //    nodes (the soil surface takes the conductivity of the lowest node) and the vapour fluxes.
  RESVAP(RES, RAD.UR, TW, RS, CN, SV);
  Array1<float, MXRES + 1> TKRES{}, CONVEC{}, VAPCON{}, CON{}, CONV{};
  RESTK(TKRES, CONVEC, RES, SNOW, TB, TW, RS, SP, CN);
  TKRES(NR + 1) = TKRES(NR);
  CONDUC(NR + 1, RES.ZR, TKRES, CON);
  RESVK(VAPCON, CONVEC, RES, SNOW, TW, SP, CN);
  VAPCON(NR + 1) = VAPCON(NR);
  CONDUC(NR + 1, RES.ZR, VAPCON, CONV);
  QVRES(FX.QVR, CONV, RES, TW);

  // 2. Heat capacity, begin of the sub-step on its first iteration, end on every iteration.
  if (SC.ITER == 1) RESHT(NR, SV.CREST, RES.GMC, RES.RHOR, CN);
  Array1<float, MXRES + 1> CRESDT{}, CRES{};
  RESHT(NR, CRESDT, RES.GMCDT, RES.RHOR, CN);
  WEIGHT(NR, CRES, SV.CREST, CRESDT, TW);

  // Heat conducted from node J to node J+1 (W/m2), time-weighted.
  const auto HC = [&](int J) {
    return CON(J) * (TW.WDT * (RES.TRDT(J) - RES.TRDT(J + 1)) + TW.WT * (RES.TR(J) - RES.TR(J + 1)));
  };

  // 3. and 4. Residue rows; the top row continues what the material above started.
  for (int J = 1; J <= NR; ++J) {
    const int r = N + J - 1;
    const float DZ = residueNodeThickness(J, NR, RES.ZR);
    const float STORE = DZ * CRES(J) / TW.DT;
    SYS.A1(r + 1) += TW.WDT * CON(J);
    SYS.C1(r) += TW.WDT * CON(J);
    const float GAIN = RAD.SR(J) - (RES.TRDT(J) - RES.TR(J)) * STORE + CN.LV * SV.EVAP(J) - HC(J);
    if (J == 1) {
      SYS.B1(r) += -STORE - TW.WDT * CON(1);
      SYS.D1(r) += GAIN;
    } else {
      SYS.B1(r) += -STORE - (CON(J - 1) + CON(J)) * TW.WDT;
      SYS.D1(r) = GAIN + HC(J - 1);
    }
  }

  // 5. Soil surface row: the heat conducted into it and the latent heat of the vapour that
  //    condenses there. The surface vapour density is saturated at the surface temperature
  //    times the humidity of its pores, so the latent heat moves with the surface temperature.
  N = N + NR;
  float S = 0.0f, SATV = 0.0f;
  VSLOPE(S, SATV, RES.TRDT(NR + 1), CN);
  SYS.B1(N) += -TW.WDT * CON(NR) - TW.WDT * CN.LV * CONV(NR) * (RES.VAPRDT(NR + 1) / SATV) * S;
  SYS.D1(N) = CN.LV * FX.QVR(NR) + HC(NR);
}

}  // namespace talm
