// Vapour enhancement factor: from 1 in dry soil it rises towards EN1 + EN2 as the liquid fills
// the pores; the clay fraction sets how soon the rise begins.
#include "soil/enhanc.h"

#include <cmath>

namespace talm {

namespace {
constexpr float EN1 = 9.5f;  // enhancement approached in wet soil (-)
constexpr float EN2 = 3.0f;  // rise of the enhancement with relative saturation (-)
constexpr float EN4 = 1.0f;  // enhancement in dry soil (-)
constexpr float EN5 = 4.0f;  // exponent of the transition (-)
constexpr float CLAYMIN = 0.02f;  // smallest clay fraction used in the transition (-)
}  // namespace

float enhancementScale(int I, const SLPARM& SL) {
  const float CLAY = SL.CLAY(I) > CLAYMIN ? SL.CLAY(I) : CLAYMIN;
  return (1.0f + 2.6f / std::sqrt(CLAY)) * SL.SOILWRC(I, 2);
}

float enhancementFactor(float EN3, float THETAS, float VLC) {
  // EN5 is 4: the fourth power by two squarings, which costs far less than a general power.
  static_assert(EN5 == 4.0f);
  const float X = EN3 * VLC / THETAS;
  float EXPON = -(X * X) * (X * X);
  EXPON = EXPON > -50.0f ? std::exp(EXPON) : 0.0f;
  return EN1 + EN2 * VLC / THETAS - (EN1 - EN4) * EXPON;
}

void ENHANC(int I, float& EN, const Array1<float, MXSOIL>& VLC, const SLPARM& SL) {
  // 1. Water content scale of the transition, from the clay fraction; 2. transition and factor.
  EN = enhancementFactor(enhancementScale(I, SL), SL.SOILWRC(I, 2), VLC(I));
}

}  // namespace talm
