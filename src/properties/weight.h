// Time weighting of fluxes and properties: a balance over a step uses the mean of the
// begin-of-step and end-of-step states, weighted by WT and WDT (WDT = 1 is fully implicit).
#pragma once

#include "model/array.h"
#include "model/timeweights.h"

namespace talm {

// AVG(I) = WDT * END(I) + WT * BEGIN(I), I = 1 .. N.
template <int CAP>
void WEIGHT(int N, Array1<float, CAP>& AVG, const Array1<float, CAP>& BEGIN,
            const Array1<float, CAP>& END, TimeWeights TW) {
  for (int I = 1; I <= N; ++I) AVG(I) = TW.WDT * END(I) + TW.WT * BEGIN(I);
}

}  // namespace talm
