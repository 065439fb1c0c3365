// Leaf temperature and water loss of every plant species in every canopy layer: transpiration
// through roots, xylem and leaves with stomatal control, evaporation of intercepted water, and
// the water exchanged by dead plant material; the heat and vapour the plants give to the air.
#pragma once

#include <cmath>

#include "atmosphere/atmospherestate.h"
#include "atmosphere/atstab.h"
#include "canopy/canopystate.h"
#include "model/array.h"
#include "model/canopy.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "model/plants.h"
#include "model/radiation.h"
#include "model/soil.h"
#include "model/step.h"
#include "radiation/radiationstate.h"

namespace talm {

// The state the canopy balances read but never change; the caller gathers it once per
// iteration (all members are references into the model).
struct CanopyEnvironment {
  const StepControl& SC;        // W (WDT, WT, DT > 0) and ITER (1 on the first iteration)
  const Plants& PL;             // ITYPE, DCHAR, RSTOM0, RSTEXP, PLEAF0, RLEAF0, ISTOMATE,
                                // STOMATE, CANMA, CANMB
  const CanopyStructure& CS;    // CANLAI, DRYCAN, TOTLAI, RLEAF, ROOTDN, RROOT
  const Roughness& RG;          // IEVAP; ZERO, ZH, ZMSUB, ZHSUB, ZERSUB
  const TransmissionState& TR;  // TDIFFC, DIFKL of the step's short-wave balance
  const LwrbalSaved& LWS;       // TLCLWR of this iteration's long-wave balance
  const Turbulence& TB;         // USTAR, WINDC of this iteration's exchange with the air
  const Radiation& RAD;         // SWCAN, LWCAN, SWDOWN
  const Soil& SOIL;             // NS, MAT, MATDT, ICESDT
  const CONSTN& CN;             // PRESUR must be set
  const LWRCOF& LW;             // STEFAN, EMITC
};

// Solves the leaves of every species and layer for the current canopy air CAN.TCDT, VAPCDT
// (layers 1 .. CAN.NC, NC >= 1) and the soil water potential. On entry CAN.TLCDT holds the
// starting estimate. With E.SC.ITER = 1 on the first solution of a sub-step (E.SC.ITRSLT = 0)
// the boundary-layer resistances are computed from E.TB.WINDC and CAN.TCDT and every species
// starts afresh; so are the values fixed within the sub-step that SV keeps for the later
// solutions: the leaves' heat conductance and storage (from E.CS.CANLAI, DRYCAN and
// E.SC.W.DT), the long-wave factor of their share of the interception (E.TR), the dry mass of
// each layer's dead material (E.PL.ITYPE, E.CS.DRYCAN) and the rooted soil nodes of each
// species (E.CS.ROOTDN, RROOT).
// Updates CAN.TLCDT, CAN.WCANDT (dead material), CAN.PCANDT (living species); SV.
// Sets TRNSP(1 .. NPLANT+1) (kg/m2/s: per species its transpiration weighted by the transpiring
// fraction of the step plus its evaporation of intercepted water, or the evaporation of a dead
// species; entry NPLANT+1 the transpiration of all living species), XTRACT(1 .. NS) (root
// extraction per soil node, kg/m2/s, summing to TRNSP(NPLANT+1)) and LY for layers 1 .. NC.
// DETLYR counts only leaves that exchange vapour with the air: dry living leaves that may not
// transpire lose none whatever the air's humidity, and dead material without dry mass holds
// none, so they add no vapour conductance.
void LEAFT(const CanopyEnvironment& E, Canopy& CAN, LeaftSaved& SV,
           Array1<float, MXPLNT + 1>& TRNSP, Array1<float, MXSOIL>& XTRACT, LeafLayers& LY);

// Stomatal resistance RSTOM (s/m) of species J at leaf potential PLEAF (m), downward short-wave
// SWDOWN (W/m2), air temperature TC (C) and vapour density deficit VAPDEF (kg/m3), and its
// derivative DRSDPLF = dRSTOM/dPLEAF (s/m per m). A leaf at or above zero potential is fully
// turgid: RSTOM takes its smallest value for the conditions and DRSDPLF = 0.
void STOMATES(int J, float& RSTOM, float& DRSDPLF, float PLEAF, float SWDOWN, float TC,
              float VAPDEF, const Plants& PL, const CONSTN& CN);

// The two factors of STOMATES: the opening FSTOM (-) of species J's stomata that light,
// temperature and vapour deficit allow (1 unless PL.ISTOMATE = 2), fixed for a layer within a
// leaf solution; and the resistance with its derivative at the leaf potential PLEAF for that
// opening.
float stomatalOpening(int J, float SWDOWN, float TC, float VAPDEF, const Plants& PL, const CONSTN& CN);
void stomatalResistance(int J, float FSTOM, float& RSTOM, float& DRSDPLF, float PLEAF, const Plants& PL);

// The same for the species' resistance RSTOM0 (s/m) of open stomata, its exponent RSTEXP (-)
// and the critical leaf potential PLEAF0 (m), as values: in the inner loops of the leaf solution
// they stay in registers however the loop's stores might alias the plant parameters.
inline void stomatalResistance(float RSTOM0, float RSTEXP, float PLEAF0, float FSTOM, float& RSTOM,
                               float& DRSDPLF, float PLEAF) {
  // Closure with falling leaf potential; a turgid leaf (PLEAF >= 0) is fully open.
  const float RATIO = PLEAF / PLEAF0;
  if (RATIO > 0.0f) {
    const float POWER = std::pow(RATIO, RSTEXP);
    RSTOM = RSTOM0 * (1.0f + POWER) / FSTOM;
    DRSDPLF = RSTOM0 * RSTEXP * (POWER / RATIO) / PLEAF0 / FSTOM;
  } else {
    RSTOM = RSTOM0 / FSTOM;
    DRSDPLF = 0.0f;
  }
}

}  // namespace talm
