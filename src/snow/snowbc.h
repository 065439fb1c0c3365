// Vapour from the bottom of the snowpack into the material under it: the boundary entries of the
// water system for the top residue node or the soil surface node.
#pragma once

#include "model/constants.h"
#include "model/snow.h"
#include "model/soil.h"
#include "model/step.h"
#include "model/systems.h"

namespace talm {

// Row N of the water system is the node under the pack (the top residue node when NR > 0, else
// soil node 1); the snow has no water rows. Call after EBSNOW of the same iteration (which set
// FX.QVSP) and before the balance of the material below, which then adds its own terms.
// Reads SNOW.NSP (>= 1; nothing is done for NSP < 1), ZSP, TSPDT(NSP); VAPSPT, the end vapour
// density at the top of the material below as given to EBSNOW (kg/m3); SOIL.TSDT(1), ICESDT(1);
// SC.W.WDT; CN.PRESUR (P0 taken when not set).
// Assigns A2(N) = 0 and:
//   - soil below: D2(N) = QVSP(NSP) / RHOL (m/s of water), B2(N) = its derivative with respect to
//     MATDT(1) through the equilibrium vapour density VAPSPT, or 0 when the soil surface node
//     holds ice (its unknown is then the ice content);
//   - residue below: D2(N) = QVSP(NSP) (kg/m2/s), B2(N) = its derivative with respect to VAPRDT(1).
void SNOWBC(int N, const StepControl& SC, const Snow& SNOW, int NR, float VAPSPT,
            const Soil& SOIL, const Fluxes& FX, const SPPROP& SP, const CONSTN& CN,
            Systems& SYS);

}  // namespace talm
