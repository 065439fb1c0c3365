// Soil water retention of a node: matric potential from liquid water content and back, and the
// slope of the curve, for the retention model IWRC of the profile (1 Campbell, 2 Brooks-Corey,
// 3 van Genuchten). Potentials are heads (m, negative when unsaturated), contents m3/m3.
#pragma once

#include <cmath>

#include "model/constants.h"

namespace talm {

// Effective saturation at the air-entry potential of node I's plain van Genuchten curve,
// (1 + |alpha psi_e|^n)^-m: the curve is divided by it so that it reaches saturation at psi_e
// without a jump (1 when psi_e = 0, the plain curve).
float vanGenuchtenEntrySaturation(int I, const SLPARM& SL);

// Matric potential MAT (m) of node I at the liquid content VLC (m3/m3), not below MATDRY.
void MATVL1(int I, float& MAT, float VLC, const SLPARM& SL);

// Liquid content VLC (m3/m3) of node I at the matric potential MAT (m).
void MATVL2(int I, float MAT, float& VLC, const SLPARM& SL);

// Exponent of the power-law curves of node I: theta - theta_r grows as (MAT / AIRENT) to this
// power below air entry, -1/b (Campbell) or -lambda (Brooks-Corey); 0 for van Genuchten's curve.
float retentionExponent(int I, const SLPARM& SL);

// The liquid content (m3/m3) of MATVL2 for a model IWRC of 1 to 3, with node I's
// retentionExponent given, for callers that hold it.
inline float liquidContent(int I, float MAT, float EXPONENT, const SLPARM& SL) {
  const float AIRENT = SL.SOILWRC(I, 1);
  const float THETAS = SL.SOILWRC(I, 2);
  const float THETAR = SL.SOILWRC(I, 4);
  switch (SL.IWRC) {
    case 1:
      return MAT < AIRENT ? THETAS * std::pow(MAT / AIRENT, EXPONENT) : THETAS;
    case 2:
      return MAT < AIRENT ? THETAR + (THETAS - THETAR) * std::pow(std::fabs(MAT / AIRENT), EXPONENT) : THETAS;
    default:
      if (MAT < AIRENT) {
        const float A = std::pow(std::fabs(SL.SOILWRC(I, 6) * MAT), SL.SOILWRC(I, 3));
        const float SC = vanGenuchtenEntrySaturation(I, SL);
        return THETAR + (THETAS - THETAR) / std::pow(1.0f + A, SL.SOILWRC(I, 7)) / SC;
      }
      return THETAS;
  }
}

// Slope DLDM = d(theta)/d(psi) (1/m) of node I at the consistent pair MAT (m), VLC (m3/m3);
// zero above air entry. Inline: it is a few operations, taken at every node of every iteration.
inline void MATVL3(int I, float MAT, float VLC, float& DLDM, const SLPARM& SL) {
  const float AIRENT = SL.SOILWRC(I, 1);
  const float THETAR = SL.SOILWRC(I, 4);
  switch (SL.IWRC) {
    case 1:
      DLDM = MAT <= AIRENT ? -(VLC / SL.SOILWRC(I, 3)) / MAT : 0.0f;
      break;
    case 2:
      DLDM = MAT <= AIRENT ? -(VLC - THETAR) * SL.SOILWRC(I, 3) / MAT : 0.0f;
      break;
    case 3:
      // Strictly below air entry only: at air entry the slope is zero. The scaling to the
      // air-entry potential cancels in the relative slope.
      if (MAT < AIRENT) {
        const float VGN = SL.SOILWRC(I, 3);
        const float A = std::pow(std::fabs(SL.SOILWRC(I, 6) * MAT), VGN);
        DLDM = -((VLC - THETAR) * SL.SOILWRC(I, 7) * VGN * A / MAT) / (A + 1.0f);
      } else {
        DLDM = 0.0f;
      }
      break;
    default:
      break;
  }
}

}  // namespace talm
