// Interception of rain by the surface residue.
#pragma once

#include "model/constants.h"
#include "model/residue.h"

namespace talm {

// Each residue node of res (NR >= 1) catches the part of RAIN (m) that a vertical beam could
// not pass through it (transmissivity with extinction DIRRES on a slope SLOPE, rad), up to
// res.GMCMAX; its water content GMCDT rises and its temperature TRDT moves towards the rain
// temperature TRAIN (C) by the heat capacities of residue and caught water. RAIN is lowered
// by what is kept.
void RAINRS(Residue& res, float TRAIN, float& RAIN, float DIRRES, float SLOPE,
            const SWRCOE& SW, const CONSTN& CN);

}  // namespace talm
