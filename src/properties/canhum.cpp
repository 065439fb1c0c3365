// Moisture relation of dead plant material: its water potential is a power of its water content,
// and the humidity of air in equilibrium with water of potential psi is exp(0.018 G psi / (R T)).
#include "properties/canhum.h"

#include <cmath>

namespace talm {

void CANHUM(int NCALC, float& HUM, float& DHDW, float& WCAN, float TC, float CANMA, float CANMB,
            const CONSTN& CN) {
  const float TMP = TC + TKELVIN;
  if (NCALC == 1) {
    // 1. Humidity from water content.
    if (WCAN > 0.0f) {
      HUM = std::exp(WMOLAR * CN.G / (CN.UGAS * TMP) * CANMA * std::pow(WCAN, -CANMB));
      DHDW = -WMOLAR * CN.G * CANMA * CANMB * HUM * std::pow(WCAN, -1.0f - CANMB) / (TMP * CN.UGAS);
    } else {
      HUM = 0.0f;
      DHDW = 0.0f;
    }
  } else if (HUM > 0.0f) {
    // 2. Water content from humidity; humidities above 0.999 count as 0.999.
    const float H = HUM >= 0.999f ? 0.999f : HUM;
    WCAN = std::pow(TMP * std::log(H) * CN.UGAS / WMOLAR / CN.G / CANMA, -1.0f / CANMB);
  } else {
    WCAN = 0.0f;
  }
}

}  // namespace talm
