// Turbulent heat conductance between neighbouring canopy air nodes and from the lowest node to
// the surface beneath, from the profiles of vertical wind variance and Lagrangian time scale
// in and above a canopy, corrected for the stability of each segment.
#pragma once

#include "atmosphere/atstab.h"
#include "control/systm.h"
#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"

namespace talm {

// What CANTK keeps between calls.
struct CantkSaved {
  float ZMLOG = 0.0f;  // ln of the wind profile between the lowest node and the surface (-)
  Array1<float, MXCAN> R0{};     // neutral resistance of each segment for u* = 1 m/s (s/m * m/s)
  Array1<float, MXCAN> STABL{};  // stability of each segment taken by the last call (-)
  Array1<float, MXCAN> MOVE{};   // the last non-zero move of the stability towards its target (-)
  Array1<float, MXCAN> OMEGA{};  // fraction of the move taken (-)
  int NCLAST = 0;                // canopy layers of the last call (-)
};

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
