// The top of the ground as the exchanges above it see it: the snow surface, the top residue node
// or the soil surface, chosen by topMaterial, with the vapour densities at the surface.
#pragma once

#include "model/constants.h"
#include "model/residue.h"
#include "model/snow.h"
#include "model/soil.h"
#include "model/topmaterial.h"

namespace talm {

// The state of the top node of material TOP: the snow surface with the vapour densities over
// ice at its temperatures and ICE = ICESPT(1); the top residue node (ICE = 0); or the soil
// surface with the vapour densities SOILVAP, SOILVAPDT (kg/m3) in equilibrium with its water and
// ICE = ICESDT(1).
TopSurface surfaceOf(TopMaterial TOP, const Snow& SNOW, const Residue& RES, const Soil& SOIL,
                     float SOILVAP, float SOILVAPDT, const CONSTN& CN);

}  // namespace talm
