// Heat capacity of the snow nodes: ice of specific heat (T + 273.16) 7.37 + 92.96 J/kg/K, and
// the latent heat of sublimation times the slope of the saturated vapour density in the pores.
#include "snow/snowht.h"

#include "properties/vslope.h"

namespace talm {

void SNOWHT(int NSP, Array1<float, MXSNOW + 1>& CSP, const Array1<float, MXSNOW + 1>& TSP,
            const Array1<float, MXSNOW + 1>& RHOSP, const CONSTN& CN) {
  for (int I = 1; I <= NSP; ++I) {
    // 1. Specific heat of ice (J/kg/K).
    const float SPHEAT = (TSP(I) + TKELVIN) * 7.37f + 92.96f;
    // 2. Slope of the saturated vapour density (kg/m3/K).
    float S = 0.0f;
    float SATV = 0.0f;
    VSLOPE(S, SATV, TSP(I), CN);
    // 3. Ice plus the vapour of the pore space.
    CSP(I) = RHOSP(I) * SPHEAT + (1.0f - RHOSP(I) / CN.RHOI) * CN.LS * S;
  }
}

}  // namespace talm
