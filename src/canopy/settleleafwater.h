// The water the plants hold at the accepted state of a sub-step.
#pragma once

#include "canopy/canopystate.h"
#include "canopy/leaft.h"
#include "model/array.h"
#include "model/canopy.h"
#include "model/constants.h"
#include "model/plants.h"

namespace talm {

// The last correction of a converged iteration changes each layer's vapour density by -VAPCHG(I)
// (kg/m3) after the leaves were solved; the water rows credit the layer's air with the leaves'
// response to it, GHELD(J, I) x VAPCHG(I) (kg/m2/s) from the water the plants hold. That water
// leaves the holders over the sub-step DT: the dead material's water of the layer (CAN.WCANDT,
// over the layer's dead dry mass) and the water on each living species' leaves (CAN.PCANDT, not
// below 0). The response of transpiring leaves, drawn through the roots, is not moved here.
void settleLeafWater(const Array1<float, MXCAN>& VAPCHG, const LeafLayers& LY, const Plants& PL,
                     const CanopyStructure& CS, float DT, const CONSTN& CN, Canopy& CAN);

}  // namespace talm
