// Leaf temperature and water loss of every plant species in every canopy layer: transpiration
// through roots, xylem and leaves with stomatal control, evaporation of intercepted water, and
// the water exchanged by dead plant material; the heat and vapour the plants give to the air.
#pragma once

#include "atmosphere/atstab.h"
#include "control/systm.h"
#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "model/plants.h"
#include "model/step.h"
#include "radiation/radiationstate.h"

namespace talm {

struct Canopy;     // model/model.h
struct Soil;       // model/model.h
struct Radiation;  // model/model.h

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

// Dew out of canopy air that would rise above saturation. The water balance of an iteration
// starts such a layer's air at saturation at its temperature and, while the layer would gain
// vapour there, holds it there; the gain condenses onto the leaves as dew (settled after the
// corrections of the iteration), whose latent heat the energy balance of the next iteration
// gives to the layer's air. Cleared at the start of every sub-step.
struct CanopyDew {
  Array1<int, MXCAN> SATUR{};     // 1 = the layer's air is held at saturation (-)
  Array1<float, MXCAN> DEW{};     // vapour condensing out of the layer's air (kg/m2/s)
  // For settling the dew: the row of canopy layer 1 in the water system, the layers' vapour
  // densities as the rows were assembled (kg/m3), and a held layer's derivatives of its gain by
  // the unknowns of the rows above and below (ROWA, m/s; ROWC, per unit of that row's unknown).
  int FIRST = 1;
  Array1<float, MXCAN> ROWA{}, ROWC{}, VAPPRE{};
  Array1<float, MXCAN> ROWB{};  // a held layer's derivative of its gain by its own vapour density (m/s)
};

// What the leaf solution keeps from one call to the next; shared by the two calls of an
// iteration (within the energy and within the water balance).
struct LeaftSaved {
  Array2<float, MXPLNT, MXCAN> RHCAN{};  // leaf boundary-layer resistance for heat (s/m)
  Array2<float, MXPLNT, MXCAN> RVCAN{};  // leaf boundary-layer resistance for vapour (s/m)
  Array1<int, MXPLNT> INIT{};            // 1 = solution to be started afresh, 2 = one exists (-)
  Array1<float, MXPLNT> PXYLEM{};        // xylem water potential (m)
  Array2<float, MXPLNT, MXCAN> ETCAN{};  // water lost by species J in layer I (kg/m2/s)
  CanopyDew DEW;                         // dew of the last water balance, for the energy balance
};

// Results of one call per canopy layer: what the plants give to the layer's air.
struct LeafLayers {
  Array1<float, MXCAN> HEATC{};   // heat from leaves and dead material to the air (W/m2)
  Array1<float, MXCAN> DHEATC{};  // leaf-to-air heat transfer coefficient (W/m2/K)
  Array1<float, MXCAN> DTLDTC{};  // derivative of the leaf temperatures by the air temperature (-)
  Array1<float, MXCAN> ETLYR{};   // vapour from the plants to the air (kg/m2/s)
  Array1<float, MXCAN> DETLYR{};  // minus dETLYR/dVAPCDT, vapour transfer coefficient (m/s)
  // The part of DETLYR of species J in layer I whose vapour comes from water the plants hold
  // (the dead material's water, the water on the leaves), not through the roots (m/s).
  Array2<float, MXPLNT, MXCAN> GHELD{};
};

// Solves the leaves of every species and layer for the current canopy air CAN.TCDT, VAPCDT
// (layers 1 .. CAN.NC, NC >= 1) and the soil water potential. On entry CAN.TLCDT holds the
// starting estimate. With E.SC.ITER = 1 on the first solution of a sub-step (E.SC.ITRSLT = 0)
// the boundary-layer resistances are computed from E.TB.WINDC and CAN.TCDT and every species
// starts afresh.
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

}  // namespace talm
