// Hydraulic conductivity of each soil node from its matric potential: Campbell's power law, or
// Mualem's pore model on the Brooks-Corey or van Genuchten curve; saturated conductivity at and
// above air entry. Ice narrows the pores: the conductivity falls linearly with the ice content
// and vanishes when less than 0.13 m3/m3 of pore space is left beside the ice.
#include "properties/soilhk.h"

#include <cmath>

#include "properties/matvl.h"

namespace talm {

float powerLawExponent(int I, const SLPARM& SL) {
  if (SL.IWRC == 1) return 2.0f + 3.0f / SL.SOILWRC(I, 3);
  return (SL.SOILWRC(I, 5) + 2.0f) * SL.SOILWRC(I, 3) + 2.0f;
}

float relativeConductivity(int I, float MAT, const SLPARM& SL) {
  const bool POWERLAW = SL.IWRC == 1 || SL.IWRC == 2;
  return relativeConductivity(I, MAT, POWERLAW ? powerLawExponent(I, SL) : 0.0f, SL);
}

float relativeConductivity(int I, float MAT, float EXPONENT, const SLPARM& SL) {
  const float AIRENT = SL.SOILWRC(I, 1);
  if (!(MAT < AIRENT)) return 1.0f;
  switch (SL.IWRC) {
    case 1:
    case 2:
      return std::pow(AIRENT / MAT, EXPONENT);
    case 3: {
      // Mualem's integral on the curve scaled to saturate at air entry: with A = |alpha psi|^n,
      // K = KSAT Se^L [(1 - (A/(1+A))^m) / (1 - (1 - Xe)^m)]^2, Se^L = (1 + A)^(-L m) / SC^L.
      // Taken in logarithms, ln(A/(1+A)) = ln A - ln(1+A), the pore term stays exact in single
      // precision from saturation (A -> 0) to oven-dry soil (A beyond the float range).
      const float VGM = SL.SOILWRC(I, 7);
      const float LNA = SL.SOILWRC(I, 3) * std::log(std::fabs(SL.SOILWRC(I, 6) * MAT));  // ln A
      const float LN1A = LNA > 0.0f ? LNA + std::log1p(std::exp(-LNA)) : std::log1p(std::exp(LNA));  // ln(1 + A)
      const float LNX = LNA > 0.0f ? -std::log1p(std::exp(-LNA)) : LNA - LN1A;  // ln(A / (1 + A))
      const float PORE = -std::expm1(VGM * LNX);
      float HKREL = PORE * PORE * std::exp(-SL.SOILWRC(I, 5) * VGM * LN1A);
      const float SC = vanGenuchtenEntrySaturation(I, SL);
      if (SC < 1.0f) {
        const float PORE_E = -std::expm1(VGM * std::log1p(-std::pow(SC, 1.0f / VGM)));
        HKREL = HKREL / (PORE_E * PORE_E) / std::pow(SC, SL.SOILWRC(I, 5));
      }
      return HKREL;
    }
    default:
      return 1.0f;
  }
}

float soilPoreSpace(int I, const SLPARM& SL, const CONSTN& CN) {
  return 1.0f - (SL.OM(I) / CN.RHOOM + (1.0f - SL.OM(I)) / CN.RHOM) * SL.RHOB(I);
}

float frozenConductivity(float HK, float VIC, float POROS) {
  if (VIC <= 0.0f) return HK;
  if (POROS - VIC >= 0.13f) {
    const float FRACT = (POROS - VIC - 0.13f) / (POROS - 0.13f);
    return FRACT * HK;
  }
  return 0.0f;
}

void SOILHK(int NS, Array1<float, MXSOIL>& HK, const Array1<float, MXSOIL>& MAT,
            const Array1<float, MXSOIL>& VIC, const SLPARM& SL, const CONSTN& CN) {
  // 1. Conductivity of the retention model.
  if (SL.IWRC >= 1 && SL.IWRC <= 3)
    for (int I = 1; I <= NS; ++I) HK(I) = SL.SATK(I) * relativeConductivity(I, MAT(I), SL);
  // 2. Ice correction.
  for (int I = 1; I <= NS; ++I) {
    if (!(VIC(I) <= 0.0f)) HK(I) = frozenConductivity(HK(I), VIC(I), soilPoreSpace(I, SL, CN));
  }
}

}  // namespace talm
