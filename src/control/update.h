// Copies between the copies of the model state: UPDATE takes end-of-step values into a set of
// begin values (the begin-of-sub-step values, or the begin-of-step copies); BACKUP restores the
// end values from the begin-of-sub-step values when a sub-step is to be divided.
#pragma once

#include "control/model.h"
#include "model/beginstate.h"

namespace talm {

BeginState subStepBegin(Model& model);  // TS, MAT, ... (begin of the current sub-step)
BeginState stepBegin(Model& model);     // BTS, BMAT, ... (begin of the whole step)

// begin = end over the current counts of every material; PCAN for every plant.
void UPDATE(Model& model, const BeginState& begin);

// end = begin-of-sub-step over the current counts; PCANDT only when there is a canopy.
void BACKUP(Model& model);

}  // namespace talm
