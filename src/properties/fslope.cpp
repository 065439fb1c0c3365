// Temperature derivative of the liquid content of frozen soil: the matric potential follows the
// ice-equilibrium potential with slope LF / (G TMP), less the osmotic potential, which grows as
// freezing concentrates the solutes in less liquid water.
#include "properties/fslope.h"

#include "properties/matvl.h"

namespace talm {

void FSLOPE(int I, float& DLDT, float TMP, const Array1<float, MXSOIL>& MAT,
            const Array2<float, MXSALT, MXSOIL>& CONC, const Array1<float, MXSOIL>& VLC,
            const SLPARM& SL, const CONSTN& CN) {
  // 1. Osmotic terms.
  const float RB = CN.RHOL / SL.RHOB(I);
  float CNCGAS = 0.0f;
  float CRT = 0.0f;
  for (int J = 1; J <= SL.NSALT; ++J) {
    const float DKQ = VLC(I) * RB + SL.SALTKQ(J, I);
    CNCGAS += CONC(J, I) * CN.UGAS;
    CRT += CONC(J, I) * CN.UGAS * TMP * RB / DKQ;
  }
  // 2. Slope of the retention curve.
  float DLDM = 0.0f;
  MATVL3(I, MAT(I), VLC(I), DLDM, SL);
  // 3. Slope of the equilibrium.
  DLDT = DLDM <= 0.0f ? 0.0f : (CN.LF / TMP + CNCGAS) / (CN.G / DLDM + CRT);
}

}  // namespace talm
