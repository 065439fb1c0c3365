// Cloud cover of the day from its transmissivity: the measured solar radiation of the day over
// the radiation a clear atmosphere-free sky would give at the site; with the declination and
// the half-day length used by the solar geometry.
#include "input/cloudy.h"

#include <algorithm>
#include <cmath>

namespace talm {

void CLOUDY(Driving& d, float ALATUD, int JULIAN, int NHRPDT, float SOLCON) {
  // 1. The day's measured radiation: each step-end slot holds the mean of its step.
  float TOTSUN = 0.0f;
  for (int h = NHRPDT; h <= 24; h += NHRPDT) {
    if (d.SUNHOR(h) < 0.0f) d.SUNHOR(h) = 0.0f;
    TOTSUN += static_cast<float>(NHRPDT) * d.SUNHOR(h);
  }
  // 2. Declination, 3. half-day length: sun all day, or never up.
  d.DECLIN = 0.4102f * std::sin(6.28318f * static_cast<float>(JULIAN - 80) / 365.0f);
  const float COSHAF = -std::tan(ALATUD) * std::tan(d.DECLIN);
  if (std::fabs(COSHAF) < 1.0f) {
    d.HAFDAY = std::acos(COSHAF);
  } else {
    d.HAFDAY = COSHAF <= -1.0f ? 3.14159f : 0.0f;
  }
  // 4. Potential radiation of the day, as the sum of 24 hourly means.
  const float SUNMAX = SOLCON * 24.0f *
                       (d.HAFDAY * std::sin(ALATUD) * std::sin(d.DECLIN) +
                        std::cos(ALATUD) * std::cos(d.DECLIN) * std::sin(d.HAFDAY)) /
                       3.14159f;
  // 5. Cloud cover; half-cloudy in the polar night.
  if (SUNMAX <= 0.0f) {
    d.CLOUDS = 0.5f;
  } else {
    const float TTOTAL = TOTSUN / SUNMAX;
    d.CLOUDS = std::clamp(1.333f - 1.666f * TTOTAL, 0.0f, 1.0f);
  }
}

}  // namespace talm
