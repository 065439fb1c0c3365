// Thermal conductivity of the soil nodes from their solid make-up and their water, ice and air.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "properties/propertiesstate.h"

namespace talm {

// The weighting factors of the constituents, from their conductivities; fixed for a run.
void soilTkFactors(SoilTkSaved& WF, const CONSTN& CN);

// What the conductivity of one node takes from its solids: fixed for a soil.
struct SoilTkNode {
  float VROCK = 0.0f, VSAND = 0.0f, VSILT = 0.0f, VCLAY = 0.0f, VOM = 0.0f;  // solid volume fractions (m3/m3)
  float PORO = 0.0f;  // porosity (m3/m3)
  float VLMT = 0.0f;  // liquid content at which the liquid becomes the continuous medium (m3/m3)
  // The solid terms of the weighted means, wet and dry medium: the organic, clay and silt terms
  // summed in that order, and the sand and rock terms (numerators W/m/K, denominators -).
  float WETNUM = 0.0f, WETNUMSA = 0.0f, WETNUMRO = 0.0f, WETDEN = 0.0f, WETDENSA = 0.0f, WETDENRO = 0.0f;
  float DRYNUM = 0.0f, DRYNUMSA = 0.0f, DRYNUMRO = 0.0f, DRYDEN = 0.0f, DRYDENSA = 0.0f, DRYDENRO = 0.0f;
  float TKLMT0 = 0.0f;  // conductivity at the content VLMT without ice (W/m/K)
};

// The solid make-up of node I, with the factors WF.
SoilTkNode soilTkNode(int I, const SoilTkSaved& WF, const SLPARM& SL, const CONSTN& CN);

// The conductivity (W/m/K) of a node of make-up V at the liquid and ice contents VLC, VIC (m3/m3).
float nodeThermalConductivity(const SoilTkSaved& WF, const SoilTkNode& V, float VLC, float VIC,
                              const CONSTN& CN);

// TK(I) (W/m/K), I = 1 .. NS, from the liquid contents VLC and ice contents VIC (m3/m3).
void SOILTK(int NS, Array1<float, MXSOIL>& TK, const Array1<float, MXSOIL>& VLC,
            const Array1<float, MXSOIL>& VIC, SoilTkSaved& SAVED, const SLPARM& SL,
            const CONSTN& CN);

}  // namespace talm
