// The plants of a step must stand below the weather measurements.
#pragma once

#include "model/canopy.h"
#include "model/plants.h"
#include "model/site.h"
#include "textio/streams.h"

namespace talm {

// A plant of can.NPLANT as tall as the measurement height site.HEIGHT or taller (grown so by
// its growth file) is refused: message to the screen and the main output file, then Abort.
void refuseTallPlants(const Canopy& can, const Plants& P, const Site& site, Streams& io);

}  // namespace talm
