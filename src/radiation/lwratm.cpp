// Sky radiation: clear-sky emission from air temperature and precipitable water (Dilley and
// O'Brien, with Prata's precipitable water); cloud raises the emissivity towards 0.84 + 0.16
// of the clear-sky value under full cover.
#include "radiation/lwratm.h"

#include <cmath>

namespace talm {

void LWRATM(float& ABOVE, float CLOUDS, const StepControl& step, const LWRCOF& LW) {
  // 1. Time-weighted air temperature (C) and its kelvin value.
  const float AVGTMP = step.W.WDT * step.TADT + step.W.WT * step.TA;
  const float TK = AVGTMP + TKELVIN;

  // 2. Vapour pressure (kPa).
  const float AVGVAP = TK * (step.W.WDT * step.VAPADT + step.W.WT * step.VAPA) * 0.4619f;

  // 3. Clear-sky radiation (W/m2).
  const float ratio = TK / TKELVIN;
  const float ratio3 = ratio * ratio * ratio;
  const float CLEAR =
      59.38f + 113.7f * ratio3 * ratio3 + 96.96f * std::sqrt((465.0f * AVGVAP / TK) / 2.5f);

  // 4. Black-body emission at the air temperature.
  const float BLACK = LW.STEFAN * TK * TK * TK * TK;

  // 5. - 6. Emissivity of the cloudy sky and the sky radiation.
  const float EMITAT = 0.84f * CLOUDS + (1.0f - 0.84f * CLOUDS) * CLEAR / BLACK;
  ABOVE = EMITAT * BLACK;
}

}  // namespace talm
