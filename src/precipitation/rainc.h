// Interception of precipitation by the plant canopy.
#pragma once

#include "model/array.h"
#include "model/canopy.h"
#include "model/constants.h"
#include "model/plants.h"

namespace talm {

// The canopy above the snow intercepts (1 - product of TDIRCC) of RAIN (m); each living species
// stores its share by leaf area in PCANDT(J), up to PINTRCP(J) times its leaf area index, and
// dead material wets WCANDT(I) of its layers up to WCMAX (nothing in a layer where it has no dry
// mass), passing any excess to its next lower layer. RAIN is lowered by what is stored. Reads cs.CANLAI, cs.DRYCAN, cs.TOTLAI, pl.ITYPE,
// pl.PINTRCP, pl.WCMAX.
// TDIRCC(I), I = 1 .. NC, is the direct-beam transmissivity of canopy layer I for a vertical
// beam: what the canopy transmissivity operation gives for a sun altitude of 1.57 rad and an
// angle above the surface of 1.5708 - SLOPE. The caller computes it with the canopy optics of
// the step.
void RAINC(Canopy& can, const Plants& pl, const CanopyStructure& cs,
           const Array1<float, MXCAN>& TDIRCC, float& RAIN, const CONSTN& CN);

}  // namespace talm
