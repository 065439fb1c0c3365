// Residue-air water exchange: the residue holds water in equilibrium with the humidity of the
// air around it and moves towards it through a transfer resistance; and vapour diffusion
// between the air of neighbouring residue nodes.
#include "residue/resvap.h"

#include "properties/reshum.h"
#include "properties/vslope.h"

namespace talm {

void RESVAP(Residue& RES, const Array1<float, MXRES + 1>& UR, const TimeWeights& W,
            const RSPARM& RS, const CONSTN& CN, ResidueBalanceSaved& SV) {
  for (int I = 1; I <= RES.NR; ++I) {
    const float DZ = residueNodeThickness(I, RES.NR, RES.ZR);
    // 1. Humidity in equilibrium with the residue, and saturation, at both ends of the sub-step.
    float HUMT = 0.0f, HUMDT = 0.0f, DHDW = 0.0f, S = 0.0f, SATV = 0.0f, SATVDT = 0.0f;
    RESHUM(1, HUMT, DHDW, RES.GMC(I), RES.TR(I), RS, CN);
    RESHUM(1, HUMDT, DHDW, RES.GMCDT(I), RES.TRDT(I), RS, CN);
    VSLOPE(S, SATV, RES.TR(I), CN);
    VSLOPE(S, SATVDT, RES.TRDT(I), CN);
    // 2. Exchange with the air of the node.
    SV.EVAPK(I) = 1.0f / RES.RESCOF;
    SV.EVAP(I) = (W.WT * (RES.VAPR(I) - HUMT * SATV) + W.WDT * (RES.VAPRDT(I) - HUMDT * SATVDT)) *
                 SV.EVAPK(I);
    // 3. Water content at the end of the sub-step.
    RES.GMCDT(I) = RES.GMC(I) + UR(I) + SV.EVAP(I) * W.DT / DZ / RES.RHOR(I);
    // 4. The residue cannot give more than it holds nor hold more than its largest content.
    if (RES.GMCDT(I) < 0.0f || RES.GMCDT(I) > RES.GMCMAX) {
      RES.GMCDT(I) = RES.GMCDT(I) < 0.0f ? 0.0f : RES.GMCMAX;
      SV.EVAP(I) = (RES.GMCDT(I) - RES.GMC(I) - UR(I)) * DZ * RES.RHOR(I) / W.DT;
    }
  }
}

void QVRES(Array1<float, MXRES + 1>& QVR, const Array1<float, MXRES + 1>& CONV,
           const Residue& RES, const TimeWeights& W) {
  for (int I = 1; I <= RES.NR; ++I) {
    QVR(I) = CONV(I) * (W.WDT * (RES.VAPRDT(I) - RES.VAPRDT(I + 1)) +
                        W.WT * (RES.VAPR(I) - RES.VAPR(I + 1)));
  }
}

}  // namespace talm
