// Roughness lengths and zero-plane displacement of the system, from the bare surface, the snow,
// or the canopy: a sparse canopy is blended with the surface beneath by the share of a full
// canopy (leaf area index 2) it reaches; transpiration is switched off at night and in the cold.
#include "control/systm.h"

#include <cmath>

#include "control/model.h"

namespace talm {

void SYSTM(Roughness& RG, const Canopy& CAN, const CanopyStructure& CS,
           const Array1<int, MXPLNT>& HTORDR, const Array1<float, MXPLNT>& PLANTZ,
           const Plants& PL, const Snow& SNOW, const Site& SITE, float SOLR, float TA) {
  const int NC = CAN.NC;
  const int NPLANT = CAN.NPLANT;
  const int NSP = SNOW.NSP;

  // 1. Start from the bare soil or residue surface.
  RG.ZM = SITE.ZMSRF;
  RG.ZH = SITE.ZHSRF;
  RG.ZERO = SITE.ZERSRF;

  // 2. No canopy: snow, when present, sets the roughness; its zero plane lies at the snow depth
  //    but is held below the measurement height.
  if (NC < 1) {
    if (NSP > 0) {
      RG.ZM = SNOW.ZMSP;
      RG.ZH = SNOW.ZHSP;
      RG.ZERO = SNOW.ZSP(NSP + 1);
      if (SITE.HEIGHT < RG.ZERO + RG.ZM) RG.ZERO = SITE.HEIGHT / 2.0f;
    }
    return;
  }

  // 3a. The surface under the canopy.
  if (NSP > 0) {
    RG.ZMSUB = SNOW.ZMSP;
    RG.ZHSUB = SNOW.ZHSP;
    RG.ZERSUB = 0.0f;
  } else {
    RG.ZMSUB = SITE.ZMSRF;
    RG.ZHSUB = SITE.ZHSRF;
    RG.ZERSUB = SITE.ZERSRF;
  }

  // 3b. Walk the species from the tallest down, summing leaf area from the top, and keep the
  //     species that gives the largest displacement.
  const float FULLV = 1.0f - std::exp(-2.0f);  // share reached at a leaf area index of 2
  float SUMLAI = 0.0f;
  float ZMMAX = 0.0f;
  float ZEROMAX = 0.0f;
  for (int K = NPLANT; K >= 1; --K) {
    const int J = HTORDR(K);
    // 3b.1 A species no taller than the displacement already reached cannot raise it.
    if (PLANTZ(J) <= ZEROMAX) break;
    // 3b.2 .. 3b.4 Displacement and roughness of the canopy down to this species.
    SUMLAI += CS.TOTLAI(J);
    const float ZEROFULL = 0.77f * PLANTZ(J);
    const float ZMFULL = 0.13f * PLANTZ(J);
    float ZEROJ = ZEROFULL;
    float ZMJ = ZMFULL;
    if (SUMLAI < 2.0f) {
      const float V = (1.0f - std::exp(-SUMLAI)) / FULLV;
      ZEROJ = (1.0f - V) * RG.ZERSUB + V * ZEROFULL;
      ZMJ = (1.0f - V) * RG.ZMSUB + V * ZMFULL;
    }
    // 3b.5 Keep the largest displacement.
    if (ZEROJ > ZEROMAX) {
      ZEROMAX = ZEROJ;
      ZMMAX = ZMJ;
    }
    // 3b.6 A full canopy hides everything below it.
    if (SUMLAI >= 2.0f) break;
  }

  // 3c. Roughness of the system.
  RG.ZERO = ZEROMAX;
  RG.ZM = ZMMAX;
  RG.ZH = 0.2f * ZMMAX;

  // 3d. Transpiration switches: none at night, none at or below the species' lowest
  //     transpiration temperature.
  for (int J = 1; J <= NPLANT; ++J) {
    RG.IEVAP(J) = (SOLR < 10.0f || TA <= PL.TCCRIT(J)) ? 0 : 1;
  }
}

}  // namespace talm
