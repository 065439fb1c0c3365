// Thickness of the layer a node represents, for every layered material: half the distance to
// each neighbour; the top node reaches half way to node 2; in a material with a lower boundary
// below its last node (canopy, residue) the last node reaches from half way up down to it, and a
// single node spans the whole layer.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

// Thickness (m) of node J, 1 <= J < N, of a column whose node depths Z (m, increasing
// downward) continue below it.
template <int CAP>
inline float innerNodeThickness(const Array1<float, CAP>& Z, int J) {
  return J == 1 ? (Z(2) - Z(1)) / 2.0f : (Z(J + 1) - Z(J - 1)) / 2.0f;
}

// Thickness (m) of node J, 1 <= J <= N, of a material of N nodes at depths Z (m, increasing
// downward) whose lower boundary is Z(N+1).
template <int CAP>
inline float nodeThickness(const Array1<float, CAP>& Z, int J, int N) {
  if (N == 1) return Z(2) - Z(1);
  if (J == N) return (Z(N) - Z(N - 1)) / 2.0f + Z(N + 1) - Z(N);
  return innerNodeThickness(Z, J);
}

// Soil node J, 1 <= J < NS: the last soil node is the lower boundary and stands for no layer.
inline float soilNodeThickness(int J, const Array1<float, MXSOIL>& ZS) { return innerNodeThickness(ZS, J); }

// Canopy layer J of NC, the lowest reaching down to the surface beneath at ZC(NC+1).
inline float canopyNodeThickness(const Array1<float, MXCAN + 1>& ZC, int J, int NC) {
  return nodeThickness(ZC, J, NC);
}

// Residue node I of NR, the lowest reaching down to the soil surface at ZR(NR+1).
inline float residueNodeThickness(int I, int NR, const Array1<float, MXRES + 1>& ZR) {
  return nodeThickness(ZR, I, NR);
}

}  // namespace talm
