// What the soil balances keep from one iteration or call to the next: the begin-of-step
// fluxes and properties of the energy and water balances, their vapour working values, and the
// working arrays and outputs of the solute transport.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

// Per-node working values of the last QVSOIL call (the state it was given).
struct QvsoilSaved {
  Array1<float, MXSOIL> HUMID{};  // relative humidity of the soil air (-)
  Array1<float, MXSOIL> DVT{};    // thermal vapour coefficient of the node (kg/m/s/K)
  Array1<float, MXSOIL> DVP{};    // isothermal vapour coefficient of the node (kg/m/s)
  Array1<float, MXSOIL> CONVT{};  // thermal vapour conductance of interface I (kg/m2/s/K)
  Array1<float, MXSOIL> CONVP{};  // isothermal vapour conductance of interface I (kg/m2/s)
};

// Which neighbour's temperature the heat carried by the liquid flux of interface I counts
// against: DELTA(I) = 1, EPSLON(I) = 0 for downward flow (the lower node receives it),
// DELTA(I) = 0, EPSLON(I) = -1 for upward or no flow (the upper node receives it).
struct UpstreamFlags {
  Array1<float, MXSOIL> DELTA{};   // 1 = flow of interface I is downward (-)
  Array1<float, MXSOIL> EPSLON{};  // -1 = flow of interface I is upward or zero (-)
};

// What EBSOIL keeps from one iteration to the next: the begin-of-step values (suffix T, and CST)
// computed on the first iteration of a sub-step, and the end-of-step values of the last call.
// CS is the time-weighted heat capacity that ADJUST reads.
struct EbsoilSaved {
  Array1<float, MXSOIL> QSVT{}, QSVDT{};  // vapour flux of interface I, begin / end (kg/m2/s)
  Array1<float, MXSOIL> QSLT{}, QSLDT{};  // liquid flux of interface I, begin / end (m/s)
  Array1<float, MXSOIL> HKT{}, HKDT{};    // hydraulic conductivity of node I, begin / end (m/s)
  Array1<float, MXSOIL> CONHT{};          // hydraulic conductance of interface I, begin (1/s)
  Array1<float, MXSOIL> CONH{};           // hydraulic conductance of interface I, end, after the
                                          // frozen-node inflow limit (1/s)
  Array1<float, MXSOIL> QSL{};            // time-weighted liquid flux of interface I, after the
                                          // limit (m/s)
  Array1<float, MXSOIL> MATDT{}, VICDT{};  // end state the liquid fluxes were evaluated at (m, m3/m3)
  Array1<float, MXSOIL> TKT{}, TKDT{};    // thermal conductivity of node I, begin / end (W/m/K)
  Array1<float, MXSOIL> TK{};             // time-weighted thermal conductivity (W/m/K)
  Array1<float, MXSOIL> CON{};            // thermal conductance of interface I (W/m2/K)
  Array1<float, MXSOIL> CST{}, CSDT{};    // volumetric heat capacity, begin / end (J/m3/K)
  Array1<float, MXSOIL> CS{};             // time-weighted volumetric heat capacity (J/m3/K)
  UpstreamFlags FLAGS;                    // receiving node of the heat carried by each flux
  QvsoilSaved QV;                         // vapour working values of the last state evaluated
};

// What WBSOIL keeps from one iteration to the next: the begin-of-step values (suffix T, and
// CONT) computed on the first iteration of a sub-step, and the end-of-step values of the last
// call.
struct WbsoilSaved {
  Array1<float, MXSOIL> QSVT{}, QSVDT{};  // vapour flux of interface I, begin / end (kg/m2/s)
  Array1<float, MXSOIL> QSLT{}, QSLDT{};  // liquid flux of interface I, begin / end (m/s)
  Array1<float, MXSOIL> HKT{}, HKDT{};    // hydraulic conductivity of node I, begin / end (m/s)
  Array1<float, MXSOIL> CONT{};           // hydraulic conductance of interface I, begin (1/s)
  Array1<float, MXSOIL> CON{};            // hydraulic conductance of interface I, end, after the
                                          // frozen-node inflow limit (1/s)
  Array1<float, MXSOIL> DCONVP{};         // dQSV/dMAT of interface I, end state (kg/m2/s/m)
  Array1<int, MXSOIL> NODE{};             // saturated nodes of the last call, top down, then NS (-)
  int ISAT = 0;                           // number of saturated nodes listed in NODE (-)
  QvsoilSaved QV;                         // vapour working values of the last state evaluated
};

// Working arrays of SOLUTE, and the amounts of each species that left the profile (soil nodes
// 1 .. NS-1) in the last call. Nothing here carries over from one call to the next: every call
// starts again from the begin-of-sub-step concentrations, so a re-solution of the sub-step
// simply replaces the results of the call before it.
struct SoluteSaved {
  Array1<float, MXSOIL> DIFFT{}, DIFFDT{};  // soil diffusion coefficient, begin / end (m2/s)
  Array1<float, MXSOIL> DIFF{};             // time-weighted soil diffusion coefficient (m2/s)
  Array1<float, MXSOIL> CON{};              // diffusion + dispersion conductance, interface I (m/s)
  Array1<float, MXSOIL> DELTA{};            // 1 = flux of interface I is downward (-)
  Array1<float, MXSOIL> EPSLON{};           // 1 = flux of interface I is upward or zero (-)
  Array1<float, MXSOIL> A3{}, B3{}, C3{}, D3{};  // rows of the last species (kg/m2/s, mol/m2/s)
  Array1<float, MXSOIL> CONCNW{};           // end concentrations of the last species before
                                            // degradation (mol/kg water)
  Array1<float, MXSALT> LEACH{};   // solute carried out through the bottom of node NS-1 (mol/m2)
  Array1<float, MXSALT> UPTAKE{};  // solute taken up with the root extraction (mol/m2)
  Array1<float, MXSALT> SNKOUT{};  // solute removed by the sinks SINK (mol/m2)
  Array1<float, MXSALT> DEGRAD{};  // solute lost to degradation (mol/m2)
};

}  // namespace talm
