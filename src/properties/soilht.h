// Volumetric heat capacity of the soil nodes, with the latent heat stored by the vapour of the
// soil air.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"

namespace talm {

// CS(I) (J/m3/K), I = 1 .. NS, from the liquid and ice contents VLC, VIC (m3/m3), the
// temperatures TS (C), the matric potentials MAT (m) and the concentrations CONC(J,I)
// (mol/kg water).
void SOILHT(int NS, Array1<float, MXSOIL>& CS, const Array1<float, MXSOIL>& VLC,
            const Array1<float, MXSOIL>& VIC, const Array1<float, MXSOIL>& TS,
            const Array1<float, MXSOIL>& MAT, const Array2<float, MXSALT, MXSOIL>& CONC,
            const SLPARM& SL, const CONSTN& CN);

}  // namespace talm
