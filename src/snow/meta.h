// Compaction of the snowpack over a step: settling of new snow, faster near 0 C and when wet,
// and densification under the weight of the snow and water above.
#pragma once

#include "model/constants.h"
#include "model/snow.h"

namespace talm {

// Raises RHOSP(I) of every node of the pack sn lighter than ice over DT seconds and thins
// DZSP(I) so that the node's ice is kept; reads TSPDT and DLWDT.
void META(Snow& sn, float DT, const METASP& MS, const CONSTN& CN);

}  // namespace talm
