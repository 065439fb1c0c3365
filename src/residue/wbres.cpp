// Residue water rows: the vapour in the air of each node changes with the exchange with the
// residue elements and the diffusion to its neighbours; the lowest node exchanges vapour with the
// soil surface, whose vapour density follows its matric potential.
#include "residue/wbres.h"

#include "properties/conduc.h"
#include "residue/restk.h"
#include "residue/resvap.h"

namespace talm {

void WBRES(int& N, const StepControl& SC, const Residue& RES, const Snow& SNOW, const Soil& SOIL,
           const Turbulence& TB, const RSPARM& RS, const SPPROP& SP, const CONSTN& CN,
           const ResidueBalanceSaved& SV, Fluxes& FX, Systems& SYS) {
  const TimeWeights& TW = SC.W;
  const int NR = RES.NR;

  // 1. Vapour conductances and fluxes of the current state.
  Array1<float, MXRES + 1> TKRES{}, CONVEC{}, VAPCON{}, CONV{};
  RESTK(TKRES, CONVEC, RES, SNOW, TB, TW, RS, SP, CN);
  RESVK(VAPCON, CONVEC, RES, SNOW, TW, SP, CN);
  VAPCON(NR + 1) = VAPCON(NR);
  CONDUC(NR + 1, RES.ZR, VAPCON, CONV);
  QVRES(FX.QVR, CONV, RES, TW);

  // 2. and 3. Residue rows; the top row continues what the material above started.
  for (int J = 1; J <= NR; ++J) {
    const int r = N + J - 1;
    const float DZ = residueNodeThickness(J, NR, RES.ZR);
    const float GAIN = -(RES.VAPRDT(J) - RES.VAPR(J)) * DZ / TW.DT - SV.EVAP(J) - FX.QVR(J);
    SYS.C2(r) = TW.WDT * CONV(J);
    if (J == 1) {
      SYS.B2(r) += -DZ / TW.DT - CONV(1) * TW.WDT - SV.DEVDV(1);
      SYS.D2(r) += GAIN;
    } else {
      SYS.A2(r) = TW.WDT * CONV(J - 1);
      SYS.B2(r) = -DZ / TW.DT - (CONV(J - 1) + CONV(J)) * TW.WDT - SV.DEVDV(J);
      SYS.D2(r) = GAIN + FX.QVR(J - 1);
    }
  }

  // 4. Soil surface row, in m/s of water. Without ice its vapour density moves with its matric
  //    potential at the slope KEL (kg/m3 per m).
  N = N + NR;
  SYS.A2(N) = TW.WDT * CONV(NR) / CN.RHOL;
  SYS.D2(N) = FX.QVR(NR) / CN.RHOL;
  if (SOIL.ICESDT(1) == 0) {
    const float KEL = RES.VAPRDT(NR + 1) * WMOLAR * CN.G / CN.UGAS / (RES.TRDT(NR + 1) + TKELVIN);
    SYS.B2(N) = -TW.WDT * CONV(NR) * KEL / CN.RHOL;
    SYS.C2(N - 1) = SYS.C2(N - 1) * KEL;
  } else {
    SYS.B2(N) = 0.0f;
    SYS.C2(N - 1) = 0.0f;
  }
}

}  // namespace talm
