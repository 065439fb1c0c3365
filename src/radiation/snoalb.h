// Albedo of the snow surface for diffuse and direct radiation, from the grain size that the
// density of the top snow node implies; thin snow lets the surface beneath show through.
#pragma once

#include <cmath>

#include "model/constants.h"
#include "model/snow.h"
#include "radiation/radiationstate.h"

namespace talm {

// Grain-size diameter of snow of specific gravity SPGRAV = density / RHOL (mm-like index, -).
inline float snowGrain(float SPGRAV, const SPPROP& SP) {
  const float g2 = SPGRAV * SPGRAV;
  return SP.G1 + SP.G2 * g2 + SP.G3 * g2 * g2;
}

// Short-wave extinction coefficient of snow of specific gravity SPGRAV and grain GRAIN (1/m).
inline float snowExtinction(float SPGRAV, float GRAIN, const SPPROP& SP) {
  return SP.EXTSP * SPGRAV * std::sqrt(1.0f / GRAIN) * 100.0f;
}

// Needs snow.NSP >= 1, snow.ZSP(NSP+1) the total depth, S.SUNSLP and S.ALBNXT (albedo of the
// surface under the snow). Sets S.ALBSNO (diffuse) and S.ALBSNODIR (direct beam).
void SNOALB(SwrbalSaved& S, const Snow& snow, const SPPROP& SP, const SWRCOE& SW,
            const CONSTN& CN);

}  // namespace talm
