// Saturated vapour density of air over liquid water from a polynomial fit of the saturation
// vapour pressure and the ideal-gas law, with its temperature derivative: an approximation up to
// 45 C and the exact derivative of the fit above. Defined here so that the many callers in the
// inner loops of the solver can inline it.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

#include "model/constants.h"

namespace talm {

namespace vslope {

// Coefficients of the saturation vapour pressure e(T) (hPa, T in C), highest power first.
inline constexpr std::array<float, 8> EPOLY = {-1.469687E-13f, 6.0487594E-11f, 2.0972267E-8f,
                                               3.0357098E-6f,  0.00026454707f, 0.014302099f,
                                               0.4442351f,     6.1104546f};
// Coefficients of its derivative de/dT (hPa/K), highest power first.
inline constexpr std::array<float, 7> DPOLY = {-1.0287809E-12f, 3.6292555E-10f, 1.0486134E-7f,
                                               1.2142839E-5f,   0.00079364126f, 0.028604198f,
                                               0.4442351f};

}  // namespace vslope

// For the temperature T (C): SATV, the saturated vapour density (kg/m3), and S, its
// derivative with respect to temperature (kg/m3/K).
inline void VSLOPE(float& S, float& SATV, float T, const CONSTN& CN) {
  using vslope::DPOLY;
  using vslope::EPOLY;
  // 1. Kelvin temperature.
  const float TMP = T + TKELVIN;
  // 2. Saturation vapour pressure (hPa), nested multiplication from the highest power.
  float E = EPOLY[0];
  for (std::size_t k = 1; k < EPOLY.size(); ++k) E = E * T + EPOLY[k];
  // 3. Ideal-gas vapour density (kg/m3).
  const float RV = CN.UGAS * TMP / WMOLAR;  // gas constant of vapour times temperature (J/kg)
  SATV = 100.0f * E / RV;
  // 4. Slope.
  if (T <= 45.0f) {
    S = SATV * 4944.43f / (TMP * TMP) + 1.65E-5f;
  } else {
    float DEDT = DPOLY[0];
    for (std::size_t k = 1; k < DPOLY.size(); ++k) DEDT = DEDT * T + DPOLY[k];
    S = 100.0f * DEDT / RV - SATV / TMP;
  }
}

// Kelvin relation: relative humidity (-) of air in equilibrium with water of total potential
// PSI (m) at the temperature TMP (K).
inline float kelvinHumidity(float PSI, float TMP, const CONSTN& CN) {
  return std::exp(CN.G * WMOLAR / CN.UGAS / TMP * PSI);
}

// Ratio (-) of the saturated vapour density over ice to that over water at T (C), from the
// latent heat of fusion.
inline float iceWaterRatio(float T, const CONSTN& CN) {
  const float TMP = T + TKELVIN;
  return std::exp(WMOLAR * CN.LF * T / (CN.UGAS * TMP * TMP));
}

// Saturated vapour density over ice at T (C) (kg/m3).
inline float iceVapour(float T, const CONSTN& CN) {
  float slope = 0.0f;
  float SATV = 0.0f;
  VSLOPE(slope, SATV, T, CN);
  return SATV * iceWaterRatio(T, CN);
}

}  // namespace talm
