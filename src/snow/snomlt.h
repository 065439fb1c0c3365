// Percolation of liquid water through the snowpack: each node keeps what its holding capacity
// allows and passes the rest down; what leaves the bottom node is routed through a lag store
// before it leaves the pack.
#pragma once

#include "model/constants.h"
#include "model/snow.h"
#include "snow/snowstate.h"

namespace talm {

// Liquid-water holding capacity (m of water) of snow node I at its present density and ice.
float snowHoldingCapacity(const Snow& sn, int I, const SPWATR& SW, const CONSTN& CN);

// On entry: the pack sn (NSP nodes, DZSP, RHOSP, TSPDT, DLWDT, ICESPT) after its melt and
// compaction of the step, the lag store sn.WLAG, sn.STORE, and SCOUT (m of water).
// With NSP = 0 the whole lag store is added to SCOUT and emptied. Otherwise liquid above each
// node's holding capacity percolates down (refreezing in cold nodes) and SCOUT is set to the
// water leaving the bottom of the pack over the step of DT seconds: directly for a single node,
// through the lag store for a deeper pack. Changes DLWDT, and TSPDT, RHOSP, ICESPT of nodes
// that refreeze arriving water.
void SNOMLT(Snow& sn, SnomltSaved& saved, float& SCOUT, float DT, const SPWATR& SW,
            const CONSTN& CN);

}  // namespace talm
