// Mass balance of the snowpack over a step: vapour exchange, rain and melt node by node,
// removal of melted nodes and control of the node thicknesses, followed by compaction and
// percolation. Also the node-depth rule and the refreezing of water in a cold node, which the
// other snowpack operations share.
#pragma once

#include "model/array.h"
#include "model/constants.h"
#include "model/snow.h"
#include "snow/snomlt.h"
#include "snow/snowstate.h"

namespace talm {

// Node depths from the thicknesses: ZSP(1) = 0 at the surface, ZSP(I) the middle of layer I
// for I >= 2, ZSP(NSP+1) the bottom of the pack (m).
void snowDepths(Snow& sn);

// Liquid water EXCESS (m of water) arriving at the dry snow node I refreezes in it, warming it.
// When the node reaches 0 C before all has frozen it becomes wet (ICESPT = 1, TSPDT = 0) and
// EXCESS keeps the liquid left; otherwise EXCESS becomes 0. Returns the water frozen (m).
float refreezeInColdNode(Snow& sn, int I, float& EXCESS, const CONSTN& CN);

// On entry: the pack sn with the end-of-step temperatures TSPDT and, for nodes at 0 C, liquid
// DLWDT of the energy balance; DLW the liquid of each node at the beginning of the step (m);
// RAIN (m) at TRAIN (C) the rain reaching the snow surface; TOPSNO (kg/m2) and TQVSP(I)
// (kg/m2) the step's vapour into the top of the pack and from node I to I+1; EVAP1 (m) the
// step's evaporation total. NSPMAX is the most nodes the pack may hold (splitting stops there).
// On return: ice, thickness, density, liquid and phase of every node updated, melted nodes
// removed, the pack compacted (META) and percolated (SNOMLT), depths recomputed, and SCOUT (m)
// the water leaving the pack. NSP may become 0: then SCOUT holds all the pack's remaining
// water, the rain and the lag store. TOPSNO and EVAP1 are cut to the snow that existed when
// the vapour loss would exceed it. A top node sublimated to nothing in a pack of several
// nodes is merged into the node below (its liquid passes down with the rain).
void WBSNOW(Snow& sn, Array1<float, MXSNOW + 1>& DLW, float RAIN, float TRAIN, float& TOPSNO,
            float& EVAP1, const Array1<float, MXSNOW + 1>& TQVSP, int NSPMAX,
            SnomltSaved& lag, float& SCOUT, float DT, const CONSTN& CN, const SPWATR& SW,
            const METASP& MS);

}  // namespace talm
