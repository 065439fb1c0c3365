// Soil vapour fluxes for one state: each node's vapour diffusivity from its air content and
// temperature, the humidity of its air from the total (matric plus osmotic) water potential,
// then geometric-mean conductances between nodes times the humidity and temperature differences.
#include "soil/qvsoil.h"

#include <cmath>

#include "properties/conduc.h"
#include "properties/vslope.h"
#include "soil/enhanc.h"
#include "soil/propertycache.h"

namespace talm {

void QVSOIL(int NS, Array1<float, MXSOIL>& QSV, const Array1<float, MXSOIL>& ZS,
            const Array1<float, MXSOIL>& TS, const Array1<float, MXSOIL>& MAT,
            const Array1<float, MXSOIL>& VLC, const Array1<float, MXSOIL>& VIC,
            const Array2<float, MXSALT, MXSOIL>& CONC, Array1<float, MXSOIL>* DCONVP,
            QvsoilSaved& SV, SoilPropertyCache& CACHE, const SLPARM& SL, const CONSTN& CN) {
  CACHE.prepare(NS, SL, CN);
  const float PRATIO = CN.PRESUR > 0.0f ? CN.P0 / CN.PRESUR : 1.0f;  // P0 / air pressure (-)
  const float GMR = CN.G * WMOLAR / CN.UGAS;  // converts potential over temperature (K/m)
  // 1. Node coefficients.
  for (int I = 1; I <= NS; ++I) {
    const float VAC = CACHE.constants(I).POROS - VLC(I) - VIC(I);
    if (MAT(I) >= SL.SOILWRC(I, 1) || VAC <= 0.0f) {
      // 1.1 Saturated, or no air space: no vapour transfer.
      SV.DVT(I) = 0.0f;
      SV.DVP(I) = 0.0f;
      SV.HUMID(I) = 1.0f;
      continue;
    }
    // 1.2 Vapour diffusivity of the soil air (m2/s), enhancement, humidity.
    const float TMP = TS(I) + TKELVIN;
    const float TRATIO = TMP / TKELVIN;
    float DV = CN.VDIFF * PRATIO * TRATIO * TRATIO;
    // The exponent is 1 unless a site says otherwise; a general power costs far more.
    DV = DV * SL.VAPCOF(I) * (SL.VAPEXP(I) == 1.0f ? VAC : std::pow(VAC, SL.VAPEXP(I)));
    const float EN = CACHE.enhancement(I, VLC(I));
    float SATVAP = 0.0f;
    const float S = CACHE.slope(I, TS(I), SATVAP, CN);
    float TLCONC = 0.0f;
    for (int K = 1; K <= SL.NSALT; ++K) TLCONC += CONC(K, I);
    SV.HUMID(I) = CACHE.humidity(I, MAT(I), TS(I), TLCONC, CN);
    SV.DVT(I) = DV * EN * SV.HUMID(I) * S;
    SV.DVP(I) = DV * SATVAP;
  }
  // 2. Interface conductances.
  CONDUC(NS, ZS, SV.DVT, SV.CONVT);
  CONDUC(NS, ZS, SV.DVP, SV.CONVP);
  // 3. Fluxes and the potential derivative used by the water balance.
  for (int I = 1; I <= NS - 1; ++I)
    QSV(I) = SV.CONVP(I) * (SV.HUMID(I) - SV.HUMID(I + 1)) + SV.CONVT(I) * (TS(I) - TS(I + 1));
  if (DCONVP == nullptr) return;
  for (int I = 1; I <= NS - 1; ++I) (*DCONVP)(I) = GMR / (TS(I) + TKELVIN) * SV.CONVP(I);
}

void QVSOIL(int NS, Array1<float, MXSOIL>& QSV, const Array1<float, MXSOIL>& ZS,
            const Array1<float, MXSOIL>& TS, const Array1<float, MXSOIL>& MAT,
            const Array1<float, MXSOIL>& VLC, const Array1<float, MXSOIL>& VIC,
            const Array2<float, MXSALT, MXSOIL>& CONC, Array1<float, MXSOIL>* DCONVP,
            QvsoilSaved& SV, const SLPARM& SL, const CONSTN& CN) {
  SoilPropertyCache fresh;
  QVSOIL(NS, QSV, ZS, TS, MAT, VLC, VIC, CONC, DCONVP, SV, fresh, SL, CN);
}

}  // namespace talm
