// Heat and vapour transfer through the residue layer: conduction through the residue elements
// and the water on them, plus convection by the air moving between them (driven by the wind, or
// by the snow's own conductivity when a snowpack lies on the residue).
#pragma once

#include "atmosphere/atmospherestate.h"
#include "atmosphere/atstab.h"
#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "model/residue.h"
#include "model/snow.h"
#include "model/timeweights.h"
#include "properties/weight.h"

namespace talm {

// Thermal conductivity TKRES(I) and its convective part CONVEC(I) (W/m/K) of residue nodes
// I = 1 .. RES.NR, at the time-weighted (W) temperature and water content of RES (TR/TRDT,
// GMC/GMCDT) with the node densities RES.RHOR and the wind coefficient RES.RESTKB. Without snow
// (SNOW.NSP = 0) the convection follows the wind TB.WINDR(I) (m/s); under snow it is the
// conductivity of the lowest snow node, from SNOW.RHOSP(NSP). Entries above NR are not written.
void RESTK(Array1<float, MXRES + 1>& TKRES, Array1<float, MXRES + 1>& CONVEC, const Residue& RES,
           const Snow& SNOW, const Turbulence& TB, const TimeWeights& TW, const RSPARM& RS,
           const SPPROP& SP, const CONSTN& CN);

// Vapour diffusivity VAPCON(I) (m2/s) of residue nodes I = 1 .. RES.NR: the convective
// conductivity CONVEC of RESTK expressed as a diffusivity; under snow the vapour diffusivity of
// snow at the time-weighted temperature of the node (CN.PRESUR must be set).
void RESVK(Array1<float, MXRES + 1>& VAPCON, const Array1<float, MXRES + 1>& CONVEC,
           const Residue& RES, const Snow& SNOW, const TimeWeights& TW, const SPPROP& SP,
           const CONSTN& CN);

}  // namespace talm
