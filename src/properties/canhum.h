// Water content of standing dead plant material in equilibrium with the humidity of the air.
#pragma once

#include "model/constants.h"

namespace talm {

// NCALC = 1: relative humidity HUM (-) in equilibrium with the water content WCAN (kg/kg) at
// TC (C), and DHDW = dHUM/dWCAN (kg/kg)^-1. Otherwise: WCAN in equilibrium with HUM at TC
// (DHDW is not set). The water potential of the material is CANMA WCAN^-CANMB (m).
void CANHUM(int NCALC, float& HUM, float& DHDW, float& WCAN, float TC, float CANMA, float CANMB,
            const CONSTN& CN);

}  // namespace talm
