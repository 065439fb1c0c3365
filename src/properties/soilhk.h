// Unsaturated hydraulic conductivity of the soil nodes, reduced where ice fills the pores.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"

namespace talm {

// HK(I) (m/s), I = 1 .. NS, from the matric potentials MAT (m) and ice contents VIC (m3/m3).
void SOILHK(int NS, Array1<float, MXSOIL>& HK, const Array1<float, MXSOIL>& MAT,
            const Array1<float, MXSOIL>& VIC, const SLPARM& SL, const CONSTN& CN);

}  // namespace talm
