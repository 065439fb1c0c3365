// When a node first freezes, the Newton step has cooled it as if no latent heat were released.
// The heat it lost below its freezing point is put back into a capacity that includes the latent
// heat of the ice formed per degree, so the node ends nearer its freezing point, holding ice.
#include "properties/adjust.h"

#include "properties/frozen.h"
#include "properties/fslope.h"
#include "properties/matvl.h"
#include "properties/soluteconc.h"

namespace talm {

FrozenStatus ADJUST(int I, Array1<float, MXSOIL>& VICDT, Array1<float, MXSOIL>& VLCDT,
                    Array1<float, MXSOIL>& MATDT, Array2<float, MXSALT, MXSOIL>& CONCDT,
                    Array1<float, MXSOIL>& TSDT, const Array2<float, MXSALT, MXSOIL>& SALTDT,
                    Array1<int, MXSOIL>& ICESDT, const Array1<float, MXSOIL>& CS,
                    const SLPARM& SL, const CONSTN& CN, FrozenFailure& FAIL) {
  // 1. Melt the ice back into liquid.
  VLCDT(I) = VLCDT(I) + VICDT(I) * CN.RHOI / CN.RHOL;
  MATVL1(I, MATDT(I), VLCDT(I), SL);
  soluteConcentrations(I, VLCDT(I), CONCDT, SALTDT, SL, CN);
  VICDT(I) = 0.0f;
  // 2. Freezing point of that water.
  float TLCONC = 0.0f;
  for (int J = 1; J <= SL.NSALT; ++J) TLCONC += CONCDT(J, I);
  const float TOTPOT = MATDT(I) - TLCONC * CN.UGAS * TKELVIN / CN.G;  // total potential (m)
  const float TMPFRZ = TOTPOT * TKELVIN / (CN.LF / CN.G - TOTPOT);    // freezing point (C)
  const float TMPF = TMPFRZ + TKELVIN;                                // freezing point (K)
  // 3. Sensible heat lost below the freezing point (J/m3).
  const float ENERGY = (TMPFRZ - TSDT(I)) * CS(I);
  // 4. Apparent heat capacity of freezing (J/m3/K).
  float DLDT = 0.0f;
  FSLOPE(I, DLDT, TMPF, MATDT, CONCDT, VLCDT, SL, CN);
  const float EFFCS = CN.RHOL * CN.LF * DLDT + CS(I);
  // 5. New temperature.
  TSDT(I) = TMPFRZ - ENERGY / EFFCS;
  // 6. Ice and liquid at that temperature.
  return FROZEN(I, VLCDT, VICDT, MATDT, CONCDT, TSDT, SALTDT, ICESDT, SL, CN, FAIL);
}

}  // namespace talm
