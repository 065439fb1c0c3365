// Soil energy balance: one Newton row per soil node for conduction, the heat carried by moving
// liquid and vapour, the latent heat of the vapour flux and of ice, storage and sources.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "model/radiation.h"
#include "model/soil.h"
#include "model/step.h"
#include "model/systems.h"
#include "properties/soiltk.h"
#include "soil/frozeninflow.h"
#include "soil/propertycache.h"
#include "soil/qvsoil.h"
#include "soil/soilstate.h"

namespace talm {

// Fills the energy rows of soil nodes 1 .. S.NS-1 (S.NS >= 2; node NS is the boundary).
// On entry N is the row of soil node 1; SYS.A1(N), B1(N), D1(N) hold what the surface exchange
// or the layer above put there. Reads SC.ITER (1 on the first iteration of a sub-step: the
// begin-of-step properties and fluxes are then computed and kept in SV) and SC.W (WDT, WT,
// DT > 0); the soil state S (begin values and the current end-of-step iterate); RAD.SS (W/m2);
// SL; CN.
// Rows: adds to B1(N), D1(N); assigns C1(N) and, for soil rows r = N+1 .. N+NS-2, A1(r), B1(r),
// C1(r), D1(r), and A1(N+NS-1), the coupling below the last row. D1 is the node's net heat gain
// (W/m2), A1, B1, C1 its derivatives with respect to TSDT of the node above, itself and below
// (W/m2/K), including the apparent heat capacity of freezing for nodes with ICESDT = 1.
// Sets FX.QSL (m/s), FX.QSV (kg/m2/s) for interfaces 1 .. NS-1, FX.GFLUX (W/m2, into the soil),
// SV.CS for ADJUST. On return N = N + NS - 2, the last row.
// CACHE, when given, holds the node properties of the states last evaluated (shared with the
// water balance and kept from one iteration to the next); without it they are all evaluated.
void EBSOIL(int& N, const StepControl& SC, const Soil& S, const Radiation& RAD, const SLPARM& SL,
            const CONSTN& CN, SoilTkSaved& TKSAVED, Fluxes& FX, Systems& SYS, EbsoilSaved& SV,
            SoilPropertyCache* CACHE = nullptr);

}  // namespace talm
