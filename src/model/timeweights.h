// Time weighting of a step: the weights of the begin-of-step and end-of-step states and the
// length of the (sub-)step.
#pragma once

namespace talm {

// The time-weighting set shared by every flux calculation; the time-step solver sets it.
struct TimeWeights {
  float WDT = 1.0f;  // weight of the end-of-step value (-)
  float WT = 0.0f;   // weight of the begin-of-step value, 1 - WDT (-)
  float DT = 0.0f;   // length of the current (sub-)step (s)
};

}  // namespace talm
