// Retention curves of the three soil models: Campbell's power law, Brooks and Corey's
// power law with residual water, and van Genuchten's sigmoid. Each node has its own parameters
// in SOILWRC: (1) air-entry potential, (2) saturated content, (3) b, lambda or n,
// (4) residual content, (5) pore connectivity, (6) alpha, (7) m = 1 - 1/n.
// No curve is followed below the potential of oven-dry soil, MATDRY.
#include "properties/matvl.h"

#include <cmath>

namespace talm {

float vanGenuchtenEntrySaturation(int I, const SLPARM& SL) {
  const float AIRENT = SL.SOILWRC(I, 1);
  if (!(AIRENT < 0.0f)) return 1.0f;
  const float AE = std::pow(std::fabs(SL.SOILWRC(I, 6) * AIRENT), SL.SOILWRC(I, 3));
  return std::pow(1.0f + AE, -SL.SOILWRC(I, 7));
}

void MATVL1(int I, float& MAT, float VLC, const SLPARM& SL) {
  const float AIRENT = SL.SOILWRC(I, 1);  // air-entry potential (m)
  const float THETAS = SL.SOILWRC(I, 2);  // saturated content (m3/m3)
  const float THETAR = SL.SOILWRC(I, 4);  // residual content (m3/m3)
  if (SL.IWRC >= 1 && SL.IWRC <= 3 && !(VLC > THETAR)) {
    // At and below the residual content the powers give -infinity or no number at all.
    MAT = MATDRY;
    return;
  }
  switch (SL.IWRC) {
    case 1:
      MAT = VLC < THETAS ? AIRENT * std::pow(VLC / THETAS, -SL.SOILWRC(I, 3)) : AIRENT;
      break;
    case 2:
      MAT = VLC < THETAS
                ? AIRENT * std::pow((VLC - THETAR) / (THETAS - THETAR), -1.0f / SL.SOILWRC(I, 3))
                : AIRENT;
      break;
    case 3: {
      // The curve is scaled to reach saturation at the air-entry potential (0 for the plain
      // curve); a saturated node gets zero potential.
      const float SE = (VLC - THETAR) / (THETAS - THETAR);  // effective saturation (-)
      const float VGN = SL.SOILWRC(I, 3);
      const float VGM = SL.SOILWRC(I, 7);
      const float SC = vanGenuchtenEntrySaturation(I, SL);
      MAT = SE < 1.0f ? -(1.0f / std::fabs(SL.SOILWRC(I, 6))) *
                            std::pow(std::pow(SE * SC, -1.0f / VGM) - 1.0f, 1.0f / VGN)
                      : 0.0f;
      break;
    }
    default:
      return;
  }
  if (!(MAT >= MATDRY)) MAT = MATDRY;
}

float retentionExponent(int I, const SLPARM& SL) {
  if (SL.IWRC == 1) return -1.0f / SL.SOILWRC(I, 3);
  if (SL.IWRC == 2) return -SL.SOILWRC(I, 3);
  return 0.0f;
}

void MATVL2(int I, float MAT, float& VLC, const SLPARM& SL) {
  if (SL.IWRC >= 1 && SL.IWRC <= 3) VLC = liquidContent(I, MAT, retentionExponent(I, SL), SL);
}

}  // namespace talm
