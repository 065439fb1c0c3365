// The day's sun and sky: solar declination, half-day length, and a cloud-cover fraction from
// the ratio of the day's measured to potential solar radiation.
#pragma once

#include "control/model.h"

namespace talm {

// Reads the step-end slots of driving.SUNHOR (W/m2, as left by the daily input manager),
// clips their negative values to 0 in place, and sets driving.CLOUDS (fraction), DECLIN (rad)
// and HAFDAY (rad) for day JULIAN at latitude ALATUD (rad), with steps of NHRPDT hours and the
// solar constant SOLCON (W/m2).
void CLOUDY(Driving& driving, float ALATUD, int JULIAN, int NHRPDT, float SOLCON);

}  // namespace talm
