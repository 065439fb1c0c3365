// Vapour balance of the canopy air: vapour stored in the air of each layer, exchanged by
// turbulence between the layers and with the surface beneath, and given off by the plants.
#pragma once

#include "canopy/canopystate.h"
#include "canopy/cantk.h"
#include "canopy/leaft.h"
#include "model/systems.h"

namespace talm {

// One call per Newton iteration when CAN.NC > 0, first in the water assembly, after the energy
// corrections of the iteration. On entry N = 1 and the exchange with the air above has put its
// terms into B2(1), D2(1). The caller has set CAN.TCDT(NC+1), VAPC(NC+1), VAPCDT(NC+1) to the top
// of the material beneath; NSP, NR and E.SOIL.ICESDT(1) say what it is.
// Calls LEAFT, whose results stand: CAN.TLCDT, WCANDT, PCANDT, LEAF, FX.TRNSP(1 .. NPLANT+1),
// FX.XTRACT(1 .. NS); then CANTK.
// Canopy rows: adds to B2(N), D2(N), assigns C2(N); assigns A2, B2, C2, D2 of rows N+1 .. N+NC-1
// and A2(N+NC). D2 is the node's net vapour gain (kg/m2/s).
// Row N+NC beneath: under snow assigns A2 = B2 = D2 = 0 and C2(N+NC-1) = 0; over residue
// assigns B2 and D2 (its unknown is the residue vapour density); over soil assigns A2, B2, D2 in
// m/s of water with the unknown MATDT(1), and C2(N+NC-1) (both derivatives 0 over ice).
// Sets FX.QVC(1 .. NC) (kg/m2/s, downward), SV.XLENC. On return N = N + NC.
// Canopy air above saturation at its temperature CAN.TCDT (or held at saturation in the last
// iteration) starts at saturation (CAN.VAPCDT); while it would gain vapour there and has living
// leaves, it is held there: its row becomes "no correction" (A2 = C2 = D2 = 0) and its gain is
// dew (LEAF.DEW, settled by settleDew after the corrections). A layer that would lose vapour
// at saturation gets its ordinary row.
void WBCAN(int& N, const CanopyEnvironment& E, int NSP, int NR, Canopy& CAN, LeaftSaved& LEAF,
           CantkSaved& TK, WbcanSaved& SV, Fluxes& FX, Systems& SYS);

// After the water corrections of the iteration (DELTA the solution of the water system): the
// dew of every layer held at saturation is settled to what the layer gains with the corrected
// vapour densities of its neighbours and the corrected unknown of the material beneath, and the
// layer's living leaves take it by their leaf area over the sub-step DT, as intercepted water
// (CAN.PCANDT; what the leaves cannot hold falls with the step's precipitation). A layer that
// loses vapour at the corrected state is released (SATUR = 0, no dew). Sets LEAF.DEW.DEW
// (kg/m2/s) for the energy balance of the next iteration. Returns the number of layers
// released: the iteration has not converged while any is.
int settleDew(const Array1<float, MXSYS>& DELTA, const Plants& PL, const CanopyStructure& CS,
              float DT, const CONSTN& CN, CanopyDew& DW, Canopy& CAN);

}  // namespace talm
