// Living leaves that may not transpire in this step or hold intercepted water: dry leaves lose
// nothing, wet leaves evaporate freely until their water is used up.
#pragma once

#include "canopy/canopystate.h"
#include "canopy/leaftwork.h"

namespace talm {

// Living leaves of species J that may not transpire or hold intercepted water: sets WORK.FRACTN,
// WORK.SUMEV and CAN.PCANDT(J).
void WETLEAF(const CanopyEnvironment& E, Canopy& CAN, LeaftSaved& SV, LeafWork& WORK, int J);

}  // namespace talm
