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

void ENHANC(int I, float& EN, const Array1<float, MXSOIL>& VLC, const SLPARM& SL) {
  const float THETAS = SL.SOILWRC(I, 2);  // saturated water content (m3/m3)
  // 1. Water content scale of the transition, from the clay fraction.
  const float CLAY = SL.CLAY(I) > CLAYMIN ? SL.CLAY(I) : CLAYMIN;
  const float EN3 = (1.0f + 2.6f / std::sqrt(CLAY)) * THETAS;
  // 2. Transition term.
  // EN5 is 4: the fourth power by two squarings, which costs far less than a general power.
  static_assert(EN5 == 4.0f);
  const float X = EN3 * VLC(I) / THETAS;
  float EXPON = -(X * X) * (X * X);
  EXPON = EXPON > -50.0f ? std::exp(EXPON) : 0.0f;
  // 3. Factor.
  EN = EN1 + EN2 * VLC(I) / THETAS - (EN1 - EN4) * EXPON;
}

}  // namespace talm
