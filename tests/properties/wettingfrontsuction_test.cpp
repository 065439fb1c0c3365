// Effective wetting-front suction: against an independent double-precision quadrature of the
// textbook conductivities for the three retention models from oven-dry to saturated soil, the
// closed forms of the dry limit, and the conductivity weighting of a moist start (the suction
// grows with the initial suction at the rate K/KSAT of the program's own conductivity).
#include "properties/wettingfrontsuction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "properties/soilhk.h"
#include "properties/soils.h"
#include "support/greenampt.h"

namespace talm {
namespace {

using talm::testing::ReferenceSoil;
using talm::testing::referenceSuction;

double D(float x) { return static_cast<double>(x); }

ReferenceSoil reference(const SLPARM& SL) {
  return {SL.IWRC,           D(SL.SOILWRC(1, 1)), D(SL.SOILWRC(1, 2)), D(SL.SOILWRC(1, 3)),
          D(SL.SOILWRC(1, 4)), D(SL.SOILWRC(1, 5)), D(SL.SOILWRC(1, 6))};
}

// van Genuchten soil of the given curve (air entry psiE m, alpha 1/m, n).
SLPARM vanGenuchtenSoil(float psiE, float alpha, float n) {
  SLPARM SL = testsoils::vanGenuchten(1);
  SL.SOILWRC(1, 1) = psiE;
  SL.SOILWRC(1, 3) = n;
  SL.SOILWRC(1, 6) = alpha;
  SL.SOILWRC(1, 7) = 1.0f - 1.0f / n;
  return SL;
}

// Brooks-Corey soil with Mualem's L = 1, for which the dry-limit suction is the Brakensiek form.
SLPARM brooksCoreyL1() {
  SLPARM SL = testsoils::brooksCorey(1);
  SL.SOILWRC(1, 5) = 1.0f;
  return SL;
}

struct NamedSoilParm {
  const char* name;
  SLPARM SL;
};

const NamedSoilParm SOILS[] = {
    {"Campbell b 5", testsoils::campbell(1)},
    {"Campbell silt b 2.93", [] {
       SLPARM SL = testsoils::campbell(1);
       SL.SOILWRC(1, 1) = -0.454f;
       SL.SOILWRC(1, 3) = 2.93f;
       return SL;
     }()},
    {"Brooks-Corey L 0.5", testsoils::brooksCorey(1)},
    {"Brooks-Corey L 1", brooksCoreyL1()},
    {"van Genuchten n 2, air entry -0.01 m", testsoils::vanGenuchten(1)},
    {"van Genuchten n 2, plain curve", vanGenuchtenSoil(0.0f, 2.0f, 2.0f)},
    {"van Genuchten silt n 1.37, plain", vanGenuchtenSoil(0.0f, 1.6f, 1.37f)},
    {"van Genuchten silty clay n 1.09, plain", vanGenuchtenSoil(0.0f, 0.5f, 1.09f)},
    {"van Genuchten sand n 2.68, air entry -0.05 m", vanGenuchtenSoil(-0.05f, 14.5f, 2.68f)},
    {"van Genuchten n 6, air entry -0.2 m", vanGenuchtenSoil(-0.2f, 5.0f, 6.0f)},
};

TEST(WettingFrontSuction, MatchesAnIndependentQuadratureFromDryToSaturated) {
  for (const auto& soil : SOILS) {
    SCOPED_TRACE(soil.name);
    const ReferenceSoil ref = reference(soil.SL);
    const float PSIE = soil.SL.SOILWRC(1, 1);
    // Oven-dry, dry, field capacity, moist, just below and at air entry, wetter than air
    // entry, saturated, and a positive head.
    const float potentials[] = {MATDRY, -121.0f,        -3.0f, -0.7f, 3.0f * PSIE - 0.01f,
                                1.01f * PSIE - 1e-3f, PSIE, 0.5f * PSIE, 0.0f, 0.05f};
    for (float MAT : potentials) {
      const double expected = referenceSuction(ref, D(MAT));
      const double got = D(wettingFrontSuction(1, MAT, soil.SL));
      EXPECT_NEAR(got, expected, 2e-5 * std::fabs(expected) + 1e-7) << "MAT " << MAT;
    }
  }
}

TEST(WettingFrontSuction, DryLimitIsTheClosedFormOfThePowerLaws) {
  // K = KSAT (psi_e/psi)^p below air entry: the suction of oven-dry soil is |psi_e| p/(p-1);
  // for Brooks-Corey with L = 1, p = 2 + 3 lambda and p/(p-1) = (2 + 3 lambda)/(1 + 3 lambda).
  const SLPARM campbell = testsoils::campbell(1);  // b = 5: p = 2.6
  EXPECT_NEAR(wettingFrontSuction(1, MATDRY, campbell), 0.5f * 2.6f / 1.6f, 1e-6f);
  const SLPARM bc = brooksCoreyL1();  // lambda 0.4, air entry -0.3 m
  EXPECT_NEAR(wettingFrontSuction(1, MATDRY, bc), 0.3f * 3.2f / 2.2f, 1e-6f);
}

TEST(WettingFrontSuction, MoistStartAddsSuctionAtTheRateOfTheConductivity) {
  // d(suction)/d(-MAT) = K(MAT)/KSAT: from air entry (suction |psi_e|) the suction grows by
  // each step of initial suction weighted by the conductivity there (the program's SOILHK).
  CONSTN CN;
  for (const auto& soil : SOILS) {
    SCOPED_TRACE(soil.name);
    const float PSIE = soil.SL.SOILWRC(1, 1);
    const float UE = -PSIE;
    EXPECT_NEAR(wettingFrontSuction(1, PSIE, soil.SL), UE, 1e-6f * UE + 1e-9f);
    for (float factor : {1.05f, 1.5f, 3.0f, 10.0f}) {
      const float MAT = UE > 0.0f ? factor * PSIE : -0.02f * factor;
      const float H = 0.01f * -MAT;
      Array1<float, MXSOIL> HK, PSI, VIC;
      PSI(1) = MAT;
      VIC(1) = 0.0f;
      SOILHK(1, HK, PSI, VIC, soil.SL, CN);
      const double rate = (D(wettingFrontSuction(1, MAT - H, soil.SL)) -
                           D(wettingFrontSuction(1, MAT + H, soil.SL))) /
                          (2.0 * D(H));
      const double kr = D(HK(1)) / D(soil.SL.SATK(1));
      EXPECT_NEAR(rate, kr, 0.01 * kr + 2e-4) << "MAT " << MAT;
    }
  }
}

}  // namespace
}  // namespace talm
