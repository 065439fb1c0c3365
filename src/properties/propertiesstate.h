// What the property operations keep from one call to the next.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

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

}  // namespace talm
