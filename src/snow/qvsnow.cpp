// Vapour fluxes between snow nodes for one state: the ice-saturated vapour density of each node
// (saturation over water scaled by the ice/water ratio from the latent heat of fusion), the
// diffusivity of each node, geometric-mean conductances and the density differences.
#include "snow/qvsnow.h"

#include <cmath>

#include "properties/conduc.h"
#include "properties/vslope.h"

namespace talm {

float snowVapourDiffusivity(float T, const SPPROP& SP, const CONSTN& CN) {
  const float PRATIO = CN.PRESUR > 0.0f ? CN.P0 / CN.PRESUR : 1.0f;  // P0 / air pressure (-)
  return SP.VDIFSP * PRATIO * std::pow(1.0f + T / TKELVIN, SP.VAPSPX);
}

void QVSNOW(int NSP, Array1<float, MXSNOW + 1>& QVSP, Array1<float, MXSNOW + 1>& CONV,
            Array1<float, MXSNOW + 1>& SLOPE, const Array1<float, MXSNOW + 1>& TSP,
            const Array1<float, MXSNOW + 1>& ZSP, float VAPSP, const SPPROP& SP,
            const CONSTN& CN, QvsnowSaved& SV) {
  // 1. Snow nodes: diffusivity and the vapour density saturated over ice, with its slope.
  for (int I = 1; I <= NSP; ++I) {
    SV.VAPSNO(I) = snowVapourDiffusivity(TSP(I), SP, CN);
    float SATV = 0.0f;
    VSLOPE(SLOPE(I), SATV, TSP(I), CN);
    const float HUMID = iceWaterRatio(TSP(I), CN);
    SV.VAPICE(I) = HUMID * SATV;
    SLOPE(I) = HUMID * SLOPE(I);
  }
  // 2. Node under the pack: its own vapour density, the diffusivity of the lowest snow node.
  SV.VAPICE(NSP + 1) = VAPSP;
  SV.VAPSNO(NSP + 1) = SV.VAPSNO(NSP);
  float S = 0.0f;
  float SATV = 0.0f;
  VSLOPE(S, SATV, TSP(NSP + 1), CN);
  SLOPE(NSP + 1) = S * VAPSP / SATV;
  // 3. Conductances and fluxes.
  CONDUC(NSP + 1, ZSP, SV.VAPSNO, CONV);
  for (int I = 1; I <= NSP; ++I) QVSP(I) = (SV.VAPICE(I) - SV.VAPICE(I + 1)) * CONV(I);
}

}  // namespace talm
