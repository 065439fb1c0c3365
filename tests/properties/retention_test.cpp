// Retention curves and hydraulic conductivity of the three soil models.
#include <gtest/gtest.h>

#include <cmath>

#include "properties/matvl.h"
#include "properties/soilhk.h"
#include "soils.h"

namespace talm {
namespace {

using namespace testsoils;

float theta(const SLPARM& SL, float psi) {
  float v = -1.0f;
  MATVL2(1, psi, v, SL);
  return v;
}
float psiOf(const SLPARM& SL, float v) {
  float p = 1.0f;
  MATVL1(1, p, v, SL);
  return p;
}
float slope(const SLPARM& SL, float psi, float v) {
  float d = -1.0f;
  MATVL3(1, psi, v, d, SL);
  return d;
}
float conductivity(const SLPARM& SL, float psi, float ice = 0.0f) {
  Array1<float, MXSOIL> HK, MAT, VIC;
  HK(1) = -1.0f;
  MAT(1) = psi;
  VIC(1) = ice;
  SOILHK(1, HK, MAT, VIC, SL, CONSTN{});
  return HK(1);
}

// The worked examples: one point on each curve, checked in every direction.
TEST(Retention, WorkedExamples) {
  struct Case {
    const char* name;
    SLPARM SL;
    float psi, theta, dldm, kRatio;
  };
  const Case cases[] = {
      {"Campbell", campbell(1), -16.0f, 0.25f, 0.003125f, std::pow(1.0f / 32.0f, 2.6f)},
      {"vanGenuchten plain", vanGenuchtenWithAirEntry(0.0f), -1.0f, 0.228885f, 0.143108f, 0.0074535f},
      // An air-entry potential of -0.01 m scales the curve and Mualem's integral to saturate
      // there (reference values of the scaled relations in double precision).
      {"vanGenuchten air entry", vanGenuchten(1), -1.0f, 0.2289212f, 0.1431370f, 0.0077616f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(theta(c.SL, c.psi), c.theta, 2e-6f);
    EXPECT_NEAR(psiOf(c.SL, c.theta), c.psi, 1e-4f * std::fabs(c.psi));
    EXPECT_NEAR(slope(c.SL, c.psi, c.theta), c.dldm, 1e-5f * c.dldm);
    EXPECT_NEAR(conductivity(c.SL, c.psi) / c.SL.SATK(1), c.kRatio, 1e-4f * c.kRatio);
  }
  EXPECT_NEAR(conductivity(campbell(1), -16.0f), 1.22e-10f, 0.01e-10f);
}

// Saturation and air entry: the branches above the curve.
TEST(Retention, SaturatedBranches) {
  for (const NamedSoil& s : ALL_MODELS) {
    SCOPED_TRACE(s.name);
    const SLPARM SL = s.make(1);
    const float airEntry = SL.SOILWRC(1, 1);
    const float thetaS = SL.SOILWRC(1, 2);
    const float psiSat = SL.IWRC == 3 ? 0.0f : airEntry;  // van Genuchten ignores air entry here
    for (const float v : {thetaS, thetaS + 0.05f}) EXPECT_EQ(psiOf(SL, v), psiSat);
    for (const float p : {airEntry, airEntry / 2.0f, 0.0f, 0.3f}) {
      EXPECT_EQ(theta(SL, p), thetaS) << p;
      EXPECT_EQ(conductivity(SL, p), SL.SATK(1)) << p;
    }
    for (const float p : {airEntry / 2.0f, 0.0f}) EXPECT_EQ(slope(SL, p, thetaS), 0.0f) << p;
    // Exactly at air entry Campbell and Brooks-Corey still use the unsaturated slope.
    if (SL.IWRC == 3) {
      EXPECT_EQ(slope(SL, airEntry, thetaS), 0.0f);
    } else {
      EXPECT_GT(slope(SL, airEntry, thetaS), 0.0f);
    }
  }
}

// Over potentials from -1e5 m to air entry, for every model: the two directions of the curve
// are inverses, water content and conductivity rise with potential, conductivity reaches Ks at
// air entry, and the slope is the derivative of the curve.
TEST(Retention, PropertiesOverThePotentialRange) {
  for (const NamedSoil& s : ALL_MODELS) {
    SCOPED_TRACE(s.name);
    const SLPARM SL = s.make(1);
    const float airEntry = SL.SOILWRC(1, 1);
    float lastTheta = 0.0f;
    float lastK = 0.0f;
    int points = 0;
    int slopeChecks = 0;
    // 100 potentials per decade from -1e5 m up to air entry, then air entry itself.
    for (int step = 500;; --step, ++points) {
      float psi = -std::pow(10.0f, static_cast<float>(step) / 100.0f);
      if (psi >= airEntry) psi = airEntry;
      const float v = theta(SL, psi);
      const float K = conductivity(SL, psi);
      if (psi < airEntry) {
        EXPECT_NEAR(psiOf(SL, v), psi, 2e-3f * std::fabs(psi)) << psi;
      }
      EXPECT_GE(v, lastTheta) << psi;
      // van Genuchten's conductivity drops below the single-precision resolution of its
      // pore term far from saturation (A above about 1.7e7) and is zero there.
      if (lastK > 0.0f) {
        EXPECT_GT(K, lastK) << psi;
      } else {
        EXPECT_GE(K, 0.0f) << psi;
      }
      lastTheta = v;
      lastK = K;
      if (psi == airEntry) break;
      // Central difference where the change of content is resolved in single precision.
      const float h = 1e-2f * std::fabs(psi);
      if (psi + h < airEntry) {
        const float dv = theta(SL, psi + h) - theta(SL, psi - h);
        if (dv > 1e-3f * v) {
          EXPECT_NEAR(slope(SL, psi, v), dv / (2.0f * h), 1e-3f * dv / (2.0f * h)) << psi;
          ++slopeChecks;
        }
      }
    }
    EXPECT_EQ(conductivity(SL, airEntry), SL.SATK(1));
    EXPECT_GT(slopeChecks, points / 3);
    EXPECT_GT(points, 490);
  }
}

// The dry end: a content at or below the residual gets the potential of oven-dry soil, not an
// infinite one, and van Genuchten's conductivity stays positive and falling down to it (a pore
// term taken as 1 - (1 - X)^m in single precision was 0 or ragged below about -100 m in sand).
TEST(Retention, DryEnd) {
  for (const NamedSoil& s : ALL_MODELS) {
    SCOPED_TRACE(s.name);
    const SLPARM SL = s.make(1);
    EXPECT_EQ(psiOf(SL, SL.SOILWRC(1, 4)), MATDRY);
    EXPECT_EQ(psiOf(SL, SL.SOILWRC(1, 4) * 0.5f), MATDRY);
  }
  SLPARM sand = vanGenuchtenWithAirEntry(0.0f);  // a sand: n 2.68, alpha 14.5 1/m
  sand.SOILWRC(1, 3) = 2.68f;
  sand.SOILWRC(1, 7) = 1.0f - 1.0f / 2.68f;
  sand.SOILWRC(1, 6) = 14.5f;
  float last = conductivity(sand, MATDRY);
  EXPECT_GT(last, 0.0f);
  // Far below air entry Mualem's conductivity goes as Ks (alpha |psi|)^-(2 n + n m L) to
  // leading order: each step of 1.25 in potential raises it by 1.25^6.2, about 4.
  const float n = 2.68f, m = 1.0f - 1.0f / n;
  const float rise = std::pow(1.25f, 2.0f * n + n * m * 0.5f);
  for (float psi = MATDRY / 1.25f; psi < -0.01f; psi /= 1.25f) {
    const float K = conductivity(sand, psi);
    EXPECT_GT(K, last) << psi;
    if (psi < -100.0f && last > 1e-30f) {
      EXPECT_NEAR(K / last, rise, 0.02f * rise) << psi;
    }
    last = K;
  }
}

// An air-entry potential scales van Genuchten's curve to saturate there: content and
// conductivity meet their saturated values without a jump.
TEST(Retention, VanGenuchtenAirEntryIsContinuous) {
  for (const float airEntry : {0.0f, -0.2f, -0.5f}) {
    SCOPED_TRACE(airEntry);
    const SLPARM SL = vanGenuchtenWithAirEntry(airEntry);
    const float below = airEntry - 1e-4f;
    EXPECT_NEAR(theta(SL, below), SL.SOILWRC(1, 2), 1e-4f);
    EXPECT_NEAR(conductivity(SL, below) / SL.SATK(1), 1.0f, 0.02f);
    EXPECT_NEAR(psiOf(SL, theta(SL, -1.5f)), -1.5f, 1e-4f);
  }
}

TEST(Soilhk, IceNarrowsThePores) {
  struct Case {
    float ice, factor;
  };
  // Porosity 0.5: the factor is (0.5 - ice - 0.13) / 0.37, and zero below 0.13 of free space.
  const Case cases[] = {{0.0f, 1.0f}, {0.2f, 0.17f / 0.37f}, {0.37f, 0.0f}, {0.4f, 0.0f}};
  for (const NamedSoil& s : ALL_MODELS) {
    const SLPARM SL = s.make(1);
    for (const float psi : {-2.0f, 0.0f}) {
      const float dry = conductivity(SL, psi);
      for (const Case& c : cases) {
        EXPECT_NEAR(conductivity(SL, psi, c.ice), c.factor * dry, 1e-6f * dry)
            << s.name << " ice " << c.ice;
      }
    }
  }
}

TEST(Soilhk, FillsEveryNodeFromItsOwnRow) {
  SLPARM SL = campbell(3);
  SL.SATK(2) = 4.0e-6f;
  SL.SOILWRC(3, 3) = 10.0f;
  Array1<float, MXSOIL> HK, MAT, VIC;
  for (int I = 1; I <= 3; ++I) MAT(I) = -1.0f;
  HK(4) = -1.0f;
  SOILHK(3, HK, MAT, VIC, SL, CONSTN{});
  EXPECT_NEAR(HK(1), 1.0e-6f * std::pow(0.5f, 2.6f), 1e-12f);
  EXPECT_NEAR(HK(2), 4.0f * HK(1), 1e-12f);
  EXPECT_NEAR(HK(3), 1.0e-6f * std::pow(0.5f, 2.3f), 1e-12f);
  EXPECT_EQ(HK(4), -1.0f);
}

}  // namespace
}  // namespace talm
