// New snowfall: its density from the wet-bulb temperature, the leaf water it buries, its melt on
// warm ground when there is no pack yet, and the nodes it joins or creates at the top of the
// pack.
#pragma once

#include "model/array.h"
#include "model/canopy.h"
#include "model/constants.h"
#include "model/residue.h"
#include "model/snow.h"
#include "model/soil.h"

namespace talm {

// Most snow nodes the column may hold beside NC canopy layers, NR residue and NS soil nodes:
// the capacity of the node arrays and of the rows of the combined systems.
int snowNodeLimit(int NC, int NR, int NS);

// Adds SNOW (m of water) at TWBULB (C, <= 0) to the pack sn; SNODEN (relative density of new
// snow, 0 when not given). DLW and TQVSP are the begin-of-step liquid (m) and the step's vapour
// fluxes (kg/m2) of the snow nodes, moved with the nodes. On return MELT (m) is the new snow
// melted on a warm surface when there was no pack (the surface node, TRDT(1) with residue or
// TSDT(1) without, is cooled accordingly); the leaf water PCANDT of the buried canopy height
// has joined the snow; NSP, the nodes and their depths are updated. The pack never exceeds
// snowNodeLimit nodes: snow that would need more nodes thickens the top node instead.
void NWSNOW(Snow& sn, Array1<float, MXSNOW + 1>& DLW, Array1<float, MXSNOW + 1>& TQVSP,
            float TWBULB, float SNOW, float SNODEN, float& MELT, Canopy& can, Residue& res,
            Soil& soil, const SLPARM& SL, const CONSTN& CN, const SPWATR& SW);

}  // namespace talm
