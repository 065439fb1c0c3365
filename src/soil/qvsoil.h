// Vapour flux through the soil air between neighbouring nodes: isothermal diffusion driven by the
// humidity of the soil air, and thermal diffusion driven by temperature, enhanced by the liquid.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "soil/soilstate.h"

namespace talm {

struct SoilPropertyCache;  // soil/propertycache.h

// For one state of the soil (begin or end of step: TS (C), MAT (m), VLC, VIC (m3/m3), CONC
// (mol/kg water)) and the node depths ZS (m): the vapour flux QSV(I) from node I to I+1
// (kg/m2/s, downward) and, when DCONVP is given, DCONVP(I), the derivative of QSV(I) with
// respect to MAT(I) (kg/m2/s per m), I = 1 .. NS-1. A node at or above air entry, or without air space, has
// saturated air and passes no vapour to either neighbour. CN.PRESUR <= 0 (not set) counts as
// the reference pressure P0.
void QVSOIL(int NS, Array1<float, MXSOIL>& QSV, const Array1<float, MXSOIL>& ZS,
            const Array1<float, MXSOIL>& TS, const Array1<float, MXSOIL>& MAT,
            const Array1<float, MXSOIL>& VLC, const Array1<float, MXSOIL>& VIC,
            const Array2<float, MXSALT, MXSOIL>& CONC, Array1<float, MXSOIL>* DCONVP,
            QvsoilSaved& SV, const SLPARM& SL, const CONSTN& CN);

// The same, with the node properties taken from CACHE where a node's state is unchanged.
void QVSOIL(int NS, Array1<float, MXSOIL>& QSV, const Array1<float, MXSOIL>& ZS,
            const Array1<float, MXSOIL>& TS, const Array1<float, MXSOIL>& MAT,
            const Array1<float, MXSOIL>& VLC, const Array1<float, MXSOIL>& VIC,
            const Array2<float, MXSALT, MXSOIL>& CONC, Array1<float, MXSOIL>* DCONVP,
            QvsoilSaved& SV, SoilPropertyCache& CACHE, const SLPARM& SL, const CONSTN& CN);

}  // namespace talm
