// Thermal conductivity of snow: the conduction of air in the pores plus that of the ice
// framework, which grows with the square of the density (with the built-in exponent).
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"

namespace talm {

// Thermal conductivity (W/m/K) of snow of ice density RHOSP (kg/m3):
// TKSPA + TKSPB (RHOSP / RHOL)^TKSPEX.
float snowThermalConductivity(float RHOSP, const SPPROP& SP, const CONSTN& CN);

// TK(I) = conductivity of snow node I (W/m/K) from RHOSP(I) (kg/m3), I = 1 .. NSP;
// the other entries are not written.
void SNOWTK(int NSP, Array1<float, MXSNOW + 1>& TK, const Array1<float, MXSNOW + 1>& RHOSP,
            const SPPROP& SP, const CONSTN& CN);

}  // namespace talm
