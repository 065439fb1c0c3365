// Thickness of the soil layer a node represents: half the distance to each neighbour, and half
// the distance to node 2 for the surface node.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

// Thickness (m) of soil node J, 1 <= J < NS, from the node depths ZS (m, increasing downward).
inline float soilNodeThickness(int J, const Array1<float, MXSOIL>& ZS) {
  return J == 1 ? (ZS(2) - ZS(1)) / 2.0f : (ZS(J + 1) - ZS(J - 1)) / 2.0f;
}

}  // namespace talm
