// Direct and diffuse short-wave transmissivities of the residue nodes, from the residue mass
// each node stands for.
#pragma once

#include "model/array.h"
#include "model/constants.h"
#include "model/residue.h"

namespace talm {

// Sets TDIREC(1 .. NR) and TDIFFU(1 .. NR) for the residue nodes res.ZR, res.RHOR
// (ZR(NR+1) the residue thickness). ANGLE is the sun's angle above the surface (rad); DIRRES
// the extinction of the direct beam per unit residue mass (per t/ha). Needs NR >= 1.
void TRANSR(int NR, Array1<float, MXRES + 1>& TDIREC, Array1<float, MXRES + 1>& TDIFFU,
            const Residue& res, float ANGLE, float DIRRES, const SWRCOE& SW);

}  // namespace talm
