// Saturated vapour density of air over liquid water and its temperature derivative.
#pragma once

#include "model/constants.h"

namespace talm {

// For the temperature T (C): SATV, the saturated vapour density (kg/m3), and S, its
// derivative with respect to temperature (kg/m3/K).
void VSLOPE(float& S, float& SATV, float T, const CONSTN& CN);

}  // namespace talm
