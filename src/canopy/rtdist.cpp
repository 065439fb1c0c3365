// Root fractions per soil node: the area of the triangular root-density profile over the soil
// each node stands for, from the previous node's lower boundary to the midpoint to the next.
#include "canopy/rtdist.h"

namespace talm {

namespace {
constexpr float RMXDEN = 0.1f;  // depth of the largest root density, share of the rooting depth (-)
}

void RTDIST(int NPLANT, CanopyStructure& CS, const Plants& P, const Soil& soil) {
  const int NS = soil.NS;
  for (int J = 1; J <= NPLANT; ++J) {
    CS.TOTROT(J) = 0.0f;
    if (P.ITYPE(J) == 0 || CS.TOTLAI(J) == 0.0f) continue;
    const float ROOTDP = P.ROOTDP(J);
    const float ZMXDEN = RMXDEN * ROOTDP;
    // 1. Fraction of the roots in each node's range ZMID1 .. ZMID2.
    float ZMID1 = 0.0f;
    for (int K = 1; K <= NS; ++K) {
      const float ZMID2 = K < NS ? (soil.ZS(K) + soil.ZS(K + 1)) / 2.0f : soil.ZS(NS);
      float fraction = 0.0f;
      if (ROOTDP <= 0.0f) {
        fraction = K == 1 ? 1.0f : 0.0f;  // roots at the surface only
      } else if (ZMID2 < ZMXDEN) {
        fraction = (ZMID2 + ZMID1) * (ZMID2 - ZMID1) / ZMXDEN / ROOTDP;
      } else if (ZMID2 < ROOTDP) {
        if (ZMID1 < ZMXDEN) {
          const float AREA1 = (ZMXDEN + ZMID1) * (ZMXDEN - ZMID1) / ZMXDEN;
          const float AREA2 =
              (2.0f - (ZMID2 - ZMXDEN) / (ROOTDP - ZMXDEN)) * (ZMID2 - ZMXDEN);
          fraction = (AREA1 + AREA2) / ROOTDP;
        } else {
          fraction = (2.0f * ROOTDP - ZMID1 - ZMID2) * (ZMID2 - ZMID1) / (ROOTDP - ZMXDEN) /
                     ROOTDP;
        }
      } else {
        fraction = ZMID1 < ROOTDP ? 1.0f - CS.TOTROT(J) : 0.0f;  // the remainder
      }
      CS.ROOTDN(J, K) = fraction;
      CS.TOTROT(J) += fraction;
      ZMID1 = ZMID2;
    }
    // 2. Root conductance shared by root fraction.
    for (int K = 1; K <= NS; ++K) CS.RROOT(J, K) = P.RROOT0(J) * CS.ROOTDN(J, K) / CS.TOTROT(J);
  }
}

}  // namespace talm
