// Residue interception: from the top node down, each node catches the fraction of the passing
// rain its mass intercepts, keeps it up to its largest water content and exchanges heat with it.
#include "precipitation/rainrs.h"

#include "model/nodethickness.h"
#include "radiation/transr.h"
#include "residue/resht.h"

namespace talm {

void RAINRS(Residue& res, float TRAIN, float& RAIN, float DIRRES, float SLOPE,
            const SWRCOE& SW, const CONSTN& CN) {
  const int NR = res.NR;
  const auto& ZR = res.ZR;
  // 1. Transmissivity for rain falling vertically, and heat capacity before wetting.
  const float ANGLE = 1.5708f - SLOPE;
  Array1<float, MXRES + 1> TDIREC, TDIFFU, CRES;
  TRANSR(NR, TDIREC, TDIFFU, res, ANGLE, DIRRES, SW);
  RESHT(NR, CRES, res.GMCDT, res.RHOR, CN);
  // 2. Node by node from the top.
  for (int I = 1; I <= NR; ++I) {
    // 2.1 Thickness the node stands for.
    const float DZ = nodeThickness(ZR, I, NR);
    // 2.2 Caught water.
    float RINTER = (1.0f - TDIREC(I)) * RAIN;
    res.GMCDT(I) += RINTER * CN.RHOL / (DZ * res.RHOR(I));
    RAIN -= RINTER;
    // 2.3 What the node cannot hold passes on.
    if (res.GMCDT(I) > res.GMCMAX) {
      const float EXCESS = (res.GMCDT(I) - res.GMCMAX) * res.RHOR(I) * DZ / CN.RHOL;
      RINTER -= EXCESS;
      RAIN += EXCESS;
      res.GMCDT(I) = res.GMCMAX;
    }
    // 2.4 Mixing temperature of residue and kept water.
    const float RAINHT = RINTER * CN.RHOL * CN.CL;
    const float RESIHT = CRES(I) * DZ;
    res.TRDT(I) += (TRAIN - res.TRDT(I)) * RAINHT / (RAINHT + RESIHT);
  }
}

}  // namespace talm
