// Living leaves that do not transpire: dry leaves only store and exchange heat; wet leaves
// evaporate their intercepted water freely, the evaporation linearised about the leaf
// temperature of the long-wave balance, until the water is used up within the step.
#include "canopy/wetleaf.h"

#include "properties/vslope.h"

namespace talm {

void WETLEAF(const CanopyEnvironment& E, Canopy& CAN, LeaftSaved& SV, LeafWork& WORK, int J) {
  const CONSTN& CN = E.CN;
  const float DT = E.SC.W.DT;
  const bool WET = CAN.PCAN(J) > 0.0f;

  // 1, 2. Each layer with leaves.
  WORK.FRACTN = 0.0f;
  const bool MAYTRANSPIRE = E.RG.IEVAP(J) != 0;
  const float LV = CN.LV;
  float SUMEV = WORK.SUMEV;
  for (int I = 1; I <= CAN.NC; ++I) {
    const float L = E.CS.CANLAI(J, I);
    if (L <= 0.0f) continue;
    WORK.RSTOM(I) = 0.0f;
    // A species that may transpire once its water is gone keeps the flow of its last
    // transpiring solution, from which the next solution starts; from zero flow it would
    // find no transpiration and shut its stomata in every other call.
    if (!MAYTRANSPIRE) SV.ETCAN(J, I) = 0.0f;
    if (!WET) {
      WORK.HUMID(I) = 0.0f;
      WORK.VTSLOP(I) = 0.0f;
      WORK.PEVAP(I) = 0.0f;
      CAN.TLCDT(J, I) = dryLeafTemperature(E, CAN, SV, WORK, J, I);
      continue;
    }
    const float CS = leafCS(SV, J, I);
    const float GH = leafGH(SV, J, I);
    const float RV = SV.RVCAN(J, I);
    const float TLW = E.LWS.TLCLWR(J, I);
    WORK.HUMID(I) = 1.0f;
    float SATV = 0.0f, SLOPE = 0.0f;
    leafVapourAt(SV, J, I, TLW, CN, SLOPE, SATV);
    WORK.VTSLOP(I) = SLOPE;
    const float VAPDEF = (SATV - WORK.AVGVAP(I)) * L;
    const float TL = TLW + (-(TLW - CAN.TLC(J, I)) * CS - (TLW - WORK.AVGTMP(I)) * GH - LV * VAPDEF / RV +
                            leafQ(E, J, I)) /
                               (LV * L * SLOPE / RV + CS + GH + WORK.A1LWR(J, I));
    CAN.TLCDT(J, I) = TL;
    const float PEVAP = ((TL - TLW) * L * SLOPE + VAPDEF) / RV;
    WORK.PEVAP(I) = PEVAP;
    SUMEV += PEVAP;
  }
  WORK.SUMEV = SUMEV;

  // 3. Water left on the leaves; when it runs out within the step, the leaves evaporate during
  // the first part of the step only and are dry for the rest (FRACTN).
  if (WET) {
    CAN.PCANDT(J) = CAN.PCAN(J) - DT * WORK.SUMEV / CN.RHOL;
    if (CAN.PCANDT(J) < 0.0f) {
      CAN.PCANDT(J) = 0.0f;
      WORK.FRACTN = 1.0f - CN.RHOL * CAN.PCAN(J) / DT / WORK.SUMEV;
      WORK.SUMEV = (1.0f - WORK.FRACTN) * WORK.SUMEV;
      for (int I = 1; I <= CAN.NC; ++I) WORK.PEVAP(I) = (1.0f - WORK.FRACTN) * WORK.PEVAP(I);
    }
  }
}

}  // namespace talm
