// Water content of surface residue in equilibrium with the humidity of the air.
#pragma once

#include "model/constants.h"

namespace talm {

// NCALC = 1: relative humidity HUM (-) in equilibrium with the water content GMC (kg/kg) at
// TR (C), and DHDW = dHUM/dGMC (kg/kg)^-1. Otherwise: GMC in equilibrium with HUM at TR
// (DHDW is not set). The water potential of residue is RESMA GMC^-RESMB (m).
void RESHUM(int NCALC, float& HUM, float& DHDW, float& GMC, float TR, const RSPARM& RS,
            const CONSTN& CN);

}  // namespace talm
