// Enhancement of vapour diffusion in soil by temperature gradients, which grows with the water
// content as liquid islands short-cut the vapour path; clay delays the rise.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"

namespace talm {

// The water content scale EN3 (m3/m3) of the transition of node I, from its clay fraction and
// saturated content: fixed for a soil.
float enhancementScale(int I, const SLPARM& SL);

// The enhancement factor (-) at the liquid content VLC (m3/m3) of a node with the transition
// scale EN3 and the saturated content THETAS (m3/m3).
float enhancementFactor(float EN3, float THETAS, float VLC);

// EN (-), the enhancement factor of node I at the liquid content VLC(I) (m3/m3); uses the
// node's clay fraction and saturated water content SOILWRC(I,2), which must be positive.
void ENHANC(int I, float& EN, const Array1<float, MXSOIL>& VLC, const SLPARM& SL);

}  // namespace talm
