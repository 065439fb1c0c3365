// Turbulent heat conductance between neighbouring canopy air nodes and from the lowest node to
// the surface beneath, from the profiles of vertical wind variance and Lagrangian time scale
// in and above a canopy, corrected for the stability of each segment.
#pragma once

#include "atmosphere/atmospherestate.h"
#include "atmosphere/atstab.h"
#include "canopy/canopystate.h"
#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"

namespace talm {

// CON(I), I = 1 .. NC: heat conductance (W/m2/K) between canopy node I and node I+1; CON(NC)
// joins the lowest node to the surface beneath. TC is the current end-of-step canopy air
// temperature (TCDT, entry NC+1 the surface beneath), ZC the node depths (ZC(NC+1) the canopy
// height). Reads RG.ZERO, ZH, ZMSUB, ZHSUB, ZERSUB, TB.USTAR, TB.WINDC (1 .. NC+1).
// With ITER <= 1 refreshes SV.ZMLOG and the segments' neutral resistances SV.R0. Never below the
// conduction of still air TKA / distance.
// Each segment's stability moves from the last call's value towards that of TC by a fraction
// that halves on overshoots; FRESH (the first iteration of a sub-step) doubles it again, up to
// the whole move (see the source).
void CANTK(int ITER, bool FRESH, int NC, Array1<float, MXCAN>& CON, const Array1<float, MXCAN + 1>& TC,
           const Array1<float, MXCAN + 1>& ZC, const Roughness& RG, const Turbulence& TB,
           const CONSTN& CN, CantkSaved& SV);

}  // namespace talm
