// Roughness of the whole system for the time step: which surface the air above exchanges with
// (bare soil or residue, snow, or a plant canopy blended with the surface beneath it), and
// whether each plant species may transpire during the step.
#pragma once

#include "atmosphere/atmospherestate.h"
#include "model/array.h"
#include "model/canopy.h"
#include "model/capacities.h"
#include "model/plants.h"
#include "model/site.h"
#include "model/snow.h"

namespace talm {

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
