// Residue-air water exchange: the residue holds water in equilibrium with the humidity of the
// air around it and moves towards it through a transfer resistance; and vapour diffusion
// between the air of neighbouring residue nodes.
#include "residue/resvap.h"

#include <cmath>

#include "properties/reshum.h"
#include "properties/vslope.h"

namespace talm {

namespace {

// Water content G of the residue at the end of the sub-step that holds what it started with
// plus what the exchange with its air brings, the exchange being taken at G itself:
//   G = BASE - C * h(G) * SATVDT,
// with h the equilibrium humidity at G (h(0) = 0). The right-hand side falls as G grows, so
// there is one root; it is found by Newton steps kept inside a bracket, from the content held
// on entry, and the limits 0 and GMCMAX hold it. Returns dG/dBASE: 1 / (1 + C SATVDT dh/dG) at
// the root, 0 when a limit holds the content.
float implicitContent(float& G, float BASE, float C, float SATVDT, float TRDT, const RSPARM& RS,
                     const CONSTN& CN, float GMCMAX) {
  float H = 0.0f, DHDW = 0.0f;
  if (BASE <= 0.0f) {
    G = 0.0f;
    return 0.0f;
  }
  float top = GMCMAX;
  RESHUM(1, H, DHDW, top, TRDT, RS, CN);
  if (GMCMAX + C * H * SATVDT <= BASE) {
    G = GMCMAX;
    return 0.0f;
  }
  float lo = 0.0f, hi = GMCMAX;
  if (!(G > lo && G < hi)) G = 0.5f * (lo + hi);
  for (int k = 0; k < 50; ++k) {
    RESHUM(1, H, DHDW, G, TRDT, RS, CN);
    const float F = G - BASE + C * H * SATVDT;
    if (F > 0.0f) {
      hi = G;
    } else {
      lo = G;
    }
    float next = G - F / (1.0f + C * SATVDT * DHDW);
    if (!(next >= lo && next <= hi)) next = 0.5f * (lo + hi);
    const bool done = std::fabs(next - G) <= 1.0e-6f * G || hi - lo <= 1.0e-7f * hi;
    G = next;
    if (done) break;
  }
  RESHUM(1, H, DHDW, G, TRDT, RS, CN);
  return 1.0f / (1.0f + C * SATVDT * DHDW);
}

}  // namespace

void RESVAP(Residue& RES, const Array1<float, MXRES + 1>& UR, const TimeWeights& TW,
            const RSPARM& RS, const CONSTN& CN, ResidueBalanceSaved& SV) {
  for (int I = 1; I <= RES.NR; ++I) {
    const float DZ = residueNodeThickness(I, RES.NR, RES.ZR);
    // 1. Humidity in equilibrium with the residue at the begin of the sub-step, and saturation
    //    at both ends.
    float HUMT = 0.0f, DHDW = 0.0f, S = 0.0f, SATV = 0.0f, SATVDT = 0.0f;
    RESHUM(1, HUMT, DHDW, RES.GMC(I), RES.TR(I), RS, CN);
    VSLOPE(S, SATV, RES.TR(I), CN);
    VSLOPE(S, SATVDT, RES.TRDT(I), CN);
    SV.EVAPK(I) = 1.0f / RES.RESCOF;
    // 2, 3. The exchange over the sub-step and the end content that results from it, solved
    //    together: the content at the end of the sub-step sets the equilibrium humidity of the
    //    end state. Solving them together (rather than taking the humidity at the content of the
    //    last iteration) keeps a residue that exchanges water quickly with its air from swinging
    //    between iterations; the root is the same.
    const float TOMASS = TW.DT / DZ / RES.RHOR(I);  // kg/m2/s of exchange as kg/kg over the sub-step
    const float BASE = RES.GMC(I) + UR(I) +
                       (TW.WT * (RES.VAPR(I) - HUMT * SATV) + TW.WDT * RES.VAPRDT(I)) * SV.EVAPK(I) * TOMASS;
    const float C = TW.WDT * SV.EVAPK(I) * TOMASS;
    // 4. The limits 0 and GMCMAX hold within the solution, so EVAP is always the water the
    //    residue of the node really gained.
    const float DGDB = implicitContent(RES.GMCDT(I), BASE, C, SATVDT, RES.TRDT(I), RS, CN, RES.GMCMAX);
    SV.EVAP(I) = (RES.GMCDT(I) - RES.GMC(I) - UR(I)) / TOMASS;
    // The exchange follows the air's vapour density less than EVAPK says, as the content
    // moves with it (and not at all while a limit holds the content).
    SV.DEVDV(I) = TW.WDT * SV.EVAPK(I) * DGDB;
  }
}

void QVRES(Array1<float, MXRES + 1>& QVR, const Array1<float, MXRES + 1>& CONV,
           const Residue& RES, const TimeWeights& TW) {
  for (int I = 1; I <= RES.NR; ++I) {
    QVR(I) = CONV(I) * (TW.WDT * (RES.VAPRDT(I) - RES.VAPRDT(I + 1)) +
                        TW.WT * (RES.VAPR(I) - RES.VAPR(I + 1)));
  }
}

}  // namespace talm
