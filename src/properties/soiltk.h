// Thermal conductivity of the soil nodes from their solid make-up and their water, ice and air.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "properties/propertiesstate.h"

namespace talm {

// TK(I) (W/m/K), I = 1 .. NS, from the liquid contents VLC and ice contents VIC (m3/m3).
void SOILTK(int NS, Array1<float, MXSOIL>& TK, const Array1<float, MXSOIL>& VLC,
            const Array1<float, MXSOIL>& VIC, SoilTkSaved& SAVED, const SLPARM& SL,
            const CONSTN& CN);

}  // namespace talm
