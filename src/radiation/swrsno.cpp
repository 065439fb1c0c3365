// Short-wave in the snowpack: what the surface does not reflect enters the pack and is taken
// up node by node, each absorbing 1 - exp(-extinction x thickness) of what reaches it.
#include "radiation/swrsno.h"

#include <cmath>

#include "radiation/snoalb.h"

namespace talm {

void SWRSNO(Array1<float, MXSNOW + 1>& SWSNOW, SwrbalSaved& S, const Snow& snow,
            const SPPROP& SP, const CONSTN& CN) {
  // 1. Radiation entering the pack and the part reflected.
  float TOTAL = (1.0f - S.ALBSNO) * S.DIFFUS + (1.0f - S.ALBSNODIR) * S.DIRECT;
  S.REFLECT = S.DIRECT + S.DIFFUS - TOTAL;

  // 2. Absorption node by node from the top.
  for (int I = 1; I <= snow.NSP; ++I) {
    const float SPGRAV = snow.RHOSP(I) / CN.RHOL;
    const float EXC = snowExtinction(SPGRAV, snowGrain(SPGRAV, SP), SP);
    const float PERCAB = 1.0f - std::exp(-EXC * snow.DZSP(I));
    SWSNOW(I) = TOTAL * PERCAB;
    TOTAL = TOTAL - SWSNOW(I);
  }

  // 3. The rest leaves the bottom as diffuse radiation.
  S.DIFFUS = TOTAL;
  S.DIRECT = 0.0f;
}

}  // namespace talm
