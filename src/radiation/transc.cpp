// Extinction of short-wave by leaves of an ellipsoidal leaf-angle distribution: the direct
// coefficient from the sun's zenith angle, the diffuse one blended from a dense to a sparse
// plant, and the upward shares of what the leaves scatter.
#include "radiation/transc.h"

#include <algorithm>
#include <cmath>

namespace talm {

namespace {
constexpr float AA = 0.65f;   // exponent on the plant's leaf area in the diffuse blend (-)
constexpr float BB = 1.9f;    // weight of the sparse-plant limit in the diffuse blend (-)
constexpr float CC = 1.46f;   // exponent of the diffuse coefficient of flat-leaved plants (-)
constexpr float DD = 0.585f;  // exponent of the leaf-angle term of the direct upward share (-)
constexpr float EE = 0.569f;  // constant of the altitude exponent of the direct upward share (-)
constexpr float FF = 1.09f;   // leaf-angle factor of that altitude exponent (-)
constexpr float GG = 1.585f;  // exponent of the leaf-angle term of the diffuse upward share (-)
constexpr float DIRMAX = 10.0f;  // largest direct extinction coefficient, for a low sun (-)
}  // namespace

void TRANSC(int NPLANT, int NC, const Plants& P, const CanopyStructure& CS, float SUNSLP,
            float ALTITU, TransmissionState& T) {
  Array1<float, MXPLNT> DIRCAN{}, DIFCAN{};

  // 1. Per species: extinction coefficients and upward shares of scattered radiation.
  for (int J = 1; J <= NPLANT; ++J) {
    const float X = P.XANGLE(J);
    // 1.1 Direct beam; vertical leaves see the altitude above the horizon.
    if (SUNSLP <= 0.0f) {
      DIRCAN(J) = 1.0f;
    } else {
      if (X > 0.0f) {
        const float ZEN = 1.571f - SUNSLP;
        const float tz = std::tan(ZEN);
        DIRCAN(J) = std::sqrt(X * X + tz * tz) / (X + 1.774f * std::pow(X + 1.182f, -0.733f));
      } else if (ALTITU <= 0.0f) {
        DIRCAN(J) = DIRMAX;  // the limit of a sun at the horizon
      } else {
        DIRCAN(J) = ALTITU < 1.57f ? 1.0f / (1.5708f * std::tan(ALTITU)) : 0.0f;
      }
      DIRCAN(J) = std::min(DIRCAN(J), DIRMAX);
    }
    // 1.2 Diffuse: from the dense-plant value DIFINF towards 1 for a sparse plant.
    const float DIFINF =
        X > 1.0f ? std::pow(X, CC) / (std::pow(X, CC) + 1.0f) : std::atan(X) / 1.5708f;
    const float cl = P.CLUMPNG(J) * std::pow(CS.TOTLAI(J), AA);
    DIFCAN(J) = (DIFINF * cl + BB) / (cl + BB);
    // 1.3, 1.4 Upward shares of scattered direct and diffuse radiation; the direct share of
    //          nearly horizontal leaves under a low sun would pass 1 and is held there.
    const float angle = std::atan(X) / 1.5708f;
    T.FBDU(J) = std::min(1.0f, 0.5f + 0.5f * std::pow(angle, DD) *
                                          std::pow(X, std::pow(std::cos(ALTITU), FF * X + EE)) *
                                          std::sin(ALTITU));
    T.FDDU(J) = 0.5f + 0.5f * std::pow(angle, GG);
  }

  // 2. Per layer: optical depths of each species and their sum, gap transmissivities.
  const int SUM = NPLANT + 1;
  for (int I = 1; I <= NC; ++I) {
    T.DIRKL(SUM, I) = 0.0f;
    T.DIFKL(SUM, I) = 0.0f;
    for (int J = 1; J <= NPLANT; ++J) {
      const float clai = P.CLUMPNG(J) * CS.CANLAI(J, I);
      T.DIRKL(J, I) = clai * DIRCAN(J);
      T.DIFKL(J, I) = clai * DIFCAN(J);
      T.DIRKL(SUM, I) += T.DIRKL(J, I);
      T.DIFKL(SUM, I) += T.DIFKL(J, I);
    }
    T.TDIRCC(I) = SUNSLP > 0.0f ? std::exp(-T.DIRKL(SUM, I)) : 0.0f;
    T.TDIFFC(I) = std::exp(-T.DIFKL(SUM, I));
  }
}

}  // namespace talm
