// Energy balance of the residue nodes: conduction and convection between the nodes and into the
// soil, heat stored, absorbed radiation, and the latent heat of the water the residue exchanges
// with its air and of the vapour that reaches the soil surface.
#pragma once

#include "atmosphere/atmospherestate.h"
#include "atmosphere/atstab.h"
#include "model/constants.h"
#include "model/radiation.h"
#include "model/residue.h"
#include "model/snow.h"
#include "model/step.h"
#include "model/systems.h"
#include "residue/residuestate.h"

namespace talm {

// One call per Newton iteration, for RES.NR >= 1 residue nodes laid out by RESIDUE.
// On entry N is the row of residue node 1 in the energy system. The long-wave operation has
// assigned the residue rows and soil row 1 (B1, and the A1/C1 links between them); the material
// above (atmosphere, snow or canopy) has put its terms into B1(N), D1(N). The caller has set the
// interface entries TR(NR+1), TRDT(NR+1) to the soil surface temperature TS(1), TSDT(1), and
// VAPR(NR+1), VAPRDT(NR+1) to the vapour density at the soil surface (begin, end).
// Reads SC.ITER (1 on the first iteration of a sub-step: the begin-of-step heat capacity is then
// computed into SV.CREST) and SC.W (WDT, WT, DT > 0); RES (state, RHOR, RESCOF, RESTKB,
// GMCMAX); SNOW.NSP and RHOSP (convection under snow); RAD.SR (W/m2), RAD.UR (kg/kg over the
// sub-step); TB.WINDR (m/s).
// Residue rows r = N .. N+NR-1 (node J = r-N+1): adds to B1(r), C1(r) and A1(r+1); adds to D1(N),
// assigns D1(r) for r > N. D1 is the node's net heat gain (W/m2), A1, B1, C1 its derivatives
// with respect to TRDT of the node above, itself and below (W/m2/K); soil row 1 is reached
// through C1(N+NR-1) and A1(N+NR).
// Soil row 1 (row N+NR): adds -WDT CON(NR) to B1 and assigns D1 = the heat conducted into the
// soil plus the latent heat of the vapour flux QVR(NR) condensing there (W/m2); the soil energy
// balance then adds its own terms.
// Also sets RES.GMCDT and SV.EVAP, SV.EVAPK (through RESVAP) and FX.QVR(1 .. NR) (kg/m2/s).
// On return N = N + NR, the soil surface row.
void EBRES(int& N, const StepControl& SC, Residue& RES, const Snow& SNOW, const Radiation& RAD,
           const Turbulence& TB, const RSPARM& RS, const SPPROP& SP, const CONSTN& CN,
           Fluxes& FX, Systems& SYS, ResidueBalanceSaved& SV);

}  // namespace talm
