// Liquid flux between soil nodes: conductance times the difference of hydraulic head (matric
// potential less depth), positive downward.
#include "soil/qlsoil.h"

namespace talm {

void QLSOIL(int NS, const Array1<float, MXSOIL>& ZS, Array1<float, MXSOIL>& QSL,
            const Array1<float, MXSOIL>& CON, const Array1<float, MXSOIL>& MAT) {
  for (int I = 1; I <= NS - 1; ++I) QSL(I) = CON(I) * (MAT(I) - MAT(I + 1) + ZS(I + 1) - ZS(I));
}

}  // namespace talm
