// Root distribution of each transpiring species over the soil nodes: a triangular root
// density rising from the surface to its peak at a tenth of the rooting depth and falling to
// zero at the rooting depth; the plant's root conductance is shared out by root fraction.
#pragma once

#include "model/plants.h"
#include "model/soil.h"

namespace talm {

// Called after CANOPY when the layers are not given in the site file (P.MZCINP <= 0) and a
// canopy stands (NC > 0). For each species with P.ITYPE(J) != 0 and CS.TOTLAI(J) != 0, from
// P.ROOTDP(J) (m) and the node depths soil.ZS(1 .. NS): sets CS.ROOTDN(J, 1 .. NS) (fractions;
// they sum to 1 when the rooting depth lies within ZS(NS), and to the share of the roots
// inside the profile otherwise), CS.TOTROT(J) (their sum) and CS.RROOT(J, 1 .. NS), which
// always add up to P.RROOT0(J). A rooting depth of 0 puts all roots into node 1. Other
// species keep their distribution and get TOTROT(J) = 0.
void RTDIST(int NPLANT, CanopyStructure& CS, const Plants& P, const Soil& soil);

}  // namespace talm
