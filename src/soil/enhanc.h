// Enhancement of vapour diffusion in soil by temperature gradients, which grows with the water
// content as liquid islands short-cut the vapour path; clay delays the rise.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"

namespace talm {

// EN (-), the enhancement factor of node I at the liquid content VLC(I) (m3/m3); uses the
// node's clay fraction and saturated water content SOILWRC(I,2), which must be positive.
void ENHANC(int I, float& EN, const Array1<float, MXSOIL>& VLC, const SLPARM& SL);

}  // namespace talm
