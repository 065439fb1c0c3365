// Soil water balance: one Newton row per soil node for Darcy and vapour flow, storage, root
// extraction, sources, lateral outflow on a slope and seepage from a saturated surface.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "model/radiation.h"
#include "model/site.h"
#include "model/soil.h"
#include "model/step.h"
#include "model/systems.h"
#include "soil/ebsoil.h"
#include "soil/qvsoil.h"
#include "soil/soilstate.h"

namespace talm {

// Fills the water rows of soil nodes 1 .. S.NS-1 (S.NS >= 2; node NS is the boundary). The
// unknown of a row is MATDT (m) of an unfrozen node or VICDT (m3/m3) of a node with ICESDT = 1.
// On entry N is the row of soil node 1; SYS.A2(N), B2(N), D2(N) hold what the surface exchange or
// the layer above put there (A2(1) is set to 0 here when N = 1). Reads SC.ITER (1 on the first
// iteration of a sub-step: begin-of-step fluxes are then computed and kept in SV) and SC.W (WDT,
// WT, DT > 0); the soil state S with VLCDT consistent with MATDT; RAD.US (m/s of water);
// FX.XTRACT (kg/m2/s); SITE.SLOPE (rad); SL (SATKLAT, IWRC, ...); CN.
// Rows: adds to D2(N) and to or into B2(N); assigns A2(r+1) and C2(r) for the rows' links,
// B2, D2 of rows N+1 .. N+NS-2, and A2(N+NS-1), the coupling below the last row. D2 is the
// node's net water gain (m/s), A2, B2, C2 its derivatives with respect to the unknowns of the node
// above, itself and below. A saturated surface node gaining water gets the row B2 = 1, D2 = 0 with
// no links, its gain reported as seepage; the top node of a saturated run cut off from the rest of
// the column gets the storage it would have just below air entry.
// Sets FX.QSL (m/s), FX.QSV (kg/m2/s) for interfaces 1 .. NS-1, FX.SEEP (m/s) and FX.FLOLAT(1 ..
// NS-1) (m/s). On return N = N + NS - 2, the last row.
// BEGIN, when given, is the energy balance's saved state of the same sub-step: its begin-of-step
// vapour and liquid fluxes and conductances are the same as this balance's and are taken from it
// instead of being computed twice. CACHE, when given, holds the node properties of the states
// last evaluated, as for EBSOIL.
void WBSOIL(int& N, const StepControl& SC, const Soil& S, const Radiation& RAD, const Site& SITE,
            const SLPARM& SL, const CONSTN& CN, Fluxes& FX, Systems& SYS, WbsoilSaved& SV,
            const EbsoilSaved* BEGIN = nullptr, SoilPropertyCache* CACHE = nullptr);

}  // namespace talm
