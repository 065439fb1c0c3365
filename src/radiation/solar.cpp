// Solar geometry of a step: hour-by-hour altitude and azimuth weighted by the potential
// radiation give the mean sun, whose angle to the slope scales the direct beam; the diffuse
// share follows from the atmospheric transmissivity.
#include "radiation/solar.h"

#include <algorithm>
#include <cmath>

namespace talm {

namespace {
constexpr float PI = 3.14159f;
constexpr float HOURANGLE = 0.261799f;  // hour angle of one hour (rad)

// Arguments of the inverse sine and cosine are sums of products of sines and cosines that
// rounding can carry just past +-1; keep them in the domain.
float unit(float x) { return std::clamp(x, -1.0f, 1.0f); }
}  // namespace

void SOLAR(float& DIRECT, float& DIFFUS, float& SUNSLP, float& ALTITU, float SUNHOR,
           const Site& site, const Driving& day, int HOUR, int NHRPDT, const SWRCOE& SW) {
  // 1. No measured radiation.
  if (SUNHOR <= 0.0f) {
    DIRECT = 0.0f;
    DIFFUS = 0.0f;
    return;
  }
  const float ALATUD = site.ALATUD;
  const float DECLIN = day.DECLIN;

  // 2. Sunrise and sunset (h).
  const float SUNRIS = site.HRNOON - day.HAFDAY / HOURANGLE;
  const float SUNSET = site.HRNOON + day.HAFDAY / HOURANGLE;

  // 3. Hour angle at which the sun stands due east or west.
  const float HRWEST = std::fabs(DECLIN) < std::fabs(ALATUD)
                           ? std::acos(unit(std::tan(DECLIN) / std::tan(ALATUD)))
                           : PI;

  // 4. Radiation-weighted sums over the hour points of the step.
  float SUMALT = 0.0f, COSALT = 0.0f, SINAZM = 0.0f, COSAZM = 0.0f, SUNMAX = 0.0f;
  for (int IHR = HOUR - NHRPDT; IHR <= HOUR; ++IHR) {
    const float hr = static_cast<float>(IHR);
    const float HRANGL = (hr - site.HRNOON) * HOURANGLE;
    if (!(SUNRIS < hr && hr < SUNSET)) continue;
    const float SINALT = unit(std::sin(ALATUD) * std::sin(DECLIN) +
                              std::cos(ALATUD) * std::cos(DECLIN) * std::cos(HRANGL));
    const float altitude = std::asin(SINALT);
    const float cosalt = std::cos(altitude);
    float AZM = std::asin(unit(-std::cos(DECLIN) * std::sin(HRANGL) / cosalt));
    if (ALATUD - DECLIN <= 0.0f) {
      if (std::fabs(HRANGL) >= HRWEST) AZM = PI - AZM;
    } else {
      if (std::fabs(HRANGL) < HRWEST) AZM = PI - AZM;
    }
    const float SUN = SW.SOLCON * SINALT;
    SUMALT += SUN * SINALT;
    COSALT += SUN * cosalt;
    SINAZM += SUN * std::sin(AZM);
    COSAZM += SUN * std::cos(AZM);
    SUNMAX += SUN;
  }

  // 5. Mean position of the sun.
  if (SUNMAX == 0.0f) {
    ALTITU = 0.0f;
    SUNSLP = 0.0f;
  } else {
    ALTITU = std::atan2(SUMALT, COSALT);
    const float AZMUTH = std::atan2(SINAZM, COSAZM);
    SUNMAX = SUNMAX / static_cast<float>(NHRPDT + 1);
    // When the horizontal components cancel, the mean beam has no azimuth: it then leans
    // neither towards nor away from the slope.
    const float towards = (SINAZM == 0.0f && COSAZM == 0.0f) ? 0.0f : std::cos(AZMUTH - site.ASPECT);
    SUNSLP = std::asin(unit(std::sin(ALTITU) * std::cos(site.SLOPE) +
                            std::cos(ALTITU) * std::sin(site.SLOPE) * towards));
  }

  // 6. Sun below the horizon all step: everything is diffuse.
  if (ALTITU <= 0.0f) {
    DIFFUS = SUNHOR;
    DIRECT = 0.0f;
    return;
  }

  // 7. Direct and diffuse split from the atmospheric transmissivity.
  const float TTOTAL = std::min(SUNHOR / SUNMAX, SW.DIFATM);
  const float TDIFFU =
      (1.0f - std::exp(0.6f * (1.0f - SW.DIFATM / TTOTAL) / (SW.DIFATM - 0.4f))) * TTOTAL;
  DIFFUS = TDIFFU * SUNMAX;
  const float DIRHOR = SUNHOR - DIFFUS;
  if (SUNSLP > 0.0f) {
    DIRECT = std::min(DIRHOR * std::sin(SUNSLP) / std::sin(ALTITU), 5.0f * DIRHOR);
  } else {
    DIRECT = 0.0f;
  }
}

}  // namespace talm
