// Energy balance of the canopy air: one node per layer, storing heat, exchanging it by
// turbulence with the nodes above and below and with the surface beneath, and receiving the
// heat of the leaves; also the coupling of the surface beneath to the lowest canopy node.
#pragma once

#include "canopy/canopystate.h"
#include "canopy/cantk.h"
#include "canopy/leaft.h"
#include "model/nodethickness.h"
#include "model/systems.h"

namespace talm {

// One call per Newton iteration when CAN.NC > 0, after the long-wave operations and the
// exchange with the air above (which has added its terms to B1(1) and assigned D1(1)), and
// before the energy balance of the material beneath. On entry N is the row of canopy node 1.
// The caller has set CAN.TC(NC+1), TCDT(NC+1), VAPC(NC+1), VAPCDT(NC+1) to the top of the
// material beneath (snow, residue or soil surface); NSP and NR say which it is.
// Calls LEAFT (updating CAN.TLCDT, WCANDT, PCANDT and LEAF; its transpiration and extraction go
// to SV's scratch arrays) and CANTK.
// Canopy rows r = N .. N+NC-1: adds to B1, C1, D1 of row N; assigns D1 of rows N+1 .. N+NC-1 and
// adds their A1, B1, C1 (which the long-wave operation cleared); A1 of row N+NC.
// Surface row N+NC: adds to A1 and B1, assigns D1 (the sensible heat and, without residue or
// under snow, the latent heat of the vapour from the lowest canopy node).
// Sets SV. On return N = N + NC, the row of the surface beneath.
void EBCAN(int& N, const CanopyEnvironment& E, int NSP, int NR, Canopy& CAN, LeaftSaved& LEAF,
           CantkSaved& TK, EbcanSaved& SV, Systems& SYS);

}  // namespace talm
