// Thermal conductivity of the soil nodes from their solid make-up and their water, ice and air.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"

namespace talm {

// Weighting factors of the soil constituents, computed on the first call and kept for the run.
// Names ending in D are for dry soil (air the continuous medium), the others for wet soil
// (liquid water the continuous medium).
struct SoilTkSaved {
  bool computed = false;  // false until the first call has set the factors (-)
  float WFROD = 0.0f;     // rock, dry (-)
  float WFSAD = 0.0f;     // sand, dry (-)
  float WFSID = 0.0f;     // silt, dry (-)
  float WFCLD = 0.0f;     // clay, dry (-)
  float WFOMD = 0.0f;     // organic matter, dry (-)
  float WFAIRD = 0.0f;    // air, dry (-)
  float WFICED = 0.0f;    // ice, dry (-)
  float WFRO = 0.0f;      // rock, wet (-)
  float WFSA = 0.0f;      // sand, wet (-)
  float WFSI = 0.0f;      // silt, wet (-)
  float WFCL = 0.0f;      // clay, wet (-)
  float WFOM = 0.0f;      // organic matter, wet (-)
  float WFICE = 0.0f;     // ice, wet (-)
  float WFL = 0.0f;       // liquid water, wet (-)
  float TKMA = 0.0f;      // conductivity given to the air phase (W/m/K)
};

// TK(I) (W/m/K), I = 1 .. NS, from the liquid contents VLC and ice contents VIC (m3/m3).
void SOILTK(int NS, Array1<float, MXSOIL>& TK, const Array1<float, MXSOIL>& VLC,
            const Array1<float, MXSOIL>& VIC, SoilTkSaved& SAVED, const SLPARM& SL,
            const CONSTN& CN);

}  // namespace talm
