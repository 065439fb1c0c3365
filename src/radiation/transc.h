// Optical properties of the canopy layers: per species the extinction of direct and diffuse
// short-wave by its leaves and the share of scattered radiation sent back up, per layer the
// optical depth of each species and the transmissivity of the gaps between the leaves.
#pragma once

#include "model/plants.h"
#include "radiation/radiationstate.h"

namespace talm {

// NPLANT species, NC >= 1 canopy layers. Reads P.XANGLE, P.CLUMPNG and CS.CANLAI(J, 1 .. NC),
// CS.TOTLAI(J). SUNSLP is the sun's angle above the sloping surface, ALTITU its altitude above
// the horizon (rad); both 0 at night, which leaves a complete diffuse state and TDIRCC = 0.
// Sets the canopy part of T: DIRKL, DIFKL (J = 1 .. NPLANT+1, the last the layer sum),
// TDIRCC, TDIFFC (1 .. NC), FBDU, FDDU (1 .. NPLANT). The residue part is not touched, so a
// caller may pass a TransmissionState of its own.
void TRANSC(int NPLANT, int NC, const Plants& P, const CanopyStructure& CS, float SUNSLP,
            float ALTITU, TransmissionState& T);

}  // namespace talm
