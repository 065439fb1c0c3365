// Hydraulic conductivity of each soil node from its matric potential: Campbell's power law, or
// Mualem's pore model on the Brooks-Corey or van Genuchten curve; saturated conductivity at and
// above air entry. Ice narrows the pores: the conductivity falls linearly with the ice content
// and vanishes when less than 0.13 m3/m3 of pore space is left beside the ice.
#include "properties/soilhk.h"

#include <cmath>

namespace talm {

void SOILHK(int NS, Array1<float, MXSOIL>& HK, const Array1<float, MXSOIL>& MAT,
            const Array1<float, MXSOIL>& VIC, const SLPARM& SL, const CONSTN& CN) {
  // 1. Conductivity of the retention model.
  switch (SL.IWRC) {
    case 1:
      for (int I = 1; I <= NS; ++I) {
        const float AIRENT = SL.SOILWRC(I, 1);
        HK(I) = MAT(I) < AIRENT
                    ? SL.SATK(I) * std::pow(AIRENT / MAT(I), 2.0f + 3.0f / SL.SOILWRC(I, 3))
                    : SL.SATK(I);
      }
      break;
    case 2:
      for (int I = 1; I <= NS; ++I) {
        const float AIRENT = SL.SOILWRC(I, 1);
        const float LAMBDA = SL.SOILWRC(I, 3);
        HK(I) = MAT(I) < AIRENT ? SL.SATK(I) * std::pow(AIRENT / MAT(I),
                                                        (SL.SOILWRC(I, 5) + 2.0f) * LAMBDA + 2.0f)
                                : SL.SATK(I);
      }
      break;
    case 3:
      for (int I = 1; I <= NS; ++I) {
        if (MAT(I) < SL.SOILWRC(I, 1)) {
          const float VGM = SL.SOILWRC(I, 7);
          const float A1 = std::pow(std::fabs(SL.SOILWRC(I, 6) * MAT(I)), SL.SOILWRC(I, 3)) + 1.0f;
          const float PORE = 1.0f - std::pow(1.0f - 1.0f / A1, VGM);
          HK(I) = SL.SATK(I) * PORE * PORE / std::pow(A1, SL.SOILWRC(I, 5) * VGM);
        } else {
          HK(I) = SL.SATK(I);
        }
      }
      break;
    default:
      break;
  }
  // 2. Ice correction.
  for (int I = 1; I <= NS; ++I) {
    if (VIC(I) <= 0.0f) continue;
    const float POROS = 1.0f - (SL.OM(I) / CN.RHOOM + (1.0f - SL.OM(I)) / CN.RHOM) * SL.RHOB(I);
    if (POROS - VIC(I) >= 0.13f) {
      const float FRACT = (POROS - VIC(I) - 0.13f) / (POROS - 0.13f);
      HK(I) = FRACT * HK(I);
    } else {
      HK(I) = 0.0f;
    }
  }
}

}  // namespace talm
