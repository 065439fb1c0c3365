// Apparent volumetric heat capacity of snow: the sensible heat of the ice, whose specific heat
// rises with temperature, plus the latent heat taken up by the saturated vapour of the pore
// space as it warms.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"

namespace talm {

// CSP(I) = apparent volumetric heat capacity (J/m3/K) of snow node I at temperature TSP(I) (C)
// and ice density RHOSP(I) (kg/m3), I = 1 .. NSP; the other entries are not written.
void SNOWHT(int NSP, Array1<float, MXSNOW + 1>& CSP, const Array1<float, MXSNOW + 1>& TSP,
            const Array1<float, MXSNOW + 1>& RHOSP, const CONSTN& CN);

}  // namespace talm
