// Snow compaction: a destructive settling rate that is largest for light, warm and wet snow,
// plus a compaction rate proportional to the overburden of snow and water; each node keeps
// its ice while its density rises.
#include "snow/meta.h"

#include <cmath>

namespace talm {

void META(Snow& sn, float DT, const METASP& MS, const CONSTN& CN) {
  if (!((MS.CMET1 > 0.0f && MS.CMET3 > 0.0f) || MS.CMET5 > 0.0f)) return;
  float WEIGHT = 0.0f;  // snow and water above the node (cm of water)
  for (int I = 1; I <= sn.NSP; ++I) {
    if (sn.RHOSP(I) >= CN.RHOI) continue;
    // 1. Settling.
    const float WEL = sn.RHOSP(I) * sn.DZSP(I) / CN.RHOL;
    float T1 = MS.CMET3 * std::exp(MS.CMET4 * sn.TSPDT(I));
    if (sn.RHOSP(I) > MS.SNOMAX) T1 *= std::exp(-46.0f * (sn.RHOSP(I) - MS.SNOMAX) / CN.RHOL);
    if (sn.DLWDT(I) > 0.0f) T1 *= MS.CMET5;
    // 2. Compaction under the overburden.
    const float T2 = WEIGHT * MS.CMET1 * std::exp(-MS.CMET2 * sn.RHOSP(I) / CN.RHOL) *
                     std::exp(0.08f * sn.TSPDT(I));
    // 3. Both rates are per hour; the ice of the node is kept.
    sn.RHOSP(I) *= 1.0f + (T1 + T2) * DT / 3600.0f;
    sn.DZSP(I) = CN.RHOL * WEL / sn.RHOSP(I);
    // 4. The node adds its water to the load on the nodes below.
    WEIGHT += (WEL + sn.DLWDT(I)) * 100.0f;
  }
}

}  // namespace talm
