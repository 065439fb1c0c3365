// Canopy air vapour rows: vapour stored in the air of each layer, turbulent transfer between
// the layers (end-of-step values) and to the surface beneath (time-weighted), and the vapour
// of transpiration and evaporation from the leaf solution.
#include "canopy/wbcan.h"

#include "canopy/ebcan.h"
#include "model/model.h"

namespace talm {

void WBCAN(int& N, const CanopyEnvironment& E, int NSP, int NR, Canopy& CAN, LeaftSaved& LEAF,
           CantkSaved& TK, WbcanSaved& SV, Fluxes& FX, Systems& SYS) {
  const int NC = CAN.NC;
  const TimeWeights& TW = E.SC.W;
  const CONSTN& CN = E.CN;

  // 1. The leaf solution whose results stand.
  LEAFT(E, CAN, LEAF, FX.TRNSP, FX.XTRACT, SV.LY);

  // 2. Vapour conductances.
  CANTK(E.SC.ITER, E.SC.ITER == 1 && E.SC.ITRSLT == 0, NC, SV.CON, CAN.TCDT, CAN.ZC, E.RG, E.TB, CN, TK);
  for (int I = 1; I <= NC; ++I) SV.CON(I) = SV.CON(I) / CN.RHOA / CN.CA;

  // 3. Vapour fluxes, downward.
  for (int I = 1; I < NC; ++I) FX.QVC(I) = (CAN.VAPCDT(I) - CAN.VAPCDT(I + 1)) * SV.CON(I);
  FX.QVC(NC) = (TW.WT * (CAN.VAPCDT(NC) - CAN.VAPC(NC + 1)) +
                TW.WDT * (CAN.VAPCDT(NC) - CAN.VAPCDT(NC + 1))) *
               SV.CON(NC);

  // 4, 5. Rows of the canopy nodes; the first adds to what the air above put there.
  for (int J = 1; J <= NC; ++J) {
    const int r = N + J - 1;
    const float DZ = canopyNodeThickness(CAN.ZC, J, NC);
    const float CONUP = J > 1 ? SV.CON(J - 1) : 0.0f;
    const float RESID = -(CAN.VAPCDT(J) - CAN.VAPC(J)) * DZ / TW.DT - FX.QVC(J) +
                        (J > 1 ? FX.QVC(J - 1) : 0.0f) + SV.LY.ETLYR(J);
    const float DIAG = -DZ / TW.DT - (CONUP + SV.CON(J) + SV.LY.DETLYR(J));
    SYS.A2(r + 1) = SV.CON(J);
    SYS.C2(r) = J < NC ? SV.CON(J) : TW.WDT * SV.CON(NC);
    if (J == 1) {
      SYS.B2(r) += DIAG;
      SYS.D2(r) += RESID;
    } else {
      SYS.B2(r) = DIAG;
      SYS.D2(r) = RESID;
    }
  }

  // 6. The row of the material beneath.
  N = N + NC;

  // 7. Its start.
  const float CONNC = SV.CON(NC);
  if (NSP > 0) {
    SYS.A2(N) = 0.0f;
    SYS.B2(N) = 0.0f;
    SYS.C2(N - 1) = 0.0f;
    SYS.D2(N) = 0.0f;
  } else if (NR > 0) {
    SYS.B2(N) = -TW.WDT * CONNC;
    SYS.D2(N) = FX.QVC(NC);
  } else {
    SYS.A2(N) = CONNC / CN.RHOL;
    SYS.D2(N) = FX.QVC(NC) / CN.RHOL;
    if (E.SOIL.ICESDT(1) == 0) {
      const float S = CAN.VAPCDT(NC + 1) * WMOLAR * CN.G / ((CAN.TCDT(NC + 1) + TKELVIN) * CN.UGAS);
      SYS.B2(N) = -TW.WDT * CONNC * S / CN.RHOL;
      SYS.C2(N - 1) = TW.WDT * CONNC * S;
    } else {
      SYS.B2(N) = 0.0f;
      SYS.C2(N - 1) = 0.0f;
    }
  }

  // 8.
  SV.XLENC = (NSP > 0 ? CN.LS : CN.LV) * FX.QVC(NC);
}

}  // namespace talm
