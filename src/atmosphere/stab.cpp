// Monin-Obukhov style stability iteration: the stability parameter from the current heat flux
// and friction velocity, the profile corrections of stable and unstable air (the unstable
// momentum correction limited to half the neutral profile), and the new flux from them.
#include "atmosphere/stab.h"

#include <algorithm>
#include <cmath>

namespace talm {

void profileCorrections(float& STABLE, AtstabSaved& SV) {
  if (STABLE < 0.0f) {
    // 2.3 Unstable air; the momentum correction may remove at most half the neutral profile,
    //     and the stability follows that limit.
    SV.PSIH = -2.0f * std::log((1.0f + std::sqrt(1.0f - 16.0f * STABLE)) / 2.0f);
    SV.PSIM = 0.6f * SV.PSIH;
    if (SV.PSIM / SV.ZMLOG < -0.5f) {
      SV.PSIM = -0.5f * SV.ZMLOG;
      SV.PSIH = SV.PSIM / 0.6f;
      const float X = 2.0f * std::exp(-SV.PSIH / 2.0f) - 1.0f;
      STABLE = (1.0f - X * X) / 16.0f;
    }
  } else {
    // 2.4 Stable air, limited.
    STABLE = std::min(STABLE, SV.ZMLOG / 9.4f);
    SV.PSIH = 4.7f * STABLE;
    SV.PSIM = SV.PSIH;
  }
}

int STAB(int NC, float ZCAN, float TMPSFC, float WIND, float HEIGHT, float ZERO, float& HFLUX,
         AtstabSaved& SV, Turbulence& TB, const CONSTN& CN) {
  const float VONKRM = CN.VONKRM;
  const float RHOCA = CN.RHOA * CN.CA;
  const float DTEMP = SV.TMPAIR - TMPSFC;

  // 1. Friction velocity of the starting corrections; the conductive floor is taken over the
  //    height above the zero plane, or above the canopy top.
  TB.USTAR = WIND * VONKRM / (SV.ZMLOG + SV.PSIM);
  float HFLUX1 = HFLUX;
  const float ZREF = NC > 0 ? ZCAN : ZERO;
  const float HCOND = std::abs(DTEMP * CN.TKA / (HEIGHT - ZREF));
  float HFLUX2 = HFLUX1;

  // 2. Iterate flux and corrections.
  int ITER1 = 0;
  float ERROR = 0.0f;
  do {
    ++ITER1;
    // 2.2 Stability parameter of the last flux.
    TB.STABLE = (HEIGHT - ZERO) * VONKRM * CN.G * HFLUX1 /
                (TB.USTAR * TB.USTAR * TB.USTAR * (SV.TMPAIR + TKELVIN) * RHOCA);
    profileCorrections(TB.STABLE, SV);
    // 2.5 Friction velocity and resistance of the corrected profiles.
    TB.USTAR = WIND * VONKRM / (SV.ZMLOG + SV.PSIM);
    TB.RH = (SV.ZHLOG + SV.PSIH) / (TB.USTAR * VONKRM);
    // 2.6 New flux; over a canopy only the part of the resistance above the canopy top counts.
    if (NC > 0) {
      const float RHZC = (1.0f - SV.ZCLOG / SV.ZHLOG) * TB.RH;
      HFLUX2 = DTEMP * RHOCA / RHZC;
    } else {
      HFLUX2 = DTEMP * RHOCA / TB.RH;
    }
    // 2.7 Change of the flux.
    ERROR = std::abs(HFLUX2 - HFLUX1);
    HFLUX1 = HFLUX2;
    // 2.8 Go on while the flux exceeds still-air conduction, passes remain and it still moves.
  } while (HCOND <= std::abs(HFLUX2) && ITER1 < MXSTAB && ERROR > HTOLER);

  // 3. Result of the last pass.
  HFLUX = HFLUX2;
  return ITER1;
}

}  // namespace talm
