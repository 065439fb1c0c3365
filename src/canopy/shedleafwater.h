// Water the leaves of living plants can no longer hold: the leaves are gone (no leaf area in
// the growth data), buried by the snow, or hold more than their leaf area can carry (dew that
// condensed beyond it, or leaf area that shrank under the water).
#pragma once

#include "model/canopy.h"
#include "model/constants.h"
#include "model/plants.h"

namespace talm {

// For every living species (pl.ITYPE(J) != 0) the most it holds is pl.PINTRCP(J) times its
// leaf area in the layers 1 .. can.NC above the snow (cs.CANLAI; none when NC = 0); whatever
// can.PCANDT(J) holds beyond that is taken off and returned (m of water), for the caller to
// let fall onto what lies beneath. Dead material (its water is can.WCANDT) is not touched.
float shedLeafWater(Canopy& can, const Plants& pl, const CanopyStructure& cs);

}  // namespace talm
