// Thermal conductivity of soil as a weighted mean of its constituents' conductivities (de Vries):
// each particle kind is weighted by the field ratio of a spheroid of its shape in the continuous
// medium. Moist soil has liquid water as the medium; below a water content VLMT, which rises with
// clay, the conductivity is interpolated between dry soil (air as the medium) and the soil at VLMT.
#include "properties/soiltk.h"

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

// Volume fractions of the solids of one node (m3/m3).
struct Solids {
  float VROCK, VSAND, VSILT, VCLAY, VOM;
};

// Conductivity of a node with liquid water as the continuous medium (W/m/K).
float wetConductivity(const SoilTkSaved& W, const Solids& V, float WFAIR, float VAC, float VIC,
                      float VLC, const CONSTN& CN) {
  const float NUM = W.WFOM * V.VOM * CN.TKOM + W.WFCL * V.VCLAY * CN.TKCL +
                    W.WFSI * V.VSILT * CN.TKSI + WFAIR * VAC * W.TKMA + W.WFICE * VIC * CN.TKI +
                    W.WFL * VLC * CN.TKL + W.WFSA * V.VSAND * CN.TKSA + W.WFRO * V.VROCK * CN.TKRO;
  const float DEN = W.WFOM * V.VOM + W.WFCL * V.VCLAY + W.WFSI * V.VSILT + WFAIR * VAC +
                    W.WFICE * VIC + W.WFL * VLC + W.WFSA * V.VSAND + W.WFRO * V.VROCK;
  return NUM / DEN;
}

}  // namespace

void SOILTK(int NS, Array1<float, MXSOIL>& TK, const Array1<float, MXSOIL>& VLC,
            const Array1<float, MXSOIL>& VIC, SoilTkSaved& SAVED, const SLPARM& SL,
            const CONSTN& CN) {
  SoilTkSaved& W = SAVED;
  if (!W.computed) {
    W.WFROD = fieldRatio(CN.TKRO, GARO, CN.TKA);
    W.WFSAD = fieldRatio(CN.TKSA, GASA, CN.TKA);
    W.WFSID = fieldRatio(CN.TKSI, GASI, CN.TKA);
    W.WFCLD = fieldRatio(CN.TKCL, GAC, CN.TKA);
    W.WFOMD = fieldRatio(CN.TKOM, GAOM, CN.TKA);
    W.WFAIRD = 1.0f;
    W.WFICED = 1.0f;
    W.WFRO = fieldRatio(CN.TKRO, GARO, CN.TKL);
    W.WFSA = fieldRatio(CN.TKSA, GASA, CN.TKL);
    W.WFSI = fieldRatio(CN.TKSI, GASI, CN.TKL);
    W.WFCL = fieldRatio(CN.TKCL, GAC, CN.TKL);
    W.WFOM = fieldRatio(CN.TKOM, GAOM, CN.TKL);
    W.WFICE = 1.0f;
    W.WFL = 1.0f;
    W.TKMA = CN.TKA;
    W.computed = true;
  }

  for (int I = 1; I <= NS; ++I) {
    // 1. Volume fractions of the solids.
    const float XSM = 1.0f - SL.ROCK(I) - SL.OM(I);
    const float RB = SL.RHOB(I);
    const Solids V{SL.ROCK(I) * RB / CN.RHOM, XSM * SL.SAND(I) * RB / CN.RHOM,
                   XSM * SL.SILT(I) * RB / CN.RHOM, XSM * SL.CLAY(I) * RB / CN.RHOM,
                   SL.OM(I) * RB / CN.RHOOM};
    // 2. Porosity and air content.
    const float PORO = 1.0f - V.VROCK - V.VSAND - V.VSILT - V.VCLAY - V.VOM;
    float VAC = PORO - VIC(I) - VLC(I);
    if (VAC < 0.0f) VAC = 0.0f;
    // 3. Water content at which the liquid becomes the continuous medium.
    float VLMT = 0.1f + 0.2f * SL.CLAY(I) - 0.1f * SL.SAND(I);
    if (VLMT < 0.05f) VLMT = 0.05f;
    if (VLMT > 0.15f) VLMT = 0.15f;

    if (VLC(I) > VLMT) {
      // 4. Wet soil: the air pores become more elongated as the soil fills with water.
      const float GAAIR = 0.035f + 0.298f * (VLC(I) - VLMT) / (PORO - VLMT);
      const float WFAIR = fieldRatio(W.TKMA, GAAIR, CN.TKL);
      TK(I) = wetConductivity(W, V, WFAIR, VAC, VIC(I), VLC(I), CN);
    } else {
      // 5.1 Dry soil, the liquid counted as air, raised by 1.25.
      const float VAIR = VAC + VLC(I);
      const float TKDRY =
          1.25f *
          (W.WFOMD * V.VOM * CN.TKOM + W.WFCLD * V.VCLAY * CN.TKCL + W.WFSID * V.VSILT * CN.TKSI +
           W.WFAIRD * VAIR * CN.TKA + W.WFICED * VIC(I) * CN.TKI + W.WFSAD * V.VSAND * CN.TKSA +
           W.WFROD * V.VROCK * CN.TKRO) /
          (W.WFOMD * V.VOM + W.WFCLD * V.VCLAY + W.WFSID * V.VSILT + W.WFAIRD * VAIR +
           W.WFICED * VIC(I) + W.WFSAD * V.VSAND + W.WFROD * V.VROCK);
      // 5.2 Soil at the limit content.
      float VACLMT = PORO - VLMT - VIC(I);
      if (VACLMT < 0.0f) VACLMT = 0.0f;
      const float WFAIR = fieldRatio(W.TKMA, 0.035f, 0.93f, CN.TKL);
      const float TKLMT = wetConductivity(W, V, WFAIR, VACLMT, VIC(I), VLMT, CN);
      // 5.3 Linear in the water content between the two.
      TK(I) = TKDRY + (TKLMT - TKDRY) * VLC(I) / VLMT;
    }
  }
}

}  // namespace talm
