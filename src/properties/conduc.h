// Interface conductance between neighbouring nodes: the geometric mean of the two node
// conductivities over the node spacing. A conductivity per metre (W/m/K, m/s, m2/s) gives a
// conductance per unit area (W/m2/K, 1/s, m/s); a zero conductivity on either side gives zero.
#pragma once

#include <cmath>

#include "model/array.h"

namespace talm {

// CON(I) = sqrt(RK(I) * RK(I+1)) / (Z(I+1) - Z(I)), I = 1 .. N-1; CON(N) is not written.
// Z holds node depths increasing downward (m); conductivities must not be negative.
template <int CAPZ, int CAP>
void CONDUC(int N, const Array1<float, CAPZ>& Z, const Array1<float, CAP>& RK,
            Array1<float, CAP>& CON) {
  for (int I = 1; I <= N - 1; ++I) CON(I) = std::sqrt(RK(I) * RK(I + 1)) / (Z(I + 1) - Z(I));
}

}  // namespace talm
