// Long-wave balance: the sky radiation enters the top; canopy and residue layers exchange it
// with the ground surface, which absorbs its emissivity of what reaches it and emits at its
// temperature over the step. Residue buried by snow exchanges no long-wave.
#include "radiation/lwrbal.h"

#include "model/topmaterial.h"
#include "radiation/lwratm.h"
#include "radiation/lwrcan.h"

namespace talm {

void LWRBAL(Radiation& R, LwrbalSaved& L, const Canopy& can, const Snow& snow,
            const Residue& res, const Soil& soil, const StepControl& step, float CLOUDS,
            const TransmissionState& T, const LWRCOF& LW) {
  const int NC = can.NC;
  const int NSP = snow.NSP;
  const int NR = res.NR;
  const TopMaterial GROUND = topMaterial(NSP, NR);  // the top of the ground, beneath any canopy
  const float WDT = step.W.WDT;

  // 1. Sky radiation.
  float ABOVE;
  LWRATM(ABOVE, CLOUDS, step, LW);
  R.LWDOWN(1) = ABOVE;

  // 2. Emission of the ground surface over the step.
  const float EMITSFC = GROUND != TopMaterial::Snow
                            ? linearEmission(LW.EMITS, soil.TS(1), soil.TSDT(1), WDT, LW.STEFAN)
                            : linearEmission(LW.EMITSP, snow.TSP(1), snow.TSPDT(1), WDT, LW.STEFAN);

  // 3. Canopy, with the residue beneath it unless snow covers the residue.
  if (NC > 0) {
    for (int I = 1; I <= NC; ++I)
      for (int J = 1; J <= can.NPLANT; ++J) L.TLCLWR(J, I) = can.TLCDT(J, I);
    const int NRX = GROUND == TopMaterial::Residue ? NR : 0;
    LWRCAN(NC, NRX, NSP, ABOVE, EMITSFC, R, can, res, T, LW, step.W, L.CAN);
  }

  if (GROUND != TopMaterial::Snow) {
    // 4. Without snow: residue alone, then the soil surface.
    if (NR > 0 && NC == 0) LWRCAN(0, NR, NSP, ABOVE, EMITSFC, R, can, res, T, LW, step.W, L.CAN);
    R.LWSOIL = LW.EMITS * ABOVE - EMITSFC;
    if (NC == 0 && GROUND == TopMaterial::Soil) R.LWUP(1) = (1.0f - LW.EMITS) * ABOVE + EMITSFC;
  } else {
    // 5. With snow: only the top snow node exchanges long-wave.
    R.LWSNOW = LW.EMITSP * ABOVE - EMITSFC;
    R.LWSOIL = 0.0f;
    for (int I = 1; I <= NR; ++I) R.LWRES(I) = 0.0f;
    R.LWUP(NC + 1) = (1.0f - LW.EMITSP) * ABOVE + EMITSFC;
  }
}

}  // namespace talm
