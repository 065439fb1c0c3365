// Partition of each solute of a soil node between the soil solution and the adsorbed phase:
// CONC = SALT / (VLC * RHOL / RHOB + SALTKQ).
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"

namespace talm {

// CONC(J,I) (mol/kg water) of every solute J = 1 .. NSALT of node I from its total amount
// SALT(J,I) (mol/kg soil) at the liquid content VLC (m3/m3).
inline void soluteConcentrations(int I, float VLC, Array2<float, MXSALT, MXSOIL>& CONC,
                                 const Array2<float, MXSALT, MXSOIL>& SALT, const SLPARM& SL,
                                 const CONSTN& CN) {
  const float WATER = VLC * CN.RHOL / SL.RHOB(I);  // soil water per soil mass (kg/kg)
  for (int J = 1; J <= SL.NSALT; ++J) CONC(J, I) = SALT(J, I) / (WATER + SL.SALTKQ(J, I));
}

}  // namespace talm
