// Water equivalent of the snowpack, summed node by node, then the retained and lagged water.
#include "output/snowwater.h"

namespace talm {

float snowWaterEquivalent(const Snow& s, float RHOL) {
  if (s.NSP <= 0) return 0.0f;
  float SWE = 0.0f;
  for (int I = 1; I <= s.NSP; ++I) SWE += s.RHOSP(I) * s.DZSP(I) / RHOL + s.DLWDT(I);
  SWE += s.STORE;
  for (int K = 1; K <= s.WLAG.capacity(); ++K) SWE += s.WLAG(K);
  return SWE;
}

}  // namespace talm
