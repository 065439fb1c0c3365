// Transfer coefficients of a solute in the soil: molecular diffusion through the water films,
// which grows with temperature and steeply with the liquid content, and the hydrodynamic
// dispersion of the moving water, which grows with the flux.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/soil.h"
#include "model/solutes.h"

namespace talm {

// The part of the soil diffusion coefficient that is the same for every species, at nodes
// I = 1 .. NS for one state (liquid contents VLC, m3/m3, and temperatures TS, C):
// FILM(I) = ((TS(I) + 273.16) / 273.16) VLC(I)^3 (-).
void SALTFILM(int NS, Array1<float, MXSOIL>& FILM, const Array1<float, MXSOIL>& VLC,
              const Array1<float, MXSOIL>& TS);

// Soil diffusion coefficient of species J (1 <= J <= MXSALT) at nodes I = 1 .. NS from the
// film factors of SALTFILM: DIFF(I) = FILM(I) SLTDIF(J) ASALT(I)
// = ((TS(I) + 273.16) / 273.16) VLC(I)^3 SLTDIF(J) ASALT(I) (m2/s).
void SALTK1(int NS, int J, Array1<float, MXSOIL>& DIFF, const Array1<float, MXSOIL>& FILM,
            const Solutes& SO);

// The dispersion conductance of interfaces I = 1 .. S.NS-1 (m/s):
// DISP(I) = |QSL(I)| DISPER(I) / (ZS(I+1) - ZS(I)), the same for every species. Added to the
// diffusion conductance of SALTK1 and CONDUC, which already carries the liquid content
// (theta Dm tau), it gives theta D over the node spacing for the balance
// theta R dc/dt = d/dz(theta D dc/dz) - QSL dc/dz, with theta D = theta Dm tau + DISPER |QSL|.
// QSL is the liquid flux of each interface (m/s, downward); S supplies NS and ZS.
void SALTK2(Array1<float, MXSOIL>& DISP, const Soil& S, const Array1<float, MXSOIL>& QSL,
            const Solutes& SO);

}  // namespace talm
