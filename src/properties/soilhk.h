// Unsaturated hydraulic conductivity of the soil nodes, reduced where ice fills the pores.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"

namespace talm {

// Exponent P of the power-law conductivities (Campbell, IWRC 1, and Mualem on Brooks-Corey,
// IWRC 2) of node I: K = KSAT (AIRENT / MAT)^P below air entry.
float powerLawExponent(int I, const SLPARM& SL);

// Relative conductivity K / KSAT of node I at the matric potential MAT (m), without ice: 1 at and
// above air entry, the retention model's relation below it.
float relativeConductivity(int I, float MAT, const SLPARM& SL);

// The same with the power-law exponent of node I given (powerLawExponent; not used by van
// Genuchten's relation), for callers that hold it.
float relativeConductivity(int I, float MAT, float EXPONENT, const SLPARM& SL);

// Pore space of node I (m3/m3): one less the volume of its organic and mineral solids.
float soilPoreSpace(int I, const SLPARM& SL, const CONSTN& CN);

// The conductivity HK (m/s) of a node without ice, reduced for the ice content VIC (m3/m3) in
// the pore space POROS (m3/m3): linear in the ice content, zero once less than 0.13 m3/m3 of
// pore space is left beside the ice.
float frozenConductivity(float HK, float VIC, float POROS);

// HK(I) (m/s), I = 1 .. NS, from the matric potentials MAT (m) and ice contents VIC (m3/m3).
void SOILHK(int NS, Array1<float, MXSOIL>& HK, const Array1<float, MXSOIL>& MAT,
            const Array1<float, MXSOIL>& VIC, const SLPARM& SL, const CONSTN& CN);

}  // namespace talm
