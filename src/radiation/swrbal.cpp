// Short-wave balance: solar geometry gives the direct and diffuse radiation at the top; the
// canopy scatters and absorbs by layer and species, the snowpack reflects and absorbs by depth,
// the residue intercepts, and the soil surface takes what reaches it less what its
// wetness-dependent albedo reflects.
#include "radiation/swrbal.h"

#include <cmath>

#include "model/topmaterial.h"
#include "radiation/snoalb.h"
#include "radiation/solar.h"
#include "radiation/swrcan.h"
#include "radiation/swrsno.h"
#include "radiation/transc.h"
#include "radiation/transr.h"

namespace talm {

namespace {
constexpr float NIGHTANGLE = 0.785f;  // sun angle used for the residue state at night (rad)
}

void SWRBAL(Radiation& R, TransmissionState& T, SwrbalSaved& S, const Canopy& can,
            const Plants& P, const CanopyStructure& CS, const Snow& snow, const Residue& res,
            float DIRRES, const Soil& soil, const Site& site, const Driving& day, float SUNHOR,
            const Clock& clock, const SWRCOE& SW, const SPPROP& SP, const CONSTN& CN) {
  const int NPLANT = can.NPLANT;
  const int NC = can.NC;
  const int NSP = snow.NSP;
  const int NR = res.NR;

  // 1. Sun and the radiation at the top of the column.
  SOLAR(S.DIRECT, S.DIFFUS, S.SUNSLP, S.ALTITU, SUNHOR, site, day, clock.HOUR, clock.NHRPDT,
        SW);
  R.SWDOWN(1) = S.DIRECT + S.DIFFUS;

  // 2. Night: nothing is absorbed; the diffuse canopy state and the residue state are kept
  //    for the long-wave exchange.
  if (S.DIRECT + S.DIFFUS <= 0.0f) {
    for (int I = 1; I <= NC; ++I) {
      for (int J = 1; J <= NPLANT + 1; ++J) R.SWCAN(J, I) = 0.0f;
    }
    if (NC > 0) TRANSC(NPLANT, NC, P, CS, 0.0f, 0.0f, T);
    for (int I = 1; I <= NC + 1; ++I) {
      R.SWDOWN(I) = 0.0f;
      R.SWUP(I) = 0.0f;
    }
    for (int I = 1; I <= NSP; ++I) R.SWSNOW(I) = 0.0f;
    for (int I = 1; I <= NR; ++I) R.SWRES(I) = 0.0f;
    if (NR > 0) TRANSR(NR, T.TDIREC, T.TDIFFU, res, NIGHTANGLE, DIRRES, SW);
    R.SWSOIL = 0.0f;
    return;
  }

  // 3. Day.
  // 3.1 Soil albedo from the wetness of the top node.
  S.ALBSOI = soil.ALBDRY * std::exp(-soil.ALBEXP * soil.VLCDT(1));

  // 3.2 Snow albedo over the surface under the snow.
  const TopMaterial GROUND = topMaterial(NSP, NR);  // the top of the ground, beneath any canopy
  if (GROUND == TopMaterial::Snow) {
    S.ALBNXT = topMaterial(0, NR) == TopMaterial::Residue ? res.ALBRES : S.ALBSOI;
    S.ALBNXTDIR = S.ALBNXT;
    SNOALB(S, snow, SP, SW, CN);
  }

  // 3.3 Canopy: together with a residue on bare ground, otherwise alone over the snow or soil.
  if (NC > 0) {
    if (GROUND == TopMaterial::Residue) {
      SWRCAN(NPLANT, NC, NSP, NR, R, T, S.DIRECT, S.DIFFUS, S.SUNSLP, S.ALTITU, S.ALBSOI,
             S.ALBSOI, P, CS, res, DIRRES, SW);
    } else {
      S.ALBNXT = GROUND == TopMaterial::Snow ? S.ALBSNO : S.ALBSOI;
      S.ALBNXTDIR = GROUND == TopMaterial::Snow ? S.ALBSNODIR : S.ALBSOI;
      SWRCAN(NPLANT, NC, NSP, 0, R, T, S.DIRECT, S.DIFFUS, S.SUNSLP, S.ALTITU, S.ALBNXT,
             S.ALBNXTDIR, P, CS, res, DIRRES, SW);
    }
  }

  // 3.4 Snowpack.
  if (GROUND == TopMaterial::Snow) {
    SWRSNO(R.SWSNOW, S, snow, SP, CN);
    R.SWUP(NC + 1) = S.REFLECT;
  }

  // 3.5 Residue alone over the soil; under snow it receives only diffuse radiation.
  if (NR > 0 && (NSP > 0 || NC == 0)) {
    SWRCAN(NPLANT, 0, NSP, NR, R, T, S.DIRECT, S.DIFFUS, S.SUNSLP, S.ALTITU, S.ALBSOI,
           S.ALBSOI, P, CS, res, DIRRES, SW);
  }

  // 3.6 Soil surface. Under snow lying directly on the soil, what the soil would reflect has
  //     no way back into the pack: the soil keeps it (as residue under snow keeps its own).
  const float soilAbsorbs =
      (GROUND == TopMaterial::Snow && topMaterial(0, NR) == TopMaterial::Soil) ? 1.0f : 1.0f - S.ALBSOI;
  R.SWSOIL = soilAbsorbs * (S.DIRECT + S.DIFFUS);

  // 3.7 Bare soil is the top of the column.
  if (NC == 0 && GROUND == TopMaterial::Soil) R.SWUP(1) = (S.DIRECT + S.DIFFUS) * S.ALBSOI;
}

}  // namespace talm
