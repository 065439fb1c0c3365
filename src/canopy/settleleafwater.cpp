// The water the plants hold follows the last correction of the canopy air's vapour, so that
// what the air was credited with is what the plants gave.
#include "canopy/settleleafwater.h"

namespace talm {

void settleLeafWater(const Array1<float, MXCAN>& VAPCHG, const LeafLayers& LY, const Plants& PL,
                     const CanopyStructure& CS, float DT, const CONSTN& CN, Canopy& CAN) {
  for (int I = 1; I <= CAN.NC; ++I) {
    if (VAPCHG(I) == 0.0f) continue;
    float DRYDEAD = 0.0f;  // dry mass of the layer's dead material (kg/m2)
    float GIVEN = 0.0f;    // vapour the dead material gives for the correction (kg/m2)
    for (int J = 1; J <= CAN.NPLANT; ++J) {
      const float WATER = LY.GHELD(J, I) * VAPCHG(I) * DT;
      if (PL.ITYPE(J) == 0) {
        DRYDEAD += CS.DRYCAN(J, I);
        GIVEN += WATER;
      } else if (WATER != 0.0f) {
        CAN.PCANDT(J) -= WATER / CN.RHOL;
        if (CAN.PCANDT(J) < 0.0f) CAN.PCANDT(J) = 0.0f;
      }
    }
    if (DRYDEAD > 0.0f) CAN.WCANDT(I) -= GIVEN / DRYDEAD;
  }
}

}  // namespace talm
