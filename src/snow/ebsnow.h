// Snowpack energy balance: one Newton row per snow node for conduction, the latent heat of the
// vapour diffusing through the pack, the heat stored in the ice and in melt water, and absorbed
// radiation; and the coupling of the lowest node to the material under the pack.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "model/radiation.h"
#include "model/snow.h"
#include "model/step.h"
#include "model/systems.h"
#include "snow/qvsnow.h"
#include "snow/snowstate.h"

namespace talm {

// Fills the energy rows of snow nodes 1 .. SNOW.NSP (NSP >= 1; nothing is done for NSP < 1) and
// starts the row of the node under the pack: the top residue node when NR > 0, else soil node 1.
// The unknown of the row of node J is TSPDT(J) (C), or DLWDT(J) (m of water) when ICESPT(J) = 1
// (the node is at 0 C and holds liquid water).
// On entry:
//   - N is the row of snow node 1; B1(N), D1(N) hold the surface exchange of the snow surface
//     (long-wave, sensible and latent heat), which is added to; LWRMAT has cleared C1 of the
//     lowest snow row and A1, B1, C1 of the rows under the pack;
//   - SNOW.TSP(NSP+1), TSPDT(NSP+1) hold the temperature of the node under the pack (begin of
//     sub-step, current iterate) and VAPSP, VAPSPT the vapour density at its top (kg/m3): the
//     residue node's VAPR(1), VAPRDT(1), or the soil surface's, in equilibrium with the total
//     water potential of soil node 1;
//   - SC.ITER is 1 on the first iteration of a sub-step (the begin-of-sub-step values are then
//     computed into SV), SC.W holds WDT, WT and DT > 0; RAD.SSP(1 .. NSP) the heat sources (W/m2);
//     CN.PRESUR the air pressure (P0 taken when not set).
// Rows (D1 the node's net heat gain, W/m2; A1, B1, C1 its derivatives with respect to the
// unknowns of the node above, itself and below):
//   - row N: adds to B1(N), D1(N); assigns A1(N+1); when ICESPT(1) = 1 and N > 1 assigns
//     C1(N-1) = 0 (the row above does not depend on the melt water of node 1);
//   - rows N+1 .. N+NSP-1: assigns A1, B1, D1 and C1 of the row above;
//   - row N+NSP, under the pack: assigns A1, B1, D1 and C1(N+NSP-1). On soil, D1 is the heat
//     conducted into it plus the latent heat of evaporation LV QVSP(NSP) of the vapour reaching
//     it; on residue, the heat conducted only (the vapour goes to the residue's water balance
//     through SNOWBC). The material below then adds its own terms to that row.
// Sets FX.QVSP(1 .. NSP), the time-weighted vapour flux below each node (kg/m2/s, downward).
// On return N = N + NSP, the row of the node under the pack.
void EBSNOW(int& N, const StepControl& SC, const Snow& SNOW, int NR, float VAPSP, float VAPSPT,
            const Radiation& RAD, const SPPROP& SP, const CONSTN& CN, Fluxes& FX, Systems& SYS,
            EbsnowSaved& SV);

}  // namespace talm
