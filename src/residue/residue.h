// Layout of the surface residue: the nodes spread evenly through the layer's thickness (one per
// whole 5 cm, 1 to 9), their density from the loading, the initial state of new nodes and the
// extinction of the direct solar beam in the residue.
#pragma once

#include "model/constants.h"
#include "model/residue.h"
#include "model/soil.h"
#include "residue/residuestate.h"

namespace talm {

// Called by the time-step solver on its first step, and at the start of every later step when
// the residue description comes from the residue file (RES.NRCHANG > 0). INITAL = 0 on the
// first step. Reads RES.ZRTHIK (m), RLOAD (kg/m2), COVER, NRCHANG, GMCMAX and the node count
// RES.NR of the last layout (the site file's count on the first step); TMPDAY (C) and HUMDAY (-)
// are the air of the current hour; of SOIL only node 1 (TSDT, MATDT and the NSALT solution
// concentrations CONCDT(1..NSALT,1)) is used.
// A layer without thickness or without mass (ZRTHIK <= 0 or RLOAD <= 0) is no residue: NR = 0,
// DIRRES = 0 and nothing else changes. Otherwise sets NR (1 .. MXRES), ZR(1 .. NR+1) evenly
// from 0 to ZRTHIK, RHOR(1 .. NR) = RLOAD / ZRTHIK, OPT.DIRRES, and the end-of-step state TRDT,
// VAPRDT, GMCDT of nodes created now: on the first step, or when residue appears where there
// was none, from the soil surface (in equilibrium with its water potential); nodes added on top
// of an existing residue, from the air of the hour. Existing nodes keep their state (moved down
// when nodes are added on top); nodes beyond a smaller count are dropped. New water contents are
// at most GMCMAX. The begin-of-step copies are left to the caller.
void RESIDUE(Residue& RES, ResidueOptics& OPT, int INITAL, float TMPDAY, float HUMDAY,
             const Soil& SOIL, int NSALT, const RSPARM& RS, const CONSTN& CN);

}  // namespace talm
