// Solute species carried by the soil water: diffusivity and degradation per species, and the
// transport parameters per soil node. The number of species and the partition coefficients
// belong to the soil parameter set (SLPARM).
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

struct Solutes {
  Array1<float, MXSALT> SLTDIF{};  // molecular diffusivity of the solute in water (m2/s)
  Array1<float, MXSALT> DGRADE{};  // first-order degradation rate, ln 2 / half-life; 0 none (1/day)
  Array1<float, MXSOIL> ASALT{};   // coefficient of the soil diffusion of the node (-)
  Array1<float, MXSOIL> DISPER{};  // dispersivity of the node (m)
  Array2<float, MXSALT, MXSOIL> SINK{};  // solute sink SINK(J,I) of each node, 0 (as the solute rows)
};

}  // namespace talm
