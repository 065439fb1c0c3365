// What the precipitation handling keeps between calls: the fill of each soil node by
// infiltrating water, and the lag store of the snow outflow.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "snow/snowstate.h"

namespace talm {

// What the infiltration keeps from one call to the next.
struct RainslSaved {
  RainslSaved() { PSAT.fill(0.9f); }
  Array1<float, MXSOIL> PSAT{};  // fraction of saturation the wetting front fills node I to (-)
};

// What the precipitation operations keep from one step to the next.
struct PrecpSaved {
  RainslSaved rainsl;  // fill fractions of the wetting front
  SnomltSaved snomlt;  // lag slots of the snowpack outflow
};

}  // namespace talm
