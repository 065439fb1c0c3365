// Copies between the copies of the model state: UPDATE takes end-of-step values into a set of
// begin values (the begin-of-sub-step values, or the begin-of-step copies); BACKUP restores the
// end values from the begin-of-sub-step values when a sub-step is to be divided. Both walk the
// state table of each material (model/prognostic.h).
#pragma once

#include "control/model.h"
#include "model/beginstate.h"

namespace talm {

// The begin values for the output's balances.
BeginState subStepBegin(Model& model);  // TS, MAT, ... (begin of the current sub-step)
BeginState stepBegin(Model& model);     // BTS, BMAT, ... (begin of the whole step)

// INTO (the begin-of-sub-step or the begin-of-step copy) = end over the current counts of every
// material, walking the materials' state tables; the intercepted water for every plant.
void UPDATE(Model& model, StateCopy INTO);

// end = begin-of-sub-step over the current counts; the intercepted water only when there is a
// canopy.
void BACKUP(Model& model);

}  // namespace talm
