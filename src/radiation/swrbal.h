// Short-wave balance of the column for one time step: the measured solar radiation is split
// into direct and diffuse parts and carried down through snow, residue and soil; every node
// gets the amount it absorbs for the whole step.
#pragma once

#include "model/constants.h"
#include "model/model.h"
#include "radiation/radiationstate.h"

namespace talm {

// Called once per step, after the snow and residue layering of the step is settled and before
// the first iteration. Reads the counts can.NC, snow.NSP, res.NR; the snow nodes (ZSP, DZSP,
// RHOSP, ZSP(NSP+1) the depth), the residue nodes (ZR, RHOR, ALBRES) and DIRRES (extinction of
// the direct beam per unit residue mass, per t/ha); soil.ALBDRY, ALBEXP and soil.VLCDT(1) as it
// stands; site geometry and day.DECLIN, HAFDAY; clock.HOUR, NHRPDT; SUNHOR the measured
// radiation of the step (W/m2).
// Sets R.SWSNOW(1 .. NSP), R.SWRES(1 .. NR), R.SWSOIL, R.SWDOWN(1), R.SWUP(1) (for a column
// without canopy, level 1 is the top of the column), the residue part of T (TDIREC, TDIFFU) and
// the working values in S. Soil under snow (with no residue between) absorbs all that leaves
// the bottom of the pack, so that nothing is lost between pack and soil. At night (no direct and no diffuse radiation) every amount is 0 and
// the residue transmissivities are still set, for the long-wave exchange.
//
// A canopy is not handled yet: with can.NC > 0 the canopy transfer is not called, so SWCAN,
// the canopy levels of SWDOWN/SWUP and the canopy part of T are not set, and the radiation is
// not carried through the canopy. The time-step solver refuses sites with plants until the
// canopy transfer lands.
void SWRBAL(Radiation& R, TransmissionState& T, SwrbalSaved& S, const Canopy& can,
            const Snow& snow, const Residue& res, float DIRRES, const Soil& soil,
            const Site& site, const Driving& day, float SUNHOR, const Clock& clock,
            const SWRCOE& SW, const SPPROP& SP, const CONSTN& CN);

}  // namespace talm
