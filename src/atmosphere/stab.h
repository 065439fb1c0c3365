// Stability correction of the logarithmic wind and temperature profiles above the column:
// the sensible heat flux, the friction velocity and the profile corrections are iterated until
// the flux stops changing.
#pragma once

#include "atmosphere/atmospherestate.h"
#include "atmosphere/atstab.h"
#include "model/constants.h"

namespace talm {

inline constexpr int MXSTAB = 41;        // largest number of passes of the stability iteration
inline constexpr float HTOLER = 0.001f;  // convergence tolerance of the heat flux (W/m2)

// The profile corrections SV.PSIM, SV.PSIH of the stability parameter STABLE (positive in stable
// air), with SV.ZMLOG > 0 set: unstable air removes at most half the neutral momentum profile
// and stable air is limited to ZMLOG / 9.4; STABLE is brought within these limits.
void profileCorrections(float& STABLE, AtstabSaved& SV);

// On entry HFLUX (W/m2) and SV.PSIM, SV.PSIH hold the starting values, SV.TMPAIR, SV.ZMLOG,
// SV.ZHLOG (and SV.ZCLOG with a canopy, NC > 0, of height ZCAN, m) the profile of the step;
// TMPSFC is the time-weighted surface temperature (C), WIND (> 0) the wind at HEIGHT (m/s),
// ZERO the zero-plane displacement (m). On return HFLUX, SV.PSIM, SV.PSIH hold the last pass,
// TB.USTAR, TB.STABLE and TB.RH are set. Ends when the flux changes by no more than HTOLER, when
// it falls below the conduction of still air, or after MXSTAB passes, keeping the last flux.
// Returns the number of passes made.
int STAB(int NC, float ZCAN, float TMPSFC, float WIND, float HEIGHT, float ZERO, float& HFLUX,
         AtstabSaved& SV, Turbulence& TB, const CONSTN& CN);

}  // namespace talm
