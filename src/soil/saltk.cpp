// Diffusion and dispersion coefficients of a solute in the soil. Diffusion follows the
// tortuosity of the water films (the cube of the liquid content, scaled per node) and the
// temperature; dispersion is the dispersivity times the liquid flux across an interface.
#include "soil/saltk.h"

#include <cmath>

#include "model/constants.h"
#include "model/solutes.h"

namespace talm {

void SALTFILM(int NS, Array1<float, MXSOIL>& FILM, const Array1<float, MXSOIL>& VLC,
              const Array1<float, MXSOIL>& TS) {
  for (int I = 1; I <= NS; ++I) FILM(I) = ((TS(I) + TKELVIN) / TKELVIN) * VLC(I) * VLC(I) * VLC(I);
}

void SALTK1(int NS, int J, Array1<float, MXSOIL>& DIFF, const Array1<float, MXSOIL>& FILM,
            const Solutes& SO) {
  const float SLTDIF = SO.SLTDIF(J);
  for (int I = 1; I <= NS; ++I) DIFF(I) = FILM(I) * SLTDIF * SO.ASALT(I);
}

// The dispersive flux is DISPER |v| theta dc/dz = DISPER |QSL| dc/dz: the pore-water speed
// v = QSL / theta times the water content that carries the flux, so the content cancels and the
// conductance, like that of diffusion (DIFF already holds theta), is per unit area of soil.
void SALTK2(Array1<float, MXSOIL>& DISP, const Soil& S, const Array1<float, MXSOIL>& QSL,
            const Solutes& SO) {
  for (int I = 1; I <= S.NS - 1; ++I) {
    DISP(I) = std::fabs(QSL(I)) * SO.DISPER(I) / (S.ZS(I + 1) - S.ZS(I));
  }
}

}  // namespace talm
