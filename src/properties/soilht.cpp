// Heat capacity of soil per unit volume: the sum over air, ice, liquid water, organic matter and
// mineral solids of volume fraction times density times specific heat. In unsaturated soil the
// air holds vapour near saturation, whose density rises with temperature: warming the node
// evaporates water and stores its latent heat, which is added as an apparent capacity.
#include "properties/soilht.h"

#include <cmath>

#include "properties/vslope.h"

namespace talm {

SoilHtNode soilHtNode(int I, const SLPARM& SL, const CONSTN& CN) {
  const float XSM = 1.0f - SL.OM(I);  // mineral fraction, rock included (-)
  SoilHtNode V;
  V.VSOLID = 1.0f - XSM * SL.RHOB(I) / CN.RHOM - SL.OM(I) * SL.RHOB(I) / CN.RHOOM;
  V.CSOM = SL.OM(I) * SL.RHOB(I) * CN.COM;
  V.CSM = XSM * SL.RHOB(I) * CN.CM;
  return V;
}

float sensibleHeatCapacity(const SoilHtNode& V, float VLC, float VIC, const CONSTN& CN, float& VAC) {
  VAC = V.VSOLID - VLC - VIC;
  if (VAC < 0.0f) VAC = 0.0f;
  return VAC * CN.RHOA * CN.CA + VIC * CN.RHOI * CN.CI + VLC * CN.RHOL * CN.CL + V.CSOM + V.CSM;
}

float heatCapacityHumidity(float MAT, float TS, float TLCONC, const CONSTN& CN) {
  const float TMP = TS + TKELVIN;
  const float TOTPOT = MAT - TLCONC * CN.UGAS * TMP / CN.G;
  return kelvinHumidity(TOTPOT, TMP, CN);
}

void SOILHT(int NS, Array1<float, MXSOIL>& CS, const Array1<float, MXSOIL>& VLC,
            const Array1<float, MXSOIL>& VIC, const Array1<float, MXSOIL>& TS,
            const Array1<float, MXSOIL>& MAT, const Array2<float, MXSALT, MXSOIL>& CONC,
            const SLPARM& SL, const CONSTN& CN) {
  for (int I = 1; I <= NS; ++I) {
    // 1, 2. Air content and the sensible heat capacity of the constituents.
    float VAC = 0.0f;
    CS(I) = sensibleHeatCapacity(soilHtNode(I, SL, CN), VLC(I), VIC(I), CN, VAC);
    // 3. Latent heat of the vapour in the air of an unsaturated node.
    if (MAT(I) < SL.SOILWRC(I, 1) && VAC > 0.0f) {
      float TLCONC = 0.0f;
      for (int J = 1; J <= SL.NSALT; ++J) TLCONC += CONC(J, I);
      const float HUMID = heatCapacityHumidity(MAT(I), TS(I), TLCONC, CN);
      float S = 0.0f;
      float SATV = 0.0f;
      VSLOPE(S, SATV, TS(I), CN);
      CS(I) = latentHeatCapacity(CS(I), VAC, HUMID, S, CN);
    }
  }
}

}  // namespace talm
