// Roughness of the whole system for the time step: which surface the air above exchanges with
// (bare soil or residue, snow, or a plant canopy blended with the surface beneath it), and
// whether each plant species may transpire during the step.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/plants.h"
#include "model/site.h"

namespace talm {

struct Canopy;  // model/model.h
struct Snow;    // model/model.h

// Results of SYSTM; they hold for the whole step, all sub-steps and iterations included.
struct Roughness {
  float ZM = 0.0f;      // roughness length for momentum of the system (m)
  float ZH = 0.0f;      // roughness length for heat and vapour of the system (m)
  float ZERO = 0.0f;    // zero-plane displacement of the system (m)
  float ZMSUB = 0.0f;   // roughness length for momentum of the surface under the canopy (m)
  float ZHSUB = 0.0f;   // roughness length for heat of the surface under the canopy (m)
  float ZERSUB = 0.0f;  // zero-plane displacement of the surface under the canopy (m)
  Array1<int, MXPLNT> IEVAP{};  // 1 = species J may transpire in this step, 0 = may not (-)
};

// Called once per step, after the canopy layering of the step, with the hour's solar radiation
// SOLR (W/m2) and air temperature TA (C). Reads CAN.NC and CAN.NPLANT; the species ordered by
// height HTORDR (HTORDR(1) the shortest), their heights above the snow or ground PLANTZ (m) and
// leaf area indices CS.TOTLAI as the canopy layering left them; PL.TCCRIT; SNOW.NSP, SNOW.ZSP
// (ZSP(NSP+1) = snow depth), SNOW.ZMSP, SNOW.ZHSP; SITE.ZMSRF, ZHSRF, ZERSRF and HEIGHT.
// Always sets RG.ZM, RG.ZH, RG.ZERO. With a canopy (NC >= 1) also sets RG.ZMSUB, ZHSUB, ZERSUB
// and RG.IEVAP(1 .. NPLANT); without one these keep their last values.
void SYSTM(Roughness& RG, const Canopy& CAN, const CanopyStructure& CS,
           const Array1<int, MXPLNT>& HTORDR, const Array1<float, MXPLNT>& PLANTZ,
           const Plants& PL, const Snow& SNOW, const Site& SITE, float SOLR, float TA);

}  // namespace talm
