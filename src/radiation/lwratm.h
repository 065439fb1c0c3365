// Long-wave radiation from the sky, from the air temperature and humidity at the reference
// height and the cloud cover.
#pragma once

#include "model/constants.h"
#include "model/step.h"

namespace talm {

// Sets ABOVE, the long-wave radiation from the sky (W/m2), from step.TA/TADT (C) and
// step.VAPA/VAPADT (kg/m3), time-weighted with step.W, and the cloud cover CLOUDS (0 .. 1).
void LWRATM(float& ABOVE, float CLOUDS, const StepControl& step, const LWRCOF& LW);

}  // namespace talm
