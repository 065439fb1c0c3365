// Independent references for the infiltration tests, in double precision and written from the
// textbook forms of the three retention models: retention and relative conductivity of a soil,
// the effective wetting-front suction (the integral of K/KSAT from the initial potential to
// saturation) by adaptive Simpson quadrature in the suction itself, and Green-Ampt infiltration
// under steady rain with the Mein-Larson ponding time.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace talm::testing {

// One soil as its site record gives it: IWRC 1 Campbell (shape = b), 2 Brooks-Corey
// (shape = lambda), 3 van Genuchten (shape = n, scaled to saturate at the air-entry potential).
struct ReferenceSoil {
  int model;
  double airEntry;  // psi_e (m, <= 0)
  double thetaS;    // saturated water content (m3/m3)
  double shape;     // b, lambda or n (-)
  double thetaR;    // residual water content (m3/m3); 0 for Campbell
  double L;         // Mualem pore connectivity (-)
  double alpha;     // van Genuchten scale (1/m)

  double m() const { return 1.0 - 1.0 / shape; }
  // van Genuchten: 1 - (plain saturation)^(1/m) at suction u, = A/(1 + A), A = (alpha u)^n.
  double drained(double u) const {
    const double A = std::pow(alpha * u, shape);
    return A / (1.0 + A);
  }
  double plainSaturation(double u) const { return std::pow(1.0 + std::pow(alpha * u, shape), -m()); }

  // Effective saturation (-) at suction u = -psi (m).
  double saturation(double u) const {
    const double ue = -airEntry;
    if (u <= ue) return 1.0;
    switch (model) {
      case 1: return std::pow(ue / u, 1.0 / shape);
      case 2: return std::pow(ue / u, shape);
      default: return plainSaturation(u) / (ue > 0.0 ? plainSaturation(ue) : 1.0);
    }
  }
  double theta(double psi) const { return thetaR + (thetaS - thetaR) * saturation(-psi); }

  // K/KSAT at suction u (m): Campbell K ~ theta^(2b+3); Mualem on Brooks-Corey,
  // Se^(L + 2 + 2/lambda); Mualem on the scaled van Genuchten curve.
  double relativeConductivity(double u) const {
    const double ue = -airEntry;
    if (u <= ue) return 1.0;
    const double Se = saturation(u);
    switch (model) {
      case 1: return std::pow(Se, 2.0 * shape + 3.0);
      case 2: return std::pow(Se, L + 2.0 + 2.0 / shape);
      default: {
        const double pore = 1.0 - std::pow(drained(u), m());
        const double poreE = ue > 0.0 ? 1.0 - std::pow(drained(ue), m()) : 1.0;
        return std::pow(Se, L) * (pore / poreE) * (pore / poreE);
      }
    }
  }
};

namespace detail {
inline double simpson(const std::function<double(double)>& f, double a, double b, double fa,
                      double fm, double fb, double whole, double eps, int depth) {
  const double m = 0.5 * (a + b), lm = 0.5 * (a + m), rm = 0.5 * (m + b);
  const double flm = f(lm), frm = f(rm);
  const double left = (m - a) / 6.0 * (fa + 4.0 * flm + fm);
  const double right = (b - m) / 6.0 * (fm + 4.0 * frm + fb);
  if (depth >= 40 || std::fabs(left + right - whole) <= 15.0 * eps)
    return left + right + (left + right - whole) / 15.0;
  return simpson(f, a, m, fa, flm, fm, left, 0.5 * eps, depth + 1) +
         simpson(f, m, b, fm, frm, fb, right, 0.5 * eps, depth + 1);
}
inline double adaptiveSimpson(const std::function<double(double)>& f, double a, double b,
                              double eps) {
  const double fa = f(a), fb = f(b), fm = f(0.5 * (a + b));
  return simpson(f, a, b, fa, fm, fb, (b - a) / 6.0 * (fa + 4.0 * fm + fb), eps, 0);
}
}  // namespace detail

// Effective wetting-front suction (m) from the initial potential psi (m): the integral of
// K/KSAT over the suction from 0 to -psi, taken on doubling intervals of the suction so that
// every scale of the curve gets its share of points; -psi when psi >= 0.
inline double referenceSuction(const ReferenceSoil& soil, double psi) {
  if (psi >= 0.0) return -psi;
  const double ui = -psi;
  const double ue = -soil.airEntry;
  if (ui <= ue) return ui;
  auto f = [&](double u) { return soil.relativeConductivity(u); };
  double total = ue;
  double a = ue > 0.0 ? ue : std::min(ui, 1.0e-9 / soil.alpha);
  if (!(ue > 0.0)) total += detail::adaptiveSimpson(f, 0.0, a, 1.0e-16);
  while (a < ui) {
    const double b = std::min(2.0 * a, ui);
    total += detail::adaptiveSimpson(f, a, b, 1.0e-13 * (b - a));
    a = b;
  }
  return total;
}

// Cumulative Green-Ampt infiltration (m) after t (s) of rain at RAIN (m/s) on soil of saturated
// conductivity KS (m/s), with S = suction x water content deficit (m). Until the ponding time
// of Mein and Larson all rain infiltrates; afterwards F - Fp - S ln((S + F)/(S + Fp)) =
// KS (t - tp). RAIN = infinity gives ponded infiltration from t = 0.
inline double greenAmpt(double KS, double S, double RAIN, double t) {
  if (RAIN <= KS) return RAIN * t;
  const double Fp = KS * S / (RAIN - KS);  // infiltrated at ponding (m)
  const double tp = std::isinf(RAIN) ? 0.0 : Fp / RAIN;
  if (t <= tp) return RAIN * t;
  double F = std::max(Fp, std::sqrt(2.0 * KS * S * (t - tp)) + KS * (t - tp));
  for (int i = 0; i < 100; ++i) {
    const double g = F - Fp - S * std::log((S + F) / (S + Fp)) - KS * (t - tp);
    F -= g / (1.0 - S / (S + F));
  }
  return F;
}

}  // namespace talm::testing
