// Volumetric heat capacity of residue: the dry residue and the water it holds.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"

namespace talm {

// CRES(I) (J/m3/K), I = 1 .. NR, for the water contents GMC (kg/kg; begin or end copy) and the
// node densities RHOR (kg/m3).
void RESHT(int NR, Array1<float, MXRES + 1>& CRES, const Array1<float, MXRES + 1>& GMC,
           const Array1<float, MXRES + 1>& RHOR, const CONSTN& CN);

}  // namespace talm
