// What the canopy layering keeps from one step to the next: the layer layout it last made, and
// the canopy as the snow left it; what the leaf solution, the canopy conductances and the
// energy and water balances of the canopy air keep between calls.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

// What the canopy layering keeps from one call to the next (one per model).
struct CanopySaved {
  int NCLAST = 0;                           // number of layers at the previous call (-)
  int MZC = 0;                              // number of layers given in the site file, |MZCINP| (-)
  Array1<float, MXCAN + 1> ZZC{};           // given layer node depths below the canopy top;
                                            // ZZC(MZC+1) the given canopy height (m)
  Array1<float, MXCAN> DZCAN{};             // thickness of each given layer (m)
  Array1<float, MXCAN> ZMID{};              // height above the ground of the lower boundary of
                                            // each given layer, 0 for the lowest (m)
  Array2<float, MXPLNT, MXCAN> CCANLAI{};   // given leaf area index of species J in layer I (m2/m2)
  Array2<float, MXPLNT, MXCAN> DDRYCAN{};   // given dry biomass of species J in layer I (kg/m2)
  Array1<float, MXPLNT> PLANTW{};           // dry biomass of species J above the snow (kg/m2)
  float SNODEPTH = 0.0f;                    // depth of the snowpack, 0 without snow (m)
  float PLTHMAX = 0.0f;                     // height of the tallest species with leaves (m)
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

// The saturated vapour density SATV (kg/m3) and its slope S (kg/m3/K) last computed at the
// temperature T of a leaf's long-wave balance (C); SET = 0 while there is none.
struct LeafVapourAt {
  float T = 0.0f;
  float S = 0.0f;
  float SATV = 0.0f;
  int SET = 0;
};

// What the leaf solution keeps from one call to the next; shared by the two calls of an
// iteration (within the energy and within the water balance).
struct LeaftSaved {
  Array2<float, MXPLNT, MXCAN> RHCAN{};  // leaf boundary-layer resistance for heat (s/m)
  Array2<float, MXPLNT, MXCAN> RVCAN{};  // leaf boundary-layer resistance for vapour (s/m)
  Array1<int, MXPLNT> INIT{};            // 1 = solution to be started afresh, 2 = one exists (-)
  Array1<float, MXPLNT> PXYLEM{};        // xylem water potential (m)
  Array2<float, MXPLNT, MXCAN> ETCAN{};  // water lost by species J in layer I (kg/m2/s)
  // Fixed within a sub-step, set with the boundary-layer resistances: the leaves' heat
  // conductance to the air GH (W/m2/K), their heat storage CS (W/m2/K), the factor of the
  // long-wave derivative that does not depend on the leaf temperature, A1LWR / TK**3 (W/m2/K4),
  // and the layer's dead dry mass.
  Array2<float, MXPLNT, MXCAN> GH{};
  Array2<float, MXPLNT, MXCAN> CS{};
  Array2<float, MXPLNT, MXCAN> A1FAC{};
  Array1<float, MXCAN> DRYDEAD{};        // dry mass of all dead material in layer I (kg/m2)
  // The soil nodes of species J's roots, in order of depth, for the sub-step (the roots stay
  // as they are all step): ROOTED(N, J) the N-th of the NROOTED(J) nodes where ROOTDN and RROOT
  // are positive, CONDUCT(N, J) the N-th of the NCONDUCT(J) nodes where RROOT is not 0.
  Array2<int, MXSOIL, MXPLNT> ROOTED{};
  Array1<int, MXPLNT> NROOTED{};
  Array2<int, MXSOIL, MXPLNT> CONDUCT{};
  Array1<int, MXPLNT> NCONDUCT{};
  // The driest of species J's rooted nodes, MINNODE(J), and the node of largest potential per
  // root conductance, MAXNODE(J) (0 without rooted nodes), depend on the rooted nodes and the
  // soil potential the roots see. They are kept while KEPTSET(J) = 1, for the potentials
  // AVGMAT(1 .. NKEPT) of the solution that found them: all are cleared when a solution sees
  // potentials that differ in a bit, and NKEPT = 0 (nothing kept) from the first solution of
  // a sub-step, which finds the rooted nodes anew.
  Array1<int, MXPLNT> MINNODE{};
  Array1<int, MXPLNT> MAXNODE{};
  Array1<int, MXPLNT> KEPTSET{};
  Array1<float, MXSOIL> AVGMAT{};
  int NKEPT = 0;
  // Wet leaves evaporate at the temperature of their long-wave balance, the same for both
  // solutions of an iteration: its vapour density and slope are kept for the second.
  Array2<LeafVapourAt, MXPLNT, MXCAN> VAPLWR{};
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

// What CANTK keeps between calls.
struct CantkSaved {
  float ZMLOG = 0.0f;  // ln of the wind profile between the lowest node and the surface (-)
  Array1<float, MXCAN> R0{};     // neutral resistance of each segment for u* = 1 m/s (s/m * m/s)
  Array1<float, MXCAN> STABL{};  // stability of each segment taken by the last call (-)
  Array1<float, MXCAN> MOVE{};   // the last non-zero move of the stability towards its target (-)
  Array1<float, MXCAN> OMEGA{};  // fraction of the move taken (-)
  int NCLAST = 0;                // canopy layers of the last call (-)
};

// Working values of the energy balance, kept for the caller and the output.
struct EbcanSaved {
  LeafLayers LY;                         // layer results of the energy balance's leaf solution
  Array1<float, MXPLNT + 1> TRNSP{};     // scratch transpiration of that call (kg/m2/s)
  Array1<float, MXSOIL> XTRACT{};        // scratch root extraction of that call (kg/m2/s)
  Array1<float, MXCAN> CON{};            // heat conductances of CANTK (W/m2/K)
  float HNC = 0.0f;  // sensible heat from the lowest canopy node to the surface beneath (W/m2)
  // The last correction of the iteration, for the sums of an accepted sub-step: the fall of the
  // top layer's air temperature (C) and the heat conductance of the exchange with the air above
  // (W/m2/K).
  float TCHG = 0.0f;
  float CONHTOP = 0.0f;
};

// Working values of the water balance, kept for the caller and the output.
struct WbcanSaved {
  LeafLayers LY;          // layer results of the water balance's leaf solution
  Array1<float, MXCAN> CON{};  // vapour conductances (m/s)
  float XLENC = 0.0f;     // latent heat from the lowest canopy node to the surface beneath (W/m2)
  // The last correction of the iteration, for the sums of an accepted sub-step: the fall of each
  // layer's vapour density (kg/m3) and the vapour conductance of the exchange with the air
  // above at the top layer (m/s).
  Array1<float, MXCAN> VAPCHG{};
  float CONVTOP = 0.0f;
};

}  // namespace talm
