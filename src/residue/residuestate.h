// What the residue operations keep between calls: the extinction of the direct beam per unit
// residue mass (set when the residue is laid out), and the exchange of water between the residue
// elements and the air around them with the begin-of-step heat capacity (set by the energy
// balance, read by the water balance of the same iteration). Also the thickness of the layer
// each residue node stands for.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

// Optical description of the residue layer, set by RESIDUE and read by the short-wave balance.
struct ResidueOptics {
  float DIRRES = 0.0f;  // extinction of the direct beam per unit residue mass, on the basis of
                        // ten times the loading (m2/kg); 0 without residue
};

// What EBRES keeps for WBRES and for its own later iterations.
struct ResidueBalanceSaved {
  Array1<float, MXRES + 1> EVAP{};   // water taken up by the residue of node I from its air,
                                     // negative = evaporation (kg/m2/s)
  Array1<float, MXRES + 1> EVAPK{};  // conductance of that exchange, 1 / RESCOF (m/s)
  Array1<float, MXRES + 1> DEVDV{};  // derivative of EVAP by the node's end vapour density, the
                                     // content following (m/s)
  Array1<float, MXRES + 1> CREST{};  // volumetric heat capacity at the begin of the sub-step,
                                     // computed on its first iteration (J/m3/K)
};

// Thickness (m) of the residue layer node I (1 <= I <= NR) stands for: the top node reaches
// half way to node 2 (all the way to the soil when it is the only node), the bottom node from
// half way up to the soil surface ZR(NR+1), the others half way to each neighbour.
inline float residueNodeThickness(int I, int NR, const Array1<float, MXRES + 1>& ZR) {
  if (I == 1) return NR > 1 ? (ZR(2) - ZR(1)) / 2.0f : ZR(2) - ZR(1);
  if (I == NR) return (ZR(NR) - ZR(NR - 1)) / 2.0f + ZR(NR + 1) - ZR(NR);
  return (ZR(I + 1) - ZR(I - 1)) / 2.0f;
}

}  // namespace talm
