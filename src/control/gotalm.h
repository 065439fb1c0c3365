// The time-step solver: advances the whole column over one step of NHRPDT hours, ending at the
// clock's HOUR, from the first-call initialisation through the step set-up and the sub-steps of
// coupled Newton iterations to the end of the step.
#pragma once

#include "control/model.h"
#include "textio/streams.h"

namespace talm {

void GOTALM(Model& model, Streams& io);

}  // namespace talm
