// Water balance of the air in the residue nodes: vapour stored, exchanged with the residue
// elements and diffusing from node to node down to the soil surface.
#pragma once

#include "atmosphere/atmospherestate.h"
#include "atmosphere/atstab.h"
#include "model/constants.h"
#include "model/residue.h"
#include "model/snow.h"
#include "model/soil.h"
#include "model/step.h"
#include "model/systems.h"
#include "residue/residuestate.h"

namespace talm {

// One call per Newton iteration, after EBRES of the same iteration (whose SV.EVAP, SV.EVAPK it
// uses) and the energy corrections. The unknowns are VAPRDT (kg/m3) of the residue nodes and
// MATDT(1) (m) of the soil surface node, or its ice content when it holds ice.
// On entry N is the row of residue node 1 in the water system; the material above has put its
// terms into B2(N), D2(N) (and A2(N)). The caller has set TRDT(NR+1) = TSDT(1), VAPR(NR+1) and
// VAPRDT(NR+1) to the vapour density at the soil surface, begin and end, the end value in
// equilibrium with the surface node's total water potential.
// Reads SC.W (WDT, WT, DT > 0); RES; SNOW.NSP, RHOSP; SOIL.ICESDT(1); TB.WINDR; SV.
// Residue rows r = N .. N+NR-1: adds to B2(N), D2(N) and assigns C2(N); assigns A2, B2, C2, D2
// of rows N+1 .. N+NR-1. D2 is the node's net vapour gain (kg/m2/s), A2, B2, C2 its derivatives
// with respect to the unknowns above, itself and below.
// Soil row 1 (row N+NR, in m/s of water): assigns A2 = dD2/dVAPRDT(NR), D2 = QVR(NR) / RHOL and
// B2; the link C2(N+NR-1) of the lowest residue row is turned into a derivative with respect to
// MATDT(1). A surface node holding ice (ICESDT(1) = 1) receives the vapour flux but no
// derivatives: B2 = 0 and C2(N+NR-1) = 0. The soil water balance then adds its own terms.
// Sets FX.QVR(1 .. NR) for the current state. On return N = N + NR, the soil surface row.
void WBRES(int& N, const StepControl& SC, const Residue& RES, const Snow& SNOW, const Soil& SOIL,
           const Turbulence& TB, const RSPARM& RS, const SPPROP& SP, const CONSTN& CN,
           const ResidueBalanceSaved& SV, Fluxes& FX, Systems& SYS);

}  // namespace talm
