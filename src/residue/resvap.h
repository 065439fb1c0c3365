// Water exchange between the residue elements and the air in the residue, and the vapour flux
// through the air from node to node down to the soil surface.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "model/residue.h"
#include "model/timeweights.h"
#include "properties/weight.h"
#include "residue/residuestate.h"

namespace talm {

// For residue nodes I = 1 .. RES.NR: the time-weighted (W) exchange SV.EVAP(I) (kg/m2/s,
// positive when the air's vapour beyond the residue's equilibrium condenses on it) through the
// conductance SV.EVAPK(I) = 1 / RES.RESCOF (m/s), and the end-of-step water content RES.GMCDT(I)
// that results from it over the sub-step TW.DT (> 0), kept within 0 .. RES.GMCMAX: when a limit
// cuts the content, EVAP is recomputed from it, so EVAP is always the water the residue of the
// node really gained. UR(I) is a water source of the node (kg/kg over the sub-step; 0 in this
// system). The end content and the exchange are solved together: the equilibrium humidity of
// the end state is taken at the new GMCDT (the GMCDT held on entry only starts the search).
// SV.DEVDV(I) is the derivative of EVAP(I) by VAPRDT(I), GMCDT(I) following.
// Needs RHOR(I) > 0 and ordered depths ZR (RESIDUE ensures both).
void RESVAP(Residue& RES, const Array1<float, MXRES + 1>& UR, const TimeWeights& TW,
            const RSPARM& RS, const CONSTN& CN, ResidueBalanceSaved& SV);

// QVR(I) (kg/m2/s, downward), I = 1 .. RES.NR: time-weighted vapour flux from node I to node I+1
// through the vapour conductance CONV(I) (m/s); QVR(NR) reaches the soil surface, whose vapour
// density the caller has put into VAPR(NR+1) and VAPRDT(NR+1).
void QVRES(Array1<float, MXRES + 1>& QVR, const Array1<float, MXRES + 1>& CONV,
           const Residue& RES, const TimeWeights& TW);

}  // namespace talm
