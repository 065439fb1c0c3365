// What the snow operations keep between calls: the working arrays of the energy balance and the
// vapour transfer of the pack, and the lag store of the outflow.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

// Per-node working values of the last QVSNOW call (the state it was given); entry NSP+1 is the
// node under the pack.
struct QvsnowSaved {
  Array1<float, MXSNOW + 1> VAPSNO{};  // vapour diffusivity in the snow of node I (m2/s)
  Array1<float, MXSNOW + 1> VAPICE{};  // vapour density of node I, saturated over ice (kg/m3)
};

// What EBSNOW keeps from one iteration to the next. TK, CON, CSPT and QVSPT are computed on the
// first iteration of a sub-step (ITER = 1) and reused on its later iterations; the rest is
// recomputed on every call. Entry NSP+1 belongs to the node under the pack.
struct EbsnowSaved {
  Array1<float, MXSNOW + 1> TK{};      // thermal conductivity of node I; TK(NSP+1) = TK(NSP) (W/m/K)
  Array1<float, MXSNOW + 1> CON{};     // thermal conductance below node I (W/m2/K)
  Array1<float, MXSNOW + 1> CONV{};    // vapour conductance below node I, end state (m/s)
  Array1<float, MXSNOW + 1> SLOPE{};   // d(vapour density)/dT of node I, end state; 0 for the
                                       // node below when it is residue (kg/m3/K)
  Array1<float, MXSNOW + 1> CSPT{};    // apparent heat capacity, begin of sub-step (J/m3/K)
  Array1<float, MXSNOW + 1> CSPDT{};   // apparent heat capacity, end state (J/m3/K)
  Array1<float, MXSNOW + 1> CSP{};     // time-weighted apparent heat capacity (J/m3/K)
  Array1<float, MXSNOW + 1> QVSPT{};   // vapour flux below node I, begin of sub-step (kg/m2/s)
  Array1<float, MXSNOW + 1> QVSPDT{};  // vapour flux below node I, end state (kg/m2/s)
  QvsnowSaved QV;                      // vapour working values of the last state evaluated
};

// What the percolation keeps from one call to the next.
struct SnomltSaved {
  int NLAG = 0;    // number of lag slots of WLAG in use (-)
  int IFIRST = 0;  // 0 until NLAG has been set (-)
};

}  // namespace talm
