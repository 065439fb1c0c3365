// Heat and water sources of the snow, residue and soil nodes for the current iteration.
#pragma once

#include "model/array.h"
#include "model/radiation.h"
#include "model/residue.h"
#include "model/snow.h"
#include "model/soil.h"

namespace talm {

// Called at the start of every iteration after LWRBAL and LWRMAT. Sets
//   R.SSP(1 .. NSP) = SWSNOW, plus LWSNOW on the top node (with snow only);
//   R.SR(1 .. NR) = SWRES + LWRES and R.UR(1 .. NR) = 0;
//   R.SS(1 .. NS) = 0 except SS(1) = SWSOIL + LWSOIL; R.US(1 .. NS) = -SOILXT;
//   SINK(K, 1 .. NS) = 0 for the NSALT solutes.
// SOILXT is the external water sink of each soil node for the step (m/s), as the time-step
// solver has set it up (zeroed where the node cannot supply it).
void SOURCE(Radiation& R, Array2<float, MXSALT, MXSOIL>& SINK, const Snow& snow,
            const Residue& res, const Soil& soil, int NSALT,
            const Array1<float, MXSOIL>& SOILXT);

}  // namespace talm
