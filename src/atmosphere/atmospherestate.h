// What the exchange with the air above keeps and gives: the roughness of the system for the
// step, the turbulence results of the last iteration, and what ATSTAB keeps between iterations.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

// Results of SYSTM; they hold for the whole step, all sub-steps and iterations included.
struct Roughness {
  float ZM = 0.0f;      // roughness length for momentum of the system (m)
  float ZH = 0.0f;      // roughness length for heat and vapour of the system (m)
  float ZERO = 0.0f;    // zero-plane displacement of the system (m)
  float ZMSUB = 0.0f;   // roughness length for momentum of the surface under the canopy (m)
  float ZHSUB = 0.0f;   // roughness length for heat of the surface under the canopy (m)
  float ZERSUB = 0.0f;  // zero-plane displacement of the surface under the canopy (m)
  Array1<int, MXPLNT> IEVAP{};  // 1 = species J may transpire in this step, 0 = may not (-)
};

// Results read by the canopy, snow, residue and output operations.
struct Turbulence {
  float USTAR = 0.0f;   // friction velocity (m/s)
  float STABLE = 0.0f;  // stability parameter, positive in stable air (-)
  float RH = 0.0f;      // resistance to heat transfer from the surface to HEIGHT (s/m)
  float CONRH = 0.0f;   // 1 / RH (m/s)
  float HFLUX1 = 0.0f;  // last sensible heat flux of ATSTAB, towards the surface (W/m2)
  Array1<float, MXCAN + 1> WINDC{};  // wind at canopy node I, I = NC+1 the ground beneath (m/s)
  Array1<float, MXRES + 1> WINDR{};  // wind at residue node I, I = 1 .. NR+1 (m/s)
};

// What ATSTAB keeps from one iteration to the next within a sub-step.
struct AtstabSaved {
  float TMPAIR = 0.0f;  // time-weighted air temperature at HEIGHT (C)
  float VAPAIR = 0.0f;  // time-weighted air vapour density at HEIGHT (kg/m3)
  float ZMLOG = 0.0f;   // ln((HEIGHT - ZERO + ZM) / ZM) (-)
  float ZHLOG = 0.0f;   // ln((HEIGHT - ZERO + ZH) / ZH) (-)
  float ZCLOG = 0.0f;   // ln((canopy height - ZERO + ZH) / ZH), with a canopy (-)
  float PSIM = 0.0f;    // stability correction of the momentum profile (-)
  float PSIH = 0.0f;    // stability correction of the heat profile (-)
  float RHZC = 0.0f;    // resistance to heat transfer from the canopy top to HEIGHT (s/m)
  // Over a canopy or a residue: the stability taken by the last iteration, its last non-zero
  // move towards the stability of the iterate, and the fraction of the move taken (see the source).
  float ZETA = 0.0f;    // (-)
  float MOVE = 0.0f;    // (-)
  float OMEGA = 1.0f;   // (-)
};

}  // namespace talm
