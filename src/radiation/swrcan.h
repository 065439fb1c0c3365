// Two-stream transfer of short-wave radiation down through the layers that stand above the
// ground surface, with reflection by the layers and by the surface beneath.
//
// This version carries the residue layers only: a canopy is not handled yet. When the canopy
// lands, its layers join this same level system above the residue layers (rows 2 .. 2 NC + 1)
// and the canopy layer count becomes an argument; until then the solver refuses sites with
// plants, and the short-wave balance never calls this with a canopy present.
#pragma once

#include "model/constants.h"
#include "model/model.h"
#include "radiation/radiationstate.h"

namespace talm {

// Residue of NR >= 1 nodes (res.ZR, res.RHOR, res.ALBRES, extinction DIRRES) over a surface of
// diffuse albedo ALBNXT and direct albedo ALBNXTDIR; NSP > 0 when the residue lies under snow.
// On entry DIRECT and DIFFUS arrive at the top of the residue; SUNSLP is the sun's angle above
// the surface (rad). Sets T.TDIREC, T.TDIFFU (a single node is split into two equal halves
// holding the square roots of its transmissivities, entries 1 and 2), R.SWRES(1 .. NR) and,
// when the residue is the top of the column (NSP = 0), R.SWUP(1). Under snow the radiation the
// residue sends back up is absorbed by the residue instead. On return DIRECT and DIFFUS hold
// what reaches the surface beneath.
void SWRCAN(int NSP, int NR, Radiation& R, TransmissionState& T, float& DIRECT, float& DIFFUS,
            float SUNSLP, float ALBNXT, float ALBNXTDIR, const Residue& res, float DIRRES,
            const SWRCOE& SW);

}  // namespace talm
