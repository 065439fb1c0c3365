// Heat capacity of soil per unit volume: the sum over air, ice, liquid water, organic matter and
// mineral solids of volume fraction times density times specific heat. In unsaturated soil the
// air holds vapour near saturation, whose density rises with temperature: warming the node
// evaporates water and stores its latent heat, which is added as an apparent capacity.
#include "properties/soilht.h"

#include <cmath>

#include "properties/vslope.h"

namespace talm {

void SOILHT(int NS, Array1<float, MXSOIL>& CS, const Array1<float, MXSOIL>& VLC,
            const Array1<float, MXSOIL>& VIC, const Array1<float, MXSOIL>& TS,
            const Array1<float, MXSOIL>& MAT, const Array2<float, MXSALT, MXSOIL>& CONC,
            const SLPARM& SL, const CONSTN& CN) {
  for (int I = 1; I <= NS; ++I) {
    // 1. Mineral fraction (rock included) and air content.
    const float XSM = 1.0f - SL.OM(I);
    float VAC =
        1.0f - XSM * SL.RHOB(I) / CN.RHOM - SL.OM(I) * SL.RHOB(I) / CN.RHOOM - VLC(I) - VIC(I);
    if (VAC < 0.0f) VAC = 0.0f;
    // 2. Sensible heat capacity of the constituents.
    CS(I) = VAC * CN.RHOA * CN.CA + VIC(I) * CN.RHOI * CN.CI + VLC(I) * CN.RHOL * CN.CL +
            SL.OM(I) * SL.RHOB(I) * CN.COM + XSM * SL.RHOB(I) * CN.CM;
    // 3. Latent heat of the vapour in the air of an unsaturated node.
    if (MAT(I) < SL.SOILWRC(I, 1) && VAC > 0.0f) {
      float TLCONC = 0.0f;
      for (int J = 1; J <= SL.NSALT; ++J) TLCONC += CONC(J, I);
      const float TMP = TS(I) + TKELVIN;
      const float TOTPOT = MAT(I) - TLCONC * CN.UGAS * TMP / CN.G;
      const float HUMID = kelvinHumidity(TOTPOT, TMP, CN);
      float S = 0.0f;
      float SATV = 0.0f;
      VSLOPE(S, SATV, TS(I), CN);
      CS(I) = CS(I) + VAC * CN.LV * HUMID * S;
    }
  }
}

}  // namespace talm
