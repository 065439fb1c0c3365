// The soil parts of the time-step set-up: the initial water and ice state of the profile, the
// lower boundary temperature and water of each step, and the availability of the external sink.
#pragma once

#include "control/model.h"
#include "textio/streams.h"

namespace talm {

// First call: matric potential or water content of every node from the other, and the ice of
// nodes at or below 0 C. Throws Abort when a node is at or below its residual water content.
void initialSoilWater(Model& model, Streams& io);

// The temperature of the boundary node NS for the step: given (ITMPBC 0), estimated from the
// annual mean TSAVG (1), or that of the node above (2 or more, no heat flux).
void lowerBoundaryTemperature(Model& model, Streams& io, float TMPBC);

// The water of the boundary node NS: given content or potential (IVLCBC 0), or unit gradient
// (1 or more). Throws Abort when a given content is at or below the residual.
void lowerBoundaryWater(Model& model, Streams& io, float VLCBC);

// A sink larger than the water a node holds over one step is switched off for the step; without
// the sink check every sink is 0.
void sinkAvailability(Model& model, Array2<float, MXSOIL, MXHOUR>& SOILXT, int HOUR);

}  // namespace talm
