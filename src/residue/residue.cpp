// Residue layout: new nodes start in equilibrium with the soil surface (first step) or with the
// air (nodes added on top of a growing layer); every node stands for an equal share of the
// thickness and of the loading.
#include "residue/residue.h"

#include <algorithm>
#include <cmath>

#include "properties/reshum.h"
#include "properties/vslope.h"

namespace talm {

namespace {

constexpr float NODESPACING = 0.05f;  // thickness of residue per node (m)

// Water content in equilibrium with the vapour density VAP at saturation SATV and temperature
// T (C), at most the largest content GMCMAX (kg/kg).
float equilibriumContent(float VAP, float SATV, float T, float GMCMAX, const RSPARM& RS,
                         const CONSTN& CN) {
  float HUM = VAP / SATV;
  float DHDW = 0.0f;
  float GMC = 0.0f;
  RESHUM(2, HUM, DHDW, GMC, T, RS, CN);
  return std::min(GMC, GMCMAX);
}

}  // namespace

void RESIDUE(Residue& RES, ResidueOptics& OPT, int INITAL, float TMPDAY, float HUMDAY,
             const Soil& SOIL, int NSALT, const RSPARM& RS, const CONSTN& CN) {
  // 0. No thickness or no mass: there is no residue layer, and neither a density nor an
  //    extinction per unit mass can be formed.
  if (RES.ZRTHIK <= 0.0f || RES.RLOAD <= 0.0f) {
    RES.NR = 0;
    OPT.DIRRES = 0.0f;
    return;
  }

  // 1. First step, or residue appearing where there was none: the top node starts in
  //    equilibrium with the soil surface (vapour at least 1 % of saturation).
  float VAP = 0.0f;
  if (INITAL == 0 || RES.NR == 0) {
    if (RES.NR == 0) RES.NR = 1;
    float TLCONC = 0.0f;
    for (int J = 1; J <= NSALT; ++J) TLCONC += SOIL.CONCDT(J, 1);
    const float TMP = SOIL.TSDT(1) + TKELVIN;
    const float TOTPOT = SOIL.MATDT(1) - TMP * TLCONC * CN.UGAS / CN.G;
    float S = 0.0f, SATV = 0.0f;
    VSLOPE(S, SATV, SOIL.TSDT(1), CN);
    VAP = std::max(SATV * kelvinHumidity(TOTPOT, TMP, CN), 0.01f * SATV);
    RES.ZR(1) = 0.0f;
    RES.TRDT(1) = SOIL.TSDT(1);
    RES.VAPRDT(1) = VAP;
    if (RES.GMCDT(1) <= 0.0f) {
      RES.GMCDT(1) = equilibriumContent(VAP, SATV, RES.TRDT(1), RES.GMCMAX, RS, CN);
    }
    RES.GMCDT(1) = std::min(RES.GMCDT(1), RES.GMCMAX);
  }

  // 2. Bulk density of the layer (kg/m3).
  const float RESDEN = RES.RLOAD / RES.ZRTHIK;

  // 3. Extinction of the direct beam: over ten times the loading the whole layer transmits the
  //    uncovered fraction of an overhead beam.
  OPT.DIRRES = RES.COVER < 0.999f ? -std::log(1.0f - RES.COVER) / RES.RLOAD / 10.0f
                                  : (6.9f / RES.RLOAD) / 10.0f;

  // 4. Node count: the site file's count for a constant description, otherwise one per whole
  //    5 cm of thickness.
  int NRNEW = RES.NR;
  if (RES.NRCHANG != 0 || RES.NR <= 1) {
    NRNEW = std::clamp(static_cast<int>(RES.ZRTHIK / NODESPACING), 1, MXRES);
  }

  // 5. Nodes to create. A growing layer moves its nodes down, the bottom node first, and the
  //    new nodes on top take the state of the air of the hour.
  int NEW = NRNEW;
  if (INITAL != 0) {
    NEW = NRNEW - RES.NR;
    if (NEW > 0) {
      for (int I = RES.NR; I >= 1; --I) {
        RES.GMCDT(I + NEW) = RES.GMCDT(I);
        RES.VAPRDT(I + NEW) = RES.VAPRDT(I);
        RES.TRDT(I + NEW) = RES.TRDT(I);
      }
      float S = 0.0f, SATV = 0.0f;
      VSLOPE(S, SATV, TMPDAY, CN);
      VAP = SATV * std::max(HUMDAY, 0.01f);
      RES.GMCDT(1) = equilibriumContent(VAP, SATV, TMPDAY, RES.GMCMAX, RS, CN);
      RES.TRDT(1) = TMPDAY;
      RES.VAPRDT(1) = VAP;
    }
  }

  // 6. The new nodes share the state of node 1.
  for (int I = 2; I <= NEW; ++I) {
    RES.GMCDT(I) = RES.GMCDT(1);
    RES.VAPRDT(I) = RES.VAPRDT(1);
    RES.TRDT(I) = RES.TRDT(1);
  }

  // 7. Lay the nodes out evenly over the present thickness, each with the layer's density, the
  //    soil surface at ZR(NR+1). Done on every call, so that a layer that thins or thickens
  //    without changing its node count keeps positive node thicknesses and its loading.
  for (int I = 1; I <= NRNEW; ++I) {
    RES.ZR(I) = static_cast<float>(I - 1) * RES.ZRTHIK / static_cast<float>(NRNEW);
    RES.RHOR(I) = RESDEN;
  }
  RES.ZR(NRNEW + 1) = RES.ZRTHIK;
  RES.NR = NRNEW;
}

}  // namespace talm
