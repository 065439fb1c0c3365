// Step totals: the fluxes of each accepted sub-step, times its length, summed over the step.
#pragma once

#include "control/model.h"

namespace talm {

// Called after every accepted sub-step; clears the totals at sub-step 1 of the step.
void SUMDT(Model& model);

}  // namespace talm
