// Living leaves that do not transpire: dry leaves only store and exchange heat; wet leaves
// evaporate their intercepted water freely, the evaporation linearised about the leaf
// temperature of the long-wave balance, until the water is used up within the step.
#include "canopy/wetleaf.h"

#include "properties/vslope.h"

namespace talm {

void WETLEAF(const CanopyEnvironment& E, Canopy& CAN, LeaftSaved& SV, LeafWork& W, int J) {
  const CONSTN& CN = E.CN;
  const float DT = E.SC.W.DT;
  const bool WET = CAN.PCAN(J) > 0.0f;

  // 1, 2. Each layer with leaves.
  W.FRACTN = 0.0f;
  for (int I = 1; I <= CAN.NC; ++I) {
    const float L = E.CS.CANLAI(J, I);
    if (L <= 0.0f) continue;
    W.RSTOM(I) = 0.0f;
    // A species that may transpire once its water is gone keeps the flow of its last
    // transpiring solution, from which the next solution starts; from zero flow it would
    // find no transpiration and shut its stomata in every other call.
    if (E.RG.IEVAP(J) == 0) SV.ETCAN(J, I) = 0.0f;
    if (!WET) {
      W.HUMID(I) = 0.0f;
      W.VTSLOP(I) = 0.0f;
      W.PEVAP(I) = 0.0f;
      CAN.TLCDT(J, I) = dryLeafTemperature(E, CAN, SV, W, J, I);
      continue;
    }
    const float CS = leafCS(E, J, I);
    const float GH = leafGH(E, SV, J, I);
    const float RV = SV.RVCAN(J, I);
    const float TLW = E.LWS.TLCLWR(J, I);
    W.HUMID(I) = 1.0f;
    float SATV = 0.0f;
    VSLOPE(W.VTSLOP(I), SATV, TLW, CN);
    const float VAPDEF = (SATV - W.AVGVAP(I)) * L;
    CAN.TLCDT(J, I) = TLW + (-(TLW - CAN.TLC(J, I)) * CS - (TLW - W.AVGTMP(I)) * GH -
                             CN.LV * VAPDEF / RV + leafQ(E, J, I)) /
                                (CN.LV * L * W.VTSLOP(I) / RV + CS + GH + W.A1LWR(J, I));
    W.PEVAP(I) = ((CAN.TLCDT(J, I) - TLW) * L * W.VTSLOP(I) + VAPDEF) / RV;
    W.SUMEV += W.PEVAP(I);
  }

  // 3. Water left on the leaves; when it runs out within the step, the leaves evaporate during
  // the first part of the step only and are dry for the rest (FRACTN).
  if (WET) {
    CAN.PCANDT(J) = CAN.PCAN(J) - DT * W.SUMEV / CN.RHOL;
    if (CAN.PCANDT(J) < 0.0f) {
      CAN.PCANDT(J) = 0.0f;
      W.FRACTN = 1.0f - CN.RHOL * CAN.PCAN(J) / DT / W.SUMEV;
      W.SUMEV = (1.0f - W.FRACTN) * W.SUMEV;
      for (int I = 1; I <= CAN.NC; ++I) W.PEVAP(I) = (1.0f - W.FRACTN) * W.PEVAP(I);
    }
  }
}

}  // namespace talm
