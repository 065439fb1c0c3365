// The solute debug record of a sub-step.
#pragma once

#include "model/soil.h"
#include "model/step.h"
#include "textio/streams.h"

namespace talm {

// To the main output file (stream 21): one record per soil node I = 1 .. S.NS with HOUR, ZS,
// TSDT, VLCDT, VICDT, MATDT, CONCDT(1,I), the air temperatures SC.TA and SC.TADT, and
// SALTDT(1,I). Written after SOLUTE when the debug level LEVEL(1) > 0.
void writeSoluteDebug(int HOUR, const Soil& S, const StepControl& SC, Streams& IO);

}  // namespace talm
