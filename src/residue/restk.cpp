// Thermal conductivity and vapour diffusivity of residue: the solid and water fractions conduct
// in parallel with the air between the elements, whose share carries heat and vapour by
// convection.
#include "residue/restk.h"

#include <algorithm>
#include <cmath>

#include "snow/snowtk.h"

namespace talm {

namespace {

constexpr float RESDEN = 170.0f;  // density of the residue material itself (kg/m3)

}  // namespace

void RESTK(Array1<float, MXRES + 1>& TKRES, Array1<float, MXRES + 1>& CONVEC, const Residue& RES,
           const Snow& SNOW, const Turbulence& TB, const TimeWeights& TW, const RSPARM& RS,
           const SPPROP& SP, const CONSTN& CN) {
  for (int I = 1; I <= RES.NR; ++I) {
    // 1. Time-weighted temperature and water content.
    const float AVGTMP = TW.WT * RES.TR(I) + TW.WDT * RES.TRDT(I);
    const float AVGGMC = TW.WT * RES.GMC(I) + TW.WDT * RES.GMCDT(I);
    // 2. Volume fractions of residue, water and air.
    const float RESVOL = std::min(RES.RHOR(I) / RESDEN, 1.0f);
    const float WATER = AVGGMC * RES.RHOR(I) / CN.RHOL;
    const float AIR = std::max(1.0f - RESVOL - WATER, 0.0f);
    // 3. Convection in the air space.
    if (SNOW.NSP == 0) {
      CONVEC(I) = (RES.RESTKB * TB.WINDR(I) + 1.0f) * (RS.RESTKA * AVGTMP + 1.0f) * CN.TKA;
    } else {
      CONVEC(I) = snowThermalConductivity(SNOW.RHOSP(SNOW.NSP), SP, CN);
    }
    CONVEC(I) = CONVEC(I) * AIR;
    // 4. Parallel conduction.
    TKRES(I) = CONVEC(I) + RESVOL * CN.TKR + WATER * CN.TKL;
  }
}

void RESVK(Array1<float, MXRES + 1>& VAPCON, const Array1<float, MXRES + 1>& CONVEC,
           const Residue& RES, const Snow& SNOW, const TimeWeights& TW, const SPPROP& SP,
           const CONSTN& CN) {
  for (int I = 1; I <= RES.NR; ++I) {
    if (SNOW.NSP == 0) {
      VAPCON(I) = CONVEC(I) / CN.RHOA / CN.CA;
    } else {
      const float AVGTMP = TW.WDT * RES.TRDT(I) + TW.WT * RES.TR(I);
      VAPCON(I) = SP.VDIFSP * (CN.P0 / CN.PRESUR) * std::pow(1.0f + AVGTMP / TKELVIN, SP.VAPSPX);
    }
  }
}

}  // namespace talm
