// Vapour diffusion through the snowpack: each node's air is saturated over ice, so vapour moves
// down the gradient of the ice-saturated vapour density, with a diffusivity that rises steeply
// with temperature and falls with air pressure.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "snow/snowstate.h"

namespace talm {


// Vapour diffusivity in snow (m2/s) at T (C): VDIFSP (P0 / PRESUR) (1 + T / 273.16)^VAPSPX.
// CN.PRESUR <= 0 (not set) counts as the reference pressure P0.
float snowVapourDiffusivity(float T, const SPPROP& SP, const CONSTN& CN);

// For one state of the pack (NSP >= 1 nodes at temperatures TSP(1 .. NSP) (C), node depths
// ZSP(1 .. NSP+1) (m)) over the material below, at temperature TSP(NSP+1) (C) with vapour
// density VAPSP (kg/m3) at its top:
//   QVSP(I)  vapour flux from node I to I+1, I = 1 .. NSP, downward (kg/m2/s); QVSP(NSP) enters
//            the material below;
//   CONV(I)  vapour conductance of that interface, I = 1 .. NSP (m/s);
//   SLOPE(I) slope of the vapour density of node I with temperature, I = 1 .. NSP+1 (kg/m3/K):
//            the slope over water times the ice-to-water saturation ratio for snow nodes; for the
//            node below the slope over water times its humidity VAPSP / SATV.
void QVSNOW(int NSP, Array1<float, MXSNOW + 1>& QVSP, Array1<float, MXSNOW + 1>& CONV,
            Array1<float, MXSNOW + 1>& SLOPE, const Array1<float, MXSNOW + 1>& TSP,
            const Array1<float, MXSNOW + 1>& ZSP, float VAPSP, const SPPROP& SP,
            const CONSTN& CN, QvsnowSaved& SV);

}  // namespace talm
