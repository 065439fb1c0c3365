// Effective suction at a wetting front (the capillary drive of Green-Ampt infiltration): the
// integral of the relative conductivity K(psi)/KSAT from the initial potential of the soil up to
// saturation. The power-law conductivities of the Campbell and Brooks-Corey soils integrate in
// closed form; the van Genuchten-Mualem conductivity is integrated by Gauss-Legendre panels in
// the logarithm of the suction, on which its shape is smooth over every decade of potential.
#include "properties/wettingfrontsuction.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "properties/soilhk.h"

namespace talm {

namespace {

// 1. Power law K/KSAT = (UE/U)^P above the air-entry suction UE (m), KSAT below it: the integral
//    from 0 to the initial suction UI (m) is UE + UE (1 - (UE/UI)^(P-1)) / (P-1), which tends
//    to UE P/(P-1) in dry soil. expm1 keeps the bracket exact for P near 1 and UI near UE.
//    A curve without air entry (UE = 0) describes no unsaturated soil; the node's own suction
//    stands for it.
float powerLawSuction(float UI, float UE, float P) {
  if (!(UE > 0.0f)) return UI;
  if (UI <= UE) return UI;
  const float LNR = std::log(UE / UI);  // < 0
  const float Q = P - 1.0f;
  const float TAIL = Q != 0.0f ? -UE * std::expm1(Q * LNR) / Q : -UE * LNR;
  return UE + TAIL;
}

// Eight-point Gauss-Legendre abscissae and weights on [-1, 1].
constexpr std::array<float, 8> GLX = {-0.9602898564975363f, -0.7966664774136267f,
                                      -0.5255324099163290f, -0.1834346424956498f,
                                      0.1834346424956498f,  0.5255324099163290f,
                                      0.7966664774136267f,  0.9602898564975363f};
constexpr std::array<float, 8> GLW = {0.1012285362903763f, 0.2223810344533745f,
                                      0.3137066458778873f, 0.3626837833783620f,
                                      0.3626837833783620f, 0.3137066458778873f,
                                      0.2223810344533745f, 0.1012285362903763f};

// Most panels of one integral: enough for n up to 6 over the whole range of potentials.
constexpr int MAXPANELS = 200;

// 2. van Genuchten-Mualem soil scaled to saturate at the air-entry suction UE (m), with
//    KSAT between UE and saturation: its relative conductivity, smooth in S = ln U over every
//    decade of suction, is integrated in S (dU = U dS).
float vanGenuchtenSuction(int I, float UI, float UE, const SLPARM& SL) {
  const float VGN = SL.SOILWRC(I, 3);               // shape exponent n (-)
  const float ALPHA = std::fabs(SL.SOILWRC(I, 6));  // scale (1/m)
  if (UI <= UE) return UI;
  if (!(ALPHA > 0.0f) || !(VGN > 0.0f)) return UI;  // no drop of K below saturation
  auto G = [&](float S) { return relativeConductivity(I, -std::exp(S), SL); };  // K/KSAT at U = exp(S)
  // 2.1 Below U0 the relative conductivity is within rounding of its value at U0 and of 1 at
  //     saturation: a trapezoid carries the little it adds (under 1e-7/ALPHA m).
  const float U0 = std::max(UE, 1.0e-7f / ALPHA);
  const float S0 = std::log(U0);
  float SUCT = UE;
  if (UE < U0) SUCT += (U0 - UE) * 0.5f * (1.0f + G(S0));
  if (UI <= U0) return std::min(SUCT, UI);
  // 2.2 Panels in S = ln U from U0 to UI, at most 2 wide and narrower for steep curves (the
  //     curve's nearest complex singularities lie pi/n from the real S axis).
  const float RANGE = std::log(UI) - S0;
  const float HMAX = VGN > 1.5f ? 3.0f / VGN : 2.0f;
  const int NPANEL = std::clamp(static_cast<int>(std::ceil(RANGE / HMAX)), 1, MAXPANELS);
  const float H = RANGE / static_cast<float>(NPANEL);
  for (int P = 0; P < NPANEL; ++P) {
    const float MID = S0 + (static_cast<float>(P) + 0.5f) * H;
    float PANEL = 0.0f;
    for (std::size_t K = 0; K < GLX.size(); ++K) {
      const float S = MID + 0.5f * H * GLX[K];
      PANEL += GLW[K] * G(S) * std::exp(S);
    }
    SUCT += 0.5f * H * PANEL;
  }
  return SUCT;
}

}  // namespace

float wettingFrontSuction(int I, float MAT, const SLPARM& SL) {
  if (!(MAT < 0.0f)) return -MAT;  // saturated: the head standing in the node
  const float UI = -MAT;                                 // initial suction (m)
  const float UE = std::max(-SL.SOILWRC(I, 1), 0.0f);    // air-entry suction (m)
  switch (SL.IWRC) {
    case 1:
    case 2:
      return powerLawSuction(UI, UE, powerLawExponent(I, SL));
    case 3:
      return vanGenuchtenSuction(I, UI, UE, SL);
    default:
      return UI;
  }
}

}  // namespace talm
