// Darcy flow of liquid water between neighbouring soil nodes, driven by the difference of matric
// potential and by gravity.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

// QSL(I) (m/s, downward) = CON(I) (MAT(I) - MAT(I+1) + ZS(I+1) - ZS(I)), I = 1 .. NS-1, with CON
// the interface hydraulic conductances (1/s), MAT the matric potentials (m) of one state and ZS
// the node depths (m).
void QLSOIL(int NS, const Array1<float, MXSOIL>& ZS, Array1<float, MXSOIL>& QSL,
            const Array1<float, MXSOIL>& CON, const Array1<float, MXSOIL>& MAT);

}  // namespace talm
