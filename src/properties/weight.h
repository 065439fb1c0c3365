// Time weighting of fluxes and properties: a balance over a step uses the mean of the
// begin-of-step and end-of-step states, weighted by WT and WDT (WDT = 1 is fully implicit).
#pragma once

#include "model/array.h"

namespace talm {

// The time-weighting set shared by every flux calculation; the time-step solver sets it.
struct TimeWeights {
  float WDT = 1.0f;  // weight of the end-of-step value (-)
  float WT = 0.0f;   // weight of the begin-of-step value, 1 - WDT (-)
  float DT = 0.0f;   // length of the current (sub-)step (s)
};

// AVG(I) = WDT * END(I) + WT * BEGIN(I), I = 1 .. N.
template <int CAP>
void WEIGHT(int N, Array1<float, CAP>& AVG, const Array1<float, CAP>& BEGIN,
            const Array1<float, CAP>& END, const TimeWeights& W) {
  for (int I = 1; I <= N; ++I) AVG(I) = W.WDT * END(I) + W.WT * BEGIN(I);
}

}  // namespace talm
