// Change of the liquid water content of a frozen soil node with temperature.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"

namespace talm {

// DLDT = d(theta)/dT (1/K) of node I at the temperature TMP (K), matric potential MAT(I) (m),
// concentrations CONC(J,I) (mol/kg water) and liquid content VLC(I) (m3/m3); zero above air entry.
void FSLOPE(int I, float& DLDT, float TMP, const Array1<float, MXSOIL>& MAT,
            const Array2<float, MXSALT, MXSOIL>& CONC, const Array1<float, MXSOIL>& VLC,
            const SLPARM& SL, const CONSTN& CN);

}  // namespace talm
