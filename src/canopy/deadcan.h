// Standing dead plant material of a species: the water content of the dead material of its
// layers, which follows the humidity of the air, and its temperature.
#pragma once

#include "canopy/canopystate.h"
#include "canopy/leaftwork.h"

namespace talm {

// Dead plant material of species J (ITYPE 0): water content of the layers' dead material and
// temperature; adds to WORK.SUMET.
void DEADCAN(const CanopyEnvironment& E, Canopy& CAN, LeaftSaved& SV, LeafWork& WORK, int J);

}  // namespace talm
