// Snow albedo: fine-grained (light) snow reflects more; a pack thinner than 4 cm is treated as
// a scattering layer over the ground, and a low sun raises the albedo of the direct beam.
#include "radiation/snoalb.h"

#include <algorithm>
#include <cmath>

namespace talm {

namespace {
constexpr float VIS = 0.58f;  // visible fraction of solar radiation (-)
}

void SNOALB(SwrbalSaved& S, const Snow& snow, const SPPROP& SP, const SWRCOE& SW,
            const CONSTN& CN) {
  const float depth = snow.ZSP(snow.NSP + 1);
  const float ALBNXT = S.ALBNXT;

  // 1. Grain size of the top node.
  const float SPGRAV = snow.RHOSP(1) / CN.RHOL;
  const float GRAIN = snowGrain(SPGRAV, SP);

  // 2. Albedo of deep snow.
  float ALBSNO = std::max(1.0f - 0.206f * SP.EXTSP * std::sqrt(GRAIN), 0.35f);

  // 3. Thin snow: two-stream layer of depth Z over a surface of absorptance ABS.
  if (depth <= 0.04f) {
    const float ABS = 1.0f - ALBNXT;
    const float ALBTRM = 2.0f * (1.0f - ALBSNO) / (1.0f + ALBSNO);  // of the deep-snow albedo (-)
    const float EXC = snowExtinction(SPGRAV, GRAIN, SP);
    const float EZ = EXC * depth;
    const float Y = std::exp(-EZ) * ((ABS / 2.0f - 1.0f) * ALBTRM + ABS) /
                    ((ABS / 2.0f - 1.0f) * ALBTRM * std::cosh(EZ) - ABS * std::sinh(EZ));
    ALBSNO = (1.0f - ALBTRM * (1.0f - Y) / 2.0f) / (1.0f + ALBTRM * (1.0f - Y) / 2.0f);
  }

  // 4. Optional blending towards the surface beneath for shallow snow.
  if (depth < SW.SNOCOF) {
    ALBSNO = ALBNXT + (ALBSNO - ALBNXT) * std::pow(depth / SW.SNOCOF, SW.SNOEXP);
  }

  // 5. Increase of the direct-beam albedo at low sun, visible and near infrared.
  float DZV = 0.0f, DZIR = 0.0f;
  if (S.SUNSLP > 0.0f) {
    const float lowsun = 1.0f - std::sin(S.SUNSLP);
    const float root = std::sqrt(1000.0f * GRAIN);
    DZV = 0.001375f * root * lowsun;
    DZIR = (0.002f * root + 0.1f) * lowsun;
  }

  // 6. Results.
  S.ALBSNO = ALBSNO;
  S.ALBSNODIR = ALBSNO + VIS * DZV + (1.0f - VIS) * DZIR;
}

}  // namespace talm
