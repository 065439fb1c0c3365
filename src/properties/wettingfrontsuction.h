// Effective suction at a wetting front: the capillary head with which the wetted zone draws
// water into soil at a given initial matric potential, weighted by the conductivity relation of
// the soil (the suction head of the Green-Ampt infiltration equation).
#pragma once

#include "model/constants.h"

namespace talm {

// Effective wetting-front suction (m, >= 0 below saturation) of node I at the initial matric
// potential MAT (m): the integral of K(psi)/KSAT over psi from MAT up to saturation (0), with
// the conductivity relation of the retention model IWRC. Between air entry and saturation the
// soil conducts at KSAT, so a node at MAT >= its air-entry potential gets -MAT (and MAT >= 0
// gives -MAT <= 0, the head that already stands in the node). Ice lowers K and KSAT by the
// same factor, so it does not enter. Without a conductivity relation (IWRC not 1 .. 3) the
// conductivity is taken as constant and the suction is -MAT.
float wettingFrontSuction(int I, float MAT, const SLPARM& SL);

}  // namespace talm
