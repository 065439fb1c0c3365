// Solute transport in the soil over one sub-step: each species moves with the liquid water,
// spreads by diffusion and dispersion, leaves with the water the roots take up and through the
// bottom of the profile, is shared between solution and soil by linear adsorption, and decays.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "model/soil.h"
#include "model/solutes.h"
#include "model/step.h"
#include "properties/weight.h"
#include "soil/soilstate.h"

namespace talm {

// Moves every species J = 1 .. SL.NSALT over the sub-step TW.DT (s, > 0) with the weights TW.WDT,
// TW.WT; S.NS >= 2.
// Reads: the begin-of-sub-step CONC(J,I) and the begin and end liquid contents VLC, VLCDT and
// temperatures TS, TSDT of S, with ZS; FX.QSL, the time-weighted liquid flux of each interface
// left by the last water balance (m/s, downward); FX.XTRACT, the root extraction of each node
// (kg/m2/s); SO (SLTDIF, DGRADE, ASALT, DISPER, SINK in mol/m2/s, positive = removal);
// SL (RHOB, SALTKQ, NSALT); CN (RHOL).
// Writes: CONCDT(J,I) and SALTDT(J,I) of every node I = 1 .. NS, with CONCDT(J,NS) =
// CONCDT(J,NS-1); SV.LEACH, UPTAKE, SNKOUT, DEGRAD of every species for this call. The amount of
// a species held by the profile, sum over I = 1 .. NS-1 of SALT(J,I) RHOB(I) dz(I), falls over
// the call by exactly LEACH + UPTAKE + SNKOUT + DEGRAD (up to rounding).
// The concentrations are time-weighted with TW.WDT, TW.WT, except for a species where the begin
// share TW.WT of some node's outflow would take more solute than the node holds: that species is
// solved with the end concentrations alone, which keeps every concentration non-negative.
// Infiltrating water brings no solute into node 1.
void SOLUTE(Soil& S, const SLPARM& SL, const Solutes& SO, const Fluxes& FX, const TimeWeights& TW,
            const CONSTN& CN, SoluteSaved& SV);

}  // namespace talm
