// Long-wave exchange through the canopy layers and residue nodes that stand over the ground:
// emission and absorption of each layer, solved as a two-stream level system.
#pragma once

#include "model/canopy.h"
#include "model/constants.h"
#include "model/radiation.h"
#include "model/residue.h"
#include "model/timeweights.h"
#include "properties/weight.h"
#include "radiation/radiationstate.h"

namespace talm {

// Emission of a surface of emissivity EMIT over the step, linearised about its begin-of-step
// temperature T (C) towards its end-of-step temperature TDT (C) with end weight WDT (W/m2).
inline float linearEmission(float EMIT, float T, float TDT, float WDT, float STEFAN) {
  const float TK = T + TKELVIN;
  const float TK3 = TK * TK * TK;
  return EMIT * STEFAN * (TK3 * TK + 4.0f * WDT * TK3 * (TDT - T));
}

// NC canopy layers over NR residue nodes (either may be 0, NC + NR >= 1), over the ground
// surface (snow when NSP > 0, else soil) that emits EMITSFC (W/m2). On entry ABOVE is the
// long-wave entering the top layer; on return the downward long-wave reaching the surface.
// Reads the leaf temperatures can.TLC/TLCDT (species 1 .. can.NPLANT), res.TR/TRDT and the
// transmission state T (TDIFFC, DIFKL, FDDU, TDIFFU). Sets R.LWCAN(J, 1 .. NC) with the layer
// sum in J = NPLANT+1, R.LWRES(1 .. NR), R.LWDOWN and R.LWUP at the canopy levels
// 1 .. NC+1 (with NC = 0 and no snow, R.LWUP(1)). A canopy layer without leaf area is taken
// as fully transparent. S keeps the part of the system that does not depend on the
// temperatures from one call to the next (made again when its inputs change).
void LWRCAN(int NC, int NR, int NSP, float& ABOVE, float EMITSFC, Radiation& R,
            const Canopy& can, const Residue& res, const TransmissionState& T,
            const LWRCOF& LW, const TimeWeights& TW, LwrcanSaved& S);

}  // namespace talm
