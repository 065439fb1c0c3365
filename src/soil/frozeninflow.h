// Limit on the liquid water that flows into a frozen soil node: ice blocks the pores, so the node
// may take in no more in a step than the pore space it had free at the start of the step.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "model/soil.h"
#include "properties/weight.h"
#include "soil/soilstate.h"

namespace talm {

// For every node I = 1 .. NS-1 holding ice (S.VICDT(I) > 0) whose net liquid inflow
// QSL(I-1) - QSL(I) (m/s) exceeds its free pore space at the start of the step,
// dz (SOILWRC(I,2) - S.VLC(I) - S.VIC(I)) / TW.DT, cuts the flux on the inflow side so that the
// node receives exactly that space, and sets the hydraulic conductance CON (1/s) of the cut
// interface to 0. Sets FLAGS from the flux directions when FLAGS is not null. TW.DT > 0.
void limitFrozenInflow(int NS, const Soil& S, TimeWeights TW, Array1<float, MXSOIL>& QSL,
                       Array1<float, MXSOIL>& CON, UpstreamFlags* FLAGS, const SLPARM& SL);

}  // namespace talm
