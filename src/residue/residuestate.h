// What the residue operations keep between calls: the extinction of the direct beam per unit
// residue mass (set when the residue is laid out), and the exchange of water between the residue
// elements and the air around them with the begin-of-step heat capacity (set by the energy
// balance, read by the water balance of the same iteration).
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/nodethickness.h"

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

}  // namespace talm
