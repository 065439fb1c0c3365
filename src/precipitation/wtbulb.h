// Wet-bulb temperature of moist air, from the psychrometer relation.
#pragma once

#include "model/constants.h"

namespace talm {

// Wet-bulb temperature (C) of air at TA (C) with relative humidity HUM (fraction), at the site
// pressure CN.PRESUR (Pa).
float WTBULB(float TA, float HUM, const CONSTN& CN);

}  // namespace talm
