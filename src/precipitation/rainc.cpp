// Canopy interception: the fraction of the precipitation that a vertical beam could not pass
// through the gaps of the canopy is caught by the leaves and shared among the species by leaf
// area; what a species cannot hold falls through.
#include "precipitation/rainc.h"

namespace talm {

void RAINC(Canopy& can, const Plants& pl, const CanopyStructure& cs,
           const Array1<float, MXCAN>& TDIRCC, float& RAIN, const CONSTN& CN) {
  const int NC = can.NC;
  const int NPLANT = can.NPLANT;
  // 2. Water intercepted by the whole canopy.
  float TRANS = 1.0f;
  for (int I = 1; I <= NC; ++I) TRANS *= TDIRCC(I);
  const float RINTER = (1.0f - TRANS) * RAIN;
  // 3. Plants without leaf area intercept nothing.
  float SUMLAI = 0.0f;
  for (int J = 1; J <= NPLANT; ++J) SUMLAI += cs.TOTLAI(J);
  if (SUMLAI <= 0.0f) return;
  float TOTAL = 0.0f;
  // The dead species of a layer share one water content, held by their total dry mass.
  Array1<float, MXCAN> DEADMASS;
  for (int I = 1; I <= NC; ++I)
    for (int J = 1; J <= NPLANT; ++J)
      if (pl.ITYPE(J) == 0) DEADMASS(I) += cs.DRYCAN(J, I);
  // 4. The share of each species.
  for (int J = 1; J <= NPLANT; ++J) {
    if (pl.ITYPE(J) == 0) {
      // Dead material: layer by layer from the top, the excess of a layer moving down.
      float EXCESS = 0.0f;
      for (int I = 1; I <= NC; ++I) {
        if (cs.CANLAI(J, I) <= 0.0f) continue;
        float RINTLY = RINTER * cs.CANLAI(J, I) / SUMLAI + EXCESS;
        if (DEADMASS(I) <= 0.0f) {
          // Material without dry mass (a species not yet grown) holds no water: all of it
          // passes on to the layers below.
          EXCESS = RINTLY;
          continue;
        }
        can.WCANDT(I) += RINTLY * CN.RHOL / DEADMASS(I);
        EXCESS = 0.0f;
        if (can.WCANDT(I) > pl.WCMAX) {
          EXCESS = (can.WCANDT(I) - pl.WCMAX) * DEADMASS(I) / CN.RHOL;
          RINTLY -= EXCESS;
          can.WCANDT(I) = pl.WCMAX;
        }
        TOTAL += RINTLY;
      }
    } else {
      // Living plants: water on the leaves, up to the species' holding capacity.
      float SLAI = 0.0f;
      for (int I = 1; I <= NC; ++I) SLAI += cs.CANLAI(J, I);
      float RINT = RINTER * SLAI / SUMLAI;
      can.PCANDT(J) += RINT;
      const float MAXINT = pl.PINTRCP(J) * SLAI;
      if (can.PCANDT(J) > MAXINT) {
        RINT -= can.PCANDT(J) - MAXINT;
        can.PCANDT(J) = MAXINT;
      }
      TOTAL += RINT;
    }
  }
  // 5. What the canopy holds back does not reach the ground.
  RAIN -= TOTAL;
}

}  // namespace talm
