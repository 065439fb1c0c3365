// Moisture relation of surface residue: its water potential is a power of its water content,
// and the humidity of air in equilibrium with water of potential psi is exp(0.018 G psi / (R T)).
#include "properties/reshum.h"

#include <cmath>

namespace talm {

void RESHUM(int NCALC, float& HUM, float& DHDW, float& GMC, float TR, const RSPARM& RS,
            const CONSTN& CN) {
  const float TMP = TR + TKELVIN;
  if (NCALC == 1) {
    // 1. Humidity from water content.
    if (GMC > 0.0f) {
      const float POWER = std::pow(GMC, -RS.RESMB);
      HUM = std::exp((CN.G * WMOLAR / (TMP * CN.UGAS)) * RS.RESMA * POWER);
      DHDW = -CN.G * WMOLAR * RS.RESMA * RS.RESMB * HUM * (POWER / GMC) / (TMP * CN.UGAS);
    } else {
      HUM = 0.0f;
      DHDW = 0.0f;
    }
  } else if (HUM > 0.0f) {
    // 2. Water content from humidity; humidities above 0.999 count as 0.999. Dry air (HUM <= 0)
    //    holds no water, which keeps the logarithm defined.
    const float H = HUM <= 0.999f ? HUM : 0.999f;
    GMC = std::pow(TMP * std::log(H) * CN.UGAS / WMOLAR / CN.G / RS.RESMA, -1.0f / RS.RESMB);
  } else {
    GMC = 0.0f;
  }
}

}  // namespace talm
