// The two combined Newton systems, energy and water, over all nodes of the column.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

// The two combined tridiagonal systems over all nodes of the column, row K:
// A(K) x(K-1) + B(K) x(K) + C(K) x(K+1) = D(K); the solution is subtracted from the unknowns.
struct Systems {
  Array1<float, MXSYS> A1{}, B1{}, C1{}, D1{};  // energy rows (W/m2/C, W/m2)
  Array1<float, MXSYS> A2{}, B2{}, C2{}, D2{};  // water rows (m/s of water in the soil, kg/m2/s of vapour above, per unit of the unknown)
  Array1<float, MXSYS> DELTA{};   // solution of the last solved system (unit of the unknown)
  Array1<float, MXSYS> DELNRG{};  // correction of each energy row at the previous iteration
  Array1<float, MXSYS> DELWTR{};  // correction of each water row at the previous iteration
};

}  // namespace talm
