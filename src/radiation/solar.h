// Position of the sun over a time step and the split of the measured solar radiation into a
// direct beam on the sloping surface and a diffuse part.
#pragma once

#include "model/constants.h"
#include "model/driving.h"
#include "model/site.h"

namespace talm {

// The sun is followed at the whole hours HOUR-NHRPDT .. HOUR; each hour point inside daylight
// is weighted by its potential horizontal radiation. On return:
//   DIRECT  direct radiation per unit area of the sloping surface (W/m2), 0 when the slope faces
//           away from the sun or the sun is below the horizon at every hour point;
//   DIFFUS  diffuse radiation (W/m2), not corrected for slope;
//   SUNSLP  mean angle of the sun above the sloping surface (rad);
//   ALTITU  radiation-weighted mean solar altitude (rad).
// When SUNHOR <= 0, DIRECT = DIFFUS = 0 and SUNSLP, ALTITU keep their values.
// Reads site.ALATUD, SLOPE, ASPECT, HRNOON and day.DECLIN, HAFDAY.
void SOLAR(float& DIRECT, float& DIFFUS, float& SUNSLP, float& ALTITU,
           float SUNHOR,  // measured solar radiation on a horizontal surface, step mean (W/m2)
           const Site& site, const Driving& day,
           int HOUR,      // hour at the end of the step (h)
           int NHRPDT,    // hours per step (h)
           const SWRCOE& SW);

}  // namespace talm
