// Plant species of the canopy: their parameters as the site file gives them (conductances after
// conversion), how the canopy is described (sizes, layers or growth files), and the canopy
// structure shared by layering, radiation and transpiration: leaf area, biomass and conductance
// per species and layer, root fraction and root conductance per species and soil node.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

struct Plants {
  int MCANFLG = 0;   // canopy flag of the site file: 0 sizes, 1 growth files, 2 layers, 3+ both (-)
  int MPLTGRO = 0;   // 1 = plant sizes come from the plant growth files (streams 41 ..) (-)
  int MZCINP = 0;    // 0 automatic layers; NC = layers given; -NC = layer depths given (-)
  int ISTOMATE = 1;  // stomatal model: 1 simple, 2 with the parameters of STOMATE (-)
  float CANMA = 0.0f;  // moisture-characteristic coefficient of dead plant material (m)
  float CANMB = 0.0f;  // moisture-characteristic exponent of dead plant material (-)
  float WCMAX = 0.0f;  // largest water content of dead plant material (kg/kg)
  Array1<int, MXPLNT> ITYPE{};      // plant type: 0 dead, 1 transpiring (-)
  Array1<float, MXPLNT> PINTRCP{};  // largest intercepted precipitation per unit leaf area index (m)
  Array1<float, MXPLNT> XANGLE{};   // leaf angle parameter: 0 vertical, 1 random, large horizontal (-)
  Array1<float, MXPLNT> CANALB{};   // albedo of the plant (-)
  Array1<float, MXPLNT> TCCRIT{};   // lowest temperature for transpiration (C)
  Array1<float, MXPLNT> RSTOM0{};   // smallest stomatal resistance (s/m)
  Array1<float, MXPLNT> RSTEXP{};   // stomatal resistance exponent (-)
  Array1<float, MXPLNT> PLEAF0{};   // critical leaf water potential (m)
  Array1<float, MXPLNT> RLEAF0{};   // leaf resistance as read; conductance for transpiring plants (kg/m2/s per m)
  Array1<float, MXPLNT> RROOT0{};   // root resistance as read; conductance for transpiring plants (kg/m2/s per m)
  Array2<float, MXPLNT, MXCAN> STOMATE{};  // stomatal parameters STOMATE(J,k): 1 solar, 2 low T,
                                           // 3 high T, 4 optimal T (C), 5 max VPD reduction,
                                           // 6 VPD parameter, 7 kept, 10 (3-4)/(4-2) (-)
  Array1<float, MXPLNT> PLTHGT{};   // plant height (m)
  Array1<float, MXPLNT> DCHAR{};    // characteristic leaf dimension (m)
  Array1<float, MXPLNT> CLUMPNG{};  // clumping factor of the leaves (-)
  Array1<float, MXPLNT> PLTWGT{};   // standing dry biomass (kg/m2)
  Array1<float, MXPLNT> PLTLAI{};   // leaf area index (m2/m2)
  Array1<float, MXPLNT> ROOTDP{};   // rooting depth (m)
};

struct CanopyStructure {
  Array1<float, MXPLNT> TOTLAI{};           // leaf area index of species J above the snow (m2/m2)
  Array2<float, MXPLNT, MXCAN> CANLAI{};    // leaf area index of species J in layer I (m2/m2)
  Array2<float, MXPLNT, MXCAN> DRYCAN{};    // dry biomass of species J in layer I (kg/m2)
  Array2<float, MXPLNT, MXCAN> RLEAF{};     // leaf conductance of species J in layer I (kg/m2/s per m)
  Array2<float, MXPLNT, MXSOIL> ROOTDN{};   // fraction of the roots of species J in soil node K (-)
  Array1<float, MXPLNT> TOTROT{};           // sum of ROOTDN(J,K) over the soil nodes (-)
  Array2<float, MXPLNT, MXSOIL> RROOT{};    // root conductance of species J in soil node K (kg/m2/s per m)
  Array1<int, MXPLNT> HTORDR{};             // species ordered by height, HTORDR(1) the shortest (-)
  Array1<float, MXPLNT> PLANTZ{};           // height of species J above the snow or ground (m)
};

}  // namespace talm
