// What the canopy layering keeps from one step to the next: the layer layout it last made, and
// the canopy as the snow left it.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

// What the canopy layering keeps from one call to the next (one per model).
struct CanopySaved {
  int NCLAST = 0;                           // number of layers at the previous call (-)
  int MZC = 0;                              // number of layers given in the site file, |MZCINP| (-)
  Array1<float, MXCAN + 1> ZZC{};           // given layer node depths below the canopy top;
                                            // ZZC(MZC+1) the given canopy height (m)
  Array1<float, MXCAN> DZCAN{};             // thickness of each given layer (m)
  Array1<float, MXCAN> ZMID{};              // height above the ground of the lower boundary of
                                            // each given layer, 0 for the lowest (m)
  Array2<float, MXPLNT, MXCAN> CCANLAI{};   // given leaf area index of species J in layer I (m2/m2)
  Array2<float, MXPLNT, MXCAN> DDRYCAN{};   // given dry biomass of species J in layer I (kg/m2)
  Array1<float, MXPLNT> PLANTW{};           // dry biomass of species J above the snow (kg/m2)
  float SNODEPTH = 0.0f;                    // depth of the snowpack, 0 without snow (m)
  float PLTHMAX = 0.0f;                     // height of the tallest species with leaves (m)
};

}  // namespace talm
