// Transfer coefficients of a solute in the soil: molecular diffusion through the water films,
// which grows with temperature and steeply with the liquid content, and the hydrodynamic
// dispersion of the moving water, which grows with the flux.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/soil.h"
#include "model/solutes.h"

namespace talm {

// Soil diffusion coefficient of species J (1 <= J <= MXSALT) at nodes I = 1 .. NS, for one state
// (liquid contents VLC, m3/m3, and temperatures TS, C):
// DIFF(I) = ((TS(I) + 273.16) / 273.16) VLC(I)^3 SLTDIF(J) ASALT(I) (m2/s).
void SALTK1(int NS, int J, Array1<float, MXSOIL>& DIFF, const Array1<float, MXSOIL>& VLC,
            const Array1<float, MXSOIL>& TS, const Solutes& SO);

// Adds the dispersion conductance of interfaces I = 1 .. S.NS-1 to CON (m/s):
// |QSL(I)| DISPER(I) / (ZS(I+1) - ZS(I)). Added to the diffusion conductance of SALTK1 and
// CONDUC, which already carries the liquid content (theta Dm tau), CON is theta D over the node
// spacing for the balance theta R dc/dt = d/dz(theta D dc/dz) - QSL dc/dz, with
// theta D = theta Dm tau + DISPER |QSL|. QSL is the liquid flux of each interface (m/s,
// downward); S supplies NS and ZS.
void SALTK2(Array1<float, MXSOIL>& CON, const Soil& S, const Array1<float, MXSOIL>& QSL,
            const Solutes& SO);

}  // namespace talm
