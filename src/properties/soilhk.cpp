// Hydraulic conductivity of each soil node from its matric potential: Campbell's power law, or
// Mualem's pore model on the Brooks-Corey or van Genuchten curve; saturated conductivity at and
// above air entry. Ice narrows the pores: the conductivity falls linearly with the ice content
// and vanishes when less than 0.13 m3/m3 of pore space is left beside the ice.
#include "properties/soilhk.h"

#include <cmath>

#include "properties/matvl.h"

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
          // Mualem's integral on the curve scaled to saturate at air entry: with
          // X = 1 / (1 + |alpha psi|^n), K = KSAT Se^L [(1 - (1 - X)^m) / (1 - (1 - Xe)^m)]^2.
          // 1 - (1 - X)^m is taken through log1p and expm1: in single precision 1 - X rounds
          // to 1 long before X is negligible, which made the conductivity of dry soil 0 or
          // ragged.
          const float VGM = SL.SOILWRC(I, 7);
          const float A1 = std::pow(std::fabs(SL.SOILWRC(I, 6) * MAT(I)), SL.SOILWRC(I, 3)) + 1.0f;
          const float PORE = -std::expm1(VGM * std::log1p(-1.0f / A1));
          float HKREL = PORE * PORE / std::pow(A1, SL.SOILWRC(I, 5) * VGM);
          const float SC = vanGenuchtenEntrySaturation(I, SL);
          if (SC < 1.0f) {
            const float PORE_E = -std::expm1(VGM * std::log1p(-std::pow(SC, 1.0f / VGM)));
            HKREL = HKREL / (PORE_E * PORE_E) / std::pow(SC, SL.SOILWRC(I, 5));
          }
          HK(I) = SL.SATK(I) * HKREL;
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
