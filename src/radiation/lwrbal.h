// Long-wave balance of the column for the current iterate: sky radiation, emission of the
// ground surface, and the exchange through canopy and residue.
#pragma once

#include "model/canopy.h"
#include "model/constants.h"
#include "model/radiation.h"
#include "model/residue.h"
#include "model/snow.h"
#include "model/soil.h"
#include "model/step.h"
#include "radiation/radiationstate.h"

namespace talm {

// Called at the start of every iteration, before LWRMAT and SOURCE. Reads the begin and end
// temperatures of leaves (can.TLC/TLCDT), snow (snow.TSP/TSPDT), residue (res.TR/TRDT) and soil
// (soil.TS/TSDT), the air values and the time weights in step, the day's cloud cover CLOUDS and
// the transmission state T as the short-wave balance of the step left it.
// Sets R.LWDOWN(1) (the sky radiation); R.LWCAN (NC > 0); R.LWRES(1 .. NR) (0 under snow);
// R.LWSOIL (0 under snow); R.LWSNOW (with snow only); R.LWUP(1) and, with a canopy, R.LWDOWN,
// R.LWUP at the canopy levels; with snow R.LWUP(NC+1); and L.TLCLWR = can.TLCDT (NC > 0).
void LWRBAL(Radiation& R, LwrbalSaved& L, const Canopy& can, const Snow& snow,
            const Residue& res, const Soil& soil, const StepControl& step, float CLOUDS,
            const TransmissionState& T, const LWRCOF& LW);

}  // namespace talm
