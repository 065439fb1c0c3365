// Short-wave absorbed by each node of the snowpack, with exponential extinction by depth.
#pragma once

#include "model/array.h"
#include "model/constants.h"
#include "model/snow.h"
#include "radiation/radiationstate.h"

namespace talm {

// Needs snow.NSP >= 1, S.DIRECT and S.DIFFUS reaching the snow surface and the albedos
// S.ALBSNO, S.ALBSNODIR (SNOALB). Sets SWSNOW(1 .. NSP) and S.REFLECT; on return S.DIFFUS
// holds what leaves the bottom of the pack (as diffuse radiation) and S.DIRECT = 0.
void SWRSNO(Array1<float, MXSNOW + 1>& SWSNOW, SwrbalSaved& S, const Snow& snow,
            const SPPROP& SP, const CONSTN& CN);

}  // namespace talm
