// Wet-bulb temperature: the psychrometer relation e = e_sat(Tw) - P (0.00066 + 7.59e-7 Ta)
// (Ta - Tw), solved with the saturation curve replaced by its secant-like linearisation about
// the mean of the air and the latest wet-bulb temperature; three passes.
#include "precipitation/wtbulb.h"

#include <cmath>

namespace talm {

namespace {

// Saturation vapour pressure over water (mbar) at T (C).
float saturationPressure(float T) { return 2.7489e8f * std::exp(-4278.63f / (T + 242.792f)); }

}  // namespace

float WTBULB(float TA, float HUM, const CONSTN& CN) {
  constexpr int PASSES = 3;
  // 1., 2. Pressure, vapour pressures and the slope of the saturation curve (mbar).
  const float PA = CN.PRESUR * 0.01f;
  const float EAS = saturationPressure(TA);
  const float EA = HUM * EAS;
  float DELTA = 4278.63f / ((TA + 242.792f) * (TA + 242.792f)) * EAS;
  // 3. Iterate the psychrometric balance for the wet-bulb temperature.
  float TW = TA;
  for (int pass = 1; pass <= PASSES; ++pass) {
    TW = (-EAS + PA * 7.59e-7f * TA * TA + PA * 0.00066f * TA + DELTA * TA + EA) /
         (PA * 7.59e-7f * TA + PA * 0.00066f + DELTA);
    const float TAV = (TA + TW) * 0.5f;
    DELTA = 4278.63f / ((TAV + 242.792f) * (TAV + 242.792f)) * saturationPressure(TAV);
  }
  return TW;
}

}  // namespace talm
