// Temperature correction of a soil node that has just begun to freeze within an iteration.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "properties/frozen.h"

namespace talm {

// For node I, whose end-of-step state holds ice for the first time: melts the ice back into
// VLCDT, lowers TSDT(I) (C) from the freezing point by the heat lost below it spread over the
// apparent heat capacity of freezing, and re-freezes the node with FROZEN. CS (J/m3/K) is the
// time-weighted heat capacity left by the soil energy balance. Returns the status of FROZEN,
// with FAIL filled as FROZEN fills it.
[[nodiscard]] FrozenStatus ADJUST(int I, Array1<float, MXSOIL>& VICDT,
                                  Array1<float, MXSOIL>& VLCDT, Array1<float, MXSOIL>& MATDT,
                                  Array2<float, MXSALT, MXSOIL>& CONCDT,
                                  Array1<float, MXSOIL>& TSDT,
                                  const Array2<float, MXSALT, MXSOIL>& SALTDT,
                                  Array1<int, MXSOIL>& ICESDT, const Array1<float, MXSOIL>& CS,
                                  const SLPARM& SL, const CONSTN& CN, FrozenFailure& FAIL);

}  // namespace talm
