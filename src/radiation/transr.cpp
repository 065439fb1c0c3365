// Residue transmissivity: each node holds the residue between the midpoints to its neighbours
// (the last node down to the residue bottom); its mass in t/ha sets the fraction of the beam
// passing its gaps, and diffuse radiation passes a fixed share of that.
#include "radiation/transr.h"

#include <cmath>

namespace talm {

void TRANSR(int NR, Array1<float, MXRES + 1>& TDIREC, Array1<float, MXRES + 1>& TDIFFU,
            const Residue& res, float ANGLE, float DIRRES, const SWRCOE& SW) {
  const auto& ZR = res.ZR;
  for (int I = 1; I <= NR; ++I) {
    // 1. Thickness the node stands for, and its mass (t/ha).
    float thick;
    if (NR == 1) {
      thick = ZR(2) - ZR(1);
    } else if (I == 1) {
      thick = (ZR(2) - ZR(1)) / 2.0f;
    } else if (I < NR) {
      thick = (ZR(I + 1) - ZR(I - 1)) / 2.0f;
    } else {
      thick = (ZR(NR) - ZR(NR - 1)) / 2.0f + (ZR(NR + 1) - ZR(NR));
    }
    const float MASS = thick * res.RHOR(I) * 10.0f;  // residue of the node (t/ha)
    const float gaps = std::exp(-DIRRES * MASS);

    // 2. Direct beam, scaled by the sine of the sun's angle.
    TDIREC(I) = ANGLE > 0.0f ? std::sin(ANGLE) * gaps : 0.0f;

    // 3. Diffuse radiation.
    TDIFFU(I) = SW.DIFRES * gaps;
  }
}

}  // namespace talm
