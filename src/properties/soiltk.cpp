// Thermal conductivity of soil as a weighted mean of its constituents' conductivities (de Vries):
// each particle kind is weighted by the field ratio of a spheroid of its shape in the continuous
// medium. Moist soil has liquid water as the medium; below a water content VLMT, which rises with
// clay, the conductivity is interpolated between dry soil (air as the medium) and the soil at VLMT.
#include "properties/soiltk.h"

#include <bit>
#include <cstdint>

namespace talm {

namespace {

// Particle shape factors of rock, sand, silt, clay and organic matter (-).
constexpr float GARO = 0.333f;
constexpr float GASA = 0.144f;
constexpr float GASI = 0.144f;
constexpr float GAC = 0.125f;
constexpr float GAOM = 0.5f;

// Field ratio of a particle of conductivity TKP and shape factor GA in a medium of conductivity
// TKM, with ONEM2G = 1 - 2 GA given separately so that the fixed limit value can be held exactly.
float fieldRatio(float TKP, float GA, float ONEM2G, float TKM) {
  const float R = TKP / TKM - 1.0f;
  return 0.3333333f / (1.0f + R * ONEM2G) + 0.6666667f / (1.0f + R * GA);
}

float fieldRatio(float TKP, float GA, float TKM) {
  return fieldRatio(TKP, GA, 1.0f - 2.0f * GA, TKM);
}

// Conductivity of a node with liquid water as the continuous medium (W/m/K); the solid terms
// that lead the sums are fixed for a node.
float wetConductivity(const SoilTkSaved& WF, const SoilTkNode& V, float WFAIR, float VAC, float VIC,
                      float VLC, const CONSTN& CN) {
  const float NUM = V.WETNUM + WFAIR * VAC * WF.TKMA + WF.WFICE * VIC * CN.TKI + WF.WFL * VLC * CN.TKL +
                    V.WETNUMSA + V.WETNUMRO;
  const float DEN = V.WETDEN + WFAIR * VAC + WF.WFICE * VIC + WF.WFL * VLC + V.WETDENSA + V.WETDENRO;
  return NUM / DEN;
}

// Conductivity at the limit content VLMT with the ice content VIC (W/m/K).
float limitConductivity(const SoilTkSaved& WF, const SoilTkNode& V, float VIC, const CONSTN& CN) {
  float VACLMT = V.PORO - V.VLMT - VIC;
  if (VACLMT < 0.0f) VACLMT = 0.0f;
  const float WFAIR = fieldRatio(WF.TKMA, 0.035f, 0.93f, CN.TKL);
  return wetConductivity(WF, V, WFAIR, VACLMT, VIC, V.VLMT, CN);
}

}  // namespace

void soilTkFactors(SoilTkSaved& WF, const CONSTN& CN) {
  WF.WFROD = fieldRatio(CN.TKRO, GARO, CN.TKA);
  WF.WFSAD = fieldRatio(CN.TKSA, GASA, CN.TKA);
  WF.WFSID = fieldRatio(CN.TKSI, GASI, CN.TKA);
  WF.WFCLD = fieldRatio(CN.TKCL, GAC, CN.TKA);
  WF.WFOMD = fieldRatio(CN.TKOM, GAOM, CN.TKA);
  WF.WFAIRD = 1.0f;
  WF.WFICED = 1.0f;
  WF.WFRO = fieldRatio(CN.TKRO, GARO, CN.TKL);
  WF.WFSA = fieldRatio(CN.TKSA, GASA, CN.TKL);
  WF.WFSI = fieldRatio(CN.TKSI, GASI, CN.TKL);
  WF.WFCL = fieldRatio(CN.TKCL, GAC, CN.TKL);
  WF.WFOM = fieldRatio(CN.TKOM, GAOM, CN.TKL);
  WF.WFICE = 1.0f;
  WF.WFL = 1.0f;
  WF.TKMA = CN.TKA;
  WF.computed = true;
}

SoilTkNode soilTkNode(int I, const SoilTkSaved& WF, const SLPARM& SL, const CONSTN& CN) {
  SoilTkNode V;
  // 1. Volume fractions of the solids.
  const float XSM = 1.0f - SL.ROCK(I) - SL.OM(I);
  const float RB = SL.RHOB(I);
  V.VROCK = SL.ROCK(I) * RB / CN.RHOM;
  V.VSAND = XSM * SL.SAND(I) * RB / CN.RHOM;
  V.VSILT = XSM * SL.SILT(I) * RB / CN.RHOM;
  V.VCLAY = XSM * SL.CLAY(I) * RB / CN.RHOM;
  V.VOM = SL.OM(I) * RB / CN.RHOOM;
  // 2. Porosity.
  V.PORO = 1.0f - V.VROCK - V.VSAND - V.VSILT - V.VCLAY - V.VOM;
  // 3. Water content at which the liquid becomes the continuous medium.
  V.VLMT = 0.1f + 0.2f * SL.CLAY(I) - 0.1f * SL.SAND(I);
  if (V.VLMT < 0.05f) V.VLMT = 0.05f;
  if (V.VLMT > 0.15f) V.VLMT = 0.15f;
  // 4. The solid terms of the weighted means.
  V.WETNUM = WF.WFOM * V.VOM * CN.TKOM + WF.WFCL * V.VCLAY * CN.TKCL + WF.WFSI * V.VSILT * CN.TKSI;
  V.WETNUMSA = WF.WFSA * V.VSAND * CN.TKSA;
  V.WETNUMRO = WF.WFRO * V.VROCK * CN.TKRO;
  V.WETDEN = WF.WFOM * V.VOM + WF.WFCL * V.VCLAY + WF.WFSI * V.VSILT;
  V.WETDENSA = WF.WFSA * V.VSAND;
  V.WETDENRO = WF.WFRO * V.VROCK;
  V.DRYNUM = WF.WFOMD * V.VOM * CN.TKOM + WF.WFCLD * V.VCLAY * CN.TKCL + WF.WFSID * V.VSILT * CN.TKSI;
  V.DRYNUMSA = WF.WFSAD * V.VSAND * CN.TKSA;
  V.DRYNUMRO = WF.WFROD * V.VROCK * CN.TKRO;
  V.DRYDEN = WF.WFOMD * V.VOM + WF.WFCLD * V.VCLAY + WF.WFSID * V.VSILT;
  V.DRYDENSA = WF.WFSAD * V.VSAND;
  V.DRYDENRO = WF.WFROD * V.VROCK;
  // 5. The conductivity at the limit content without ice.
  V.TKLMT0 = limitConductivity(WF, V, 0.0f, CN);
  return V;
}

float nodeThermalConductivity(const SoilTkSaved& WF, const SoilTkNode& V, float VLC, float VIC,
                              const CONSTN& CN) {
  // 1. Air content.
  float VAC = V.PORO - VIC - VLC;
  if (VAC < 0.0f) VAC = 0.0f;
  if (VLC > V.VLMT) {
    // 2. Wet soil: the air pores become more elongated as the soil fills with water.
    const float GAAIR = 0.035f + 0.298f * (VLC - V.VLMT) / (V.PORO - V.VLMT);
    const float WFAIR = fieldRatio(WF.TKMA, GAAIR, CN.TKL);
    return wetConductivity(WF, V, WFAIR, VAC, VIC, VLC, CN);
  }
  // 3.1 Dry soil, the liquid counted as air, raised by 1.25.
  const float VAIR = VAC + VLC;
  const float TKDRY = 1.25f *
                      (V.DRYNUM + WF.WFAIRD * VAIR * CN.TKA + WF.WFICED * VIC * CN.TKI + V.DRYNUMSA + V.DRYNUMRO) /
                      (V.DRYDEN + WF.WFAIRD * VAIR + WF.WFICED * VIC + V.DRYDENSA + V.DRYDENRO);
  // 3.2 Soil at the limit content (the same with a bitwise zero ice content as without ice).
  const float TKLMT = std::bit_cast<std::uint32_t>(VIC) == 0u ? V.TKLMT0 : limitConductivity(WF, V, VIC, CN);
  // 3.3 Linear in the water content between the two.
  return TKDRY + (TKLMT - TKDRY) * VLC / V.VLMT;
}

void SOILTK(int NS, Array1<float, MXSOIL>& TK, const Array1<float, MXSOIL>& VLC,
            const Array1<float, MXSOIL>& VIC, SoilTkSaved& SAVED, const SLPARM& SL,
            const CONSTN& CN) {
  if (!SAVED.computed) soilTkFactors(SAVED, CN);
  for (int I = 1; I <= NS; ++I) TK(I) = nodeThermalConductivity(SAVED, soilTkNode(I, SAVED, SL, CN), VLC(I), VIC(I), CN);
}

}  // namespace talm
