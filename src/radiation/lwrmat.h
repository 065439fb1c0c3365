// Long-wave terms of the energy-balance Jacobian: the derivatives of the net long-wave gains
// of the radiating nodes with respect to their own end-of-step temperatures and those of the
// neighbouring radiating nodes.
#pragma once

#include "model/canopy.h"
#include "model/constants.h"
#include "model/residue.h"
#include "model/snow.h"
#include "model/soil.h"
#include "model/systems.h"
#include "model/timeweights.h"
#include "properties/weight.h"
#include "radiation/radiationstate.h"

namespace talm {

// The first writer of the energy rows in each iteration (after LWRBAL): it ASSIGNS, so the
// rows of the previous iteration are cleared. Rows are numbered canopy 1 .. NC, snow, residue,
// soil. Written, with N the row of each node:
//   B1(1) = 0;
//   canopy: B1 = C1 = 0 on rows 1 .. NC and A1 = 0 on rows 2 .. NC+1 (no long-wave terms);
//   no snow: every residue row (B1, its coupling A1 to the row above when a radiating node lies
//     there, C1 to the row below), A1 of the soil row 1 and B1 of soil row 1; C1 of the row
//     above soil node 1 when it is a residue row;
//   snow: B1 of the top snow row (0 when it holds liquid water), A1 of that row when a canopy
//     lies above (0) and C1 of the lowest canopy row; B1 (NSP > 1) and C1 of the bottom snow
//     row; A1 = B1 = C1 = 0 on the NR residue rows and soil row 1 under the snow.
//   Interior snow rows and D1 are not touched.
// Uses the begin-of-step temperatures snow.TSP(1), res.TR, soil.TS(1), the end flag
// snow.ICESPT(1), T.TDIFFU and the end weight TW.WDT.
void LWRMAT(Systems& S, const Canopy& can, const Snow& snow, const Residue& res,
            const Soil& soil, const TransmissionState& T, const LWRCOF& LW,
            const TimeWeights& TW);

}  // namespace talm
