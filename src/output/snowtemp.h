// Temperature profile of the snowpack at 10-cm levels from its base up to the snow surface,
// interpolated linearly in height between the snow nodes.
#pragma once

#include "control/model.h"
#include "textio/streams.h"

namespace talm {

// Interval model.run.LVLOUT(9) in hours; 0 or less does nothing. INITAL = 0 (start of the run)
// writes the header. A record is written when there is snow (model.snow: NSP, ZSP, TSPDT with
// TSPDT(NSP+1) the top of the material beneath) and HOUR is a multiple of the interval, on the
// first call too. A record holds at most 100 temperatures: for a pack of 9.9 m or more the
// levels end at 9.8 m and the surface temperature follows.
void SNOWTEMP(const Model& model, Streams& io, int JULIAN, int HOUR, int YEAR, int INITAL);

}  // namespace talm
