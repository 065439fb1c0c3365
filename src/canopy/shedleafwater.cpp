// Leaf water that the leaves cannot hold falls off: all of it from leaves that are gone or
// buried, the excess over the holding capacity of the leaf area from the others.
#include "canopy/shedleafwater.h"

namespace talm {

float shedLeafWater(Canopy& can, const Plants& pl, const CanopyStructure& cs) {
  float SHED = 0.0f;
  for (int J = 1; J <= can.NPLANT; ++J) {
    if (pl.ITYPE(J) == 0 || can.PCANDT(J) <= 0.0f) continue;
    // Leaf area above the snow, summed as the interception sums it.
    float SLAI = 0.0f;
    for (int I = 1; I <= can.NC; ++I) SLAI += cs.CANLAI(J, I);
    const float MAXINT = pl.PINTRCP(J) * SLAI;
    if (can.PCANDT(J) <= MAXINT) continue;
    SHED += can.PCANDT(J) - MAXINT;
    can.PCANDT(J) = MAXINT;
  }
  return SHED;
}

}  // namespace talm
