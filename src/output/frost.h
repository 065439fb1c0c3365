// Frost and snow depth: thaw depth, frost depth, snow depth, snow water equivalent and the ice
// content of every soil node, written while frost or snow lasts; each such period is framed
// by a record of zeros before it and an empty record after it.
#pragma once

#include "control/model.h"
#include "output/outputstate.h"
#include "textio/streams.h"

namespace talm {

// Interval model.run.LVLOUT(15) in hours; 0 or less does nothing. INITAL = 0 (start of the run)
// writes the header and looks at the state without an hour test; later calls (end of every
// step, after precipitation and melt) only when HOUR is a multiple of the interval. Reads the
// soil ice state (model.soil: ZS, VLCDT, VICDT, ICESDT) and the snow (NSP, ZSP, RHOSP, DZSP,
// DLWDT, STORE, WLAG).
void FROST(const Model& model, FrostSaved& saved, Streams& io, int JULIAN, int HOUR, int YEAR,
           int INITAL);

}  // namespace talm
