// Two-stream transfer of short-wave radiation down through the layers that stand above the
// ground surface (canopy layers, then residue layers), with scattering by the leaves,
// reflection by the residue and reflection by the surface beneath.
#pragma once

#include "model/constants.h"
#include "model/plants.h"
#include "model/radiation.h"
#include "model/residue.h"
#include "radiation/radiationstate.h"

namespace talm {

// NC canopy layers of NPLANT species (P.XANGLE, P.CLUMPNG, P.CANALB; CS.CANLAI, CS.TOTLAI)
// above NR residue nodes (res.ZR, res.RHOR, res.ALBRES, extinction DIRRES), over a surface of
// diffuse albedo ALBNXT and direct albedo ALBNXTDIR; either count may be 0, not both. NSP > 0
// when the layers lie under snow (only the residue is ever treated so). On entry DIRECT and
// DIFFUS arrive at the top (W/m2); SUNSLP is the sun's angle above the sloping surface and
// ALTITU its altitude above the horizon (rad).
// Sets, for a canopy, its part of T (TRANSC), R.SWCAN(1 .. NPLANT+1, 1 .. NC) and
// R.SWDOWN, R.SWUP(1 .. NC+1); for a residue, T.TDIREC, T.TDIFFU (a single node is split into
// two equal halves holding the square roots of its transmissivities, entries 1 and 2),
// R.SWRES(1 .. NR) and, when the residue is the top of the column (NC = 0, NSP = 0), R.SWUP(1).
// Under snow the radiation the residue sends back up is absorbed by the residue instead.
// On return DIRECT and DIFFUS hold what reaches the surface beneath.
// A layer without leaves is a pure gap: it passes everything and absorbs nothing.
void SWRCAN(int NPLANT, int NC, int NSP, int NR, Radiation& R, TransmissionState& T,
            float& DIRECT, float& DIFFUS, float SUNSLP, float ALTITU, float ALBNXT,
            float ALBNXTDIR, const Plants& P, const CanopyStructure& CS, const Residue& res,
            float DIRRES, const SWRCOE& SW);

}  // namespace talm
