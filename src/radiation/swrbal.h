// Short-wave balance of the column for one time step: the measured solar radiation is split
// into direct and diffuse parts and carried down through canopy, snow, residue and soil; every
// node and every plant species in every canopy layer gets the amount it absorbs for the step.
#pragma once

#include "model/canopy.h"
#include "model/clock.h"
#include "model/constants.h"
#include "model/driving.h"
#include "model/plants.h"
#include "model/radiation.h"
#include "model/residue.h"
#include "model/site.h"
#include "model/snow.h"
#include "model/soil.h"
#include "radiation/radiationstate.h"

namespace talm {

// Called once per step, after the canopy, snow and residue layering of the step is settled
// and before the first iteration. Reads the counts can.NPLANT, can.NC, snow.NSP, res.NR; the
// plants' optics P.XANGLE, P.CLUMPNG, P.CANALB and their leaf area CS.CANLAI, CS.TOTLAI; the
// snow nodes (ZSP, DZSP, RHOSP, ZSP(NSP+1) the depth), the residue nodes (ZR, RHOR, ALBRES)
// and DIRRES (extinction of the direct beam per unit residue mass, per t/ha); soil.ALBDRY,
// ALBEXP and soil.VLCDT(1) as it stands; site geometry and day.DECLIN, HAFDAY; clock.HOUR,
// NHRPDT; SUNHOR the measured radiation of the step (W/m2).
// Sets R.SWCAN(1 .. NPLANT+1, 1 .. NC), R.SWSNOW(1 .. NSP), R.SWRES(1 .. NR), R.SWSOIL,
// R.SWDOWN and R.SWUP(1 .. NC+1) (level 1 is the top of the column, level NC+1 the surface
// under the canopy), the transmission state T (canopy and residue parts) and the working
// values in S. Soil under snow (with no residue between) absorbs all that leaves the bottom of
// the pack, so that nothing is lost between pack and soil. Absorbed amounts plus SWUP(1) equal
// SWDOWN(1). At night (no direct and no diffuse radiation) every amount is 0, and the diffuse
// canopy state and the residue transmissivities are still set, for the long-wave exchange.
void SWRBAL(Radiation& R, TransmissionState& T, SwrbalSaved& S, const Canopy& can,
            const Plants& P, const CanopyStructure& CS, const Snow& snow, const Residue& res,
            float DIRRES, const Soil& soil, const Site& site, const Driving& day, float SUNHOR,
            const Clock& clock, const SWRCOE& SW, const SPPROP& SP, const CONSTN& CN);

}  // namespace talm
