// Turbulent exchange of sensible heat and water vapour between the air at the measurement height
// and the top surface of the column, corrected for atmospheric stability; the fluxes and their
// derivatives start row 1 of the energy and water systems. Also the wind inside canopy and residue.
#pragma once

#include "atmosphere/atmospherestate.h"
#include "model/array.h"
#include "model/canopy.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "model/plants.h"
#include "model/residue.h"
#include "model/site.h"
#include "model/snow.h"
#include "model/step.h"
#include "model/systems.h"
#include "model/topmaterial.h"

namespace talm {

// Once per Newton iteration, after the long-wave operations have started row 1 of the energy
// system. The top surface is the canopy (CAN.NC > 0), else the snow (SNOW.NSP > 0), else the
// residue (RES.NR > 0), else the soil; TOP holds its state:
//   canopy: TCDT(1) and VAPCDT(1) as both begin and end values, ICE = 0;
//   snow:   TSP(1), TSPDT(1), the vapour densities over ice at those temperatures, ICE = ICESPT(1);
//   residue: TR(1), TRDT(1), VAPR(1), VAPRDT(1);
//   soil:   TS(1), TSDT(1), the vapour densities in equilibrium with the surface node's total
//           water potential, ICE = ICESDT(1).
// Reads SC.ITER (1 on the first iteration of a sub-step, when the air values and profile
// logarithms are taken), SC.W (WDT, WT), SC.TA, TADT, VAPA, VAPADT, WIND; SITE.HEIGHT; the step's
// RG from SYSTM; CAN.NPLANT, CAN.ZC (ZC(NC+1) the canopy height), CS.TOTLAI, CS.CANLAI; RES.ZR,
// RES.RHOR; CN (PRESUR must be set). On iterations 3 and later FX.HFLUX and the corrections in
// SV are the starting values of the stability iteration. Over a canopy or a residue (no snow) the
// stability taken moves from the last iteration's value towards that of the current surface by a
// fraction that halves when the move swings back without dying away; SC.ITER = 1 with
// SC.ITRSLT = 0 (a new sub-step) doubles the fraction again, up to the whole move (see the source).
// Sets FX.HFLUX and FX.VFLUX (towards the surface), TB, SV; in row 1: adds to SYS.B1(1),
// assigns SYS.D1(1), SYS.B2(1), SYS.D2(1) (A and C of row 1 are not touched). Rows are in
// W/m2 and, for water, in the units of the top material's water row: kg/m2/s for canopy and
// residue vapour, m/s of water for the soil; the snow has no water row and gets 0.
void ATSTAB(const StepControl& SC, const Site& SITE, const Roughness& RG, const Canopy& CAN,
            const CanopyStructure& CS, const Snow& SNOW, const Residue& RES,
            const TopSurface& TOP, const CONSTN& CN, AtstabSaved& SV, Turbulence& TB,
            Fluxes& FX, Systems& SYS);

}  // namespace talm
