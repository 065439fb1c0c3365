// Volumetric heat capacity of the soil nodes, with the latent heat stored by the vapour of the
// soil air.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"

namespace talm {

// What the heat capacity of one node takes from its solids: fixed for a soil.
struct SoilHtNode {
  float VSOLID = 0.0f;  // one less the mineral and organic solid volumes (m3/m3)
  float CSOM = 0.0f;    // heat capacity of the organic matter per soil volume (J/m3/K)
  float CSM = 0.0f;     // heat capacity of the mineral solids per soil volume (J/m3/K)
};

// The solid make-up of node I.
SoilHtNode soilHtNode(int I, const SLPARM& SL, const CONSTN& CN);

// The sensible heat capacity (J/m3/K) of a node of make-up V at the liquid and ice contents
// VLC, VIC (m3/m3); VAC is set to its air content (m3/m3, at least 0).
float sensibleHeatCapacity(const SoilHtNode& V, float VLC, float VIC, const CONSTN& CN, float& VAC);

// The humidity (-) of the soil air that the latent heat term takes: at the matric potential
// MAT (m), the temperature TS (C) and the total solute concentration TLCONC (mol/kg water).
float heatCapacityHumidity(float MAT, float TS, float TLCONC, const CONSTN& CN);

// The capacity CS (J/m3/K) with the latent heat of the vapour in the air content VAC (m3/m3)
// at the humidity HUMID (-) and the slope S of the saturated vapour density (kg/m3/K).
inline float latentHeatCapacity(float CS, float VAC, float HUMID, float S, const CONSTN& CN) {
  return CS + VAC * CN.LV * HUMID * S;
}

// CS(I) (J/m3/K), I = 1 .. NS, from the liquid and ice contents VLC, VIC (m3/m3), the
// temperatures TS (C), the matric potentials MAT (m) and the concentrations CONC(J,I)
// (mol/kg water).
void SOILHT(int NS, Array1<float, MXSOIL>& CS, const Array1<float, MXSOIL>& VLC,
            const Array1<float, MXSOIL>& VIC, const Array1<float, MXSOIL>& TS,
            const Array1<float, MXSOIL>& MAT, const Array2<float, MXSALT, MXSOIL>& CONC,
            const SLPARM& SL, const CONSTN& CN);

}  // namespace talm
