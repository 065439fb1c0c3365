// Short-wave through the canopy: the extinction coefficients and scattering shares of the
// leaves, the conservation of energy by the canopy level system for direct and diffuse light
// over a sweep of leaf area and sun angle, and the whole column's balance with a canopy.
#include <gtest/gtest.h>

#include <cmath>

#include "radiation/swrbal.h"
#include "radiation/swrcan.h"
#include "radiation/transc.h"

namespace talm {
namespace {

constexpr float DEG = 3.14159f / 180.0f;

struct Leaves {
  float xangle, clump, albedo;
};

// NPLANT species with the given leaves, each with leaf area lai(J) spread evenly over NC layers.
struct Stand {
  int NPLANT = 0, NC = 0;
  Plants P;
  CanopyStructure CS;
  Stand(std::initializer_list<Leaves> leaves, std::initializer_list<float> lai, int layers) {
    NC = layers;
    for (const Leaves& l : leaves) {
      ++NPLANT;
      P.XANGLE(NPLANT) = l.xangle;
      P.CLUMPNG(NPLANT) = l.clump;
      P.CANALB(NPLANT) = l.albedo;
    }
    int J = 0;
    for (float a : lai) {
      ++J;
      CS.TOTLAI(J) = a;
      for (int I = 1; I <= NC; ++I) CS.CANLAI(J, I) = a / static_cast<float>(NC);
    }
  }
};

TEST(CanopyOptics, WorkedCoefficients) {
  const struct {
    float xangle, sun, totlai, dircan, difcan, fbdu, fddu;
  } cases[] = {
      // Random leaves at 30 degrees; the diffuse value for a leaf area of 3.
      {1.0f, 30.0f, 3.0f, 0.9997f,
       (0.5f * std::pow(3.0f, 0.65f) + 1.9f) / (std::pow(3.0f, 0.65f) + 1.9f),
       0.5f + 0.5f * std::pow(0.5f, 0.585f) * 0.5f, 0.5f + 0.5f * std::pow(0.5f, 1.585f)},
      // Vertical leaves at 30 degrees: DIFINF = 0, so only the sparse-plant term is left.
      {0.0f, 30.0f, 4.0f, 1.0f / (1.5708f * std::tan(30.0f * DEG)),
       1.9f / (std::pow(4.0f, 0.65f) + 1.9f), 0.5f, 0.5f},
      // A low sun: the direct coefficient is held at 10.
      {0.0f, 0.5f, 1.0f, 10.0f, 1.9f / (1.0f + 1.9f), 0.5f, 0.5f},
      {1.0f, 0.2f, 1.0f, 10.0f, 0.0f, -1.0f, -1.0f},
  };
  for (const auto& c : cases) {
    Stand s({{c.xangle, 1.0f, 0.2f}}, {c.totlai}, 1);
    s.CS.CANLAI(1, 1) = 1.0f;
    TransmissionState T;
    const float angle = c.sun * DEG;
    TRANSC(1, 1, s.P, s.CS, angle, angle, T);
    EXPECT_NEAR(T.DIRKL(1, 1), c.dircan, 2e-4f * c.dircan) << c.xangle << " " << c.sun;
    if (c.fbdu < 0.0f) continue;
    EXPECT_NEAR(T.DIFKL(1, 1), c.difcan, 1e-4f) << c.xangle;
    EXPECT_NEAR(T.FBDU(1), c.fbdu, 1e-4f) << c.xangle;
    EXPECT_NEAR(T.FDDU(1), c.fddu, 1e-4f) << c.xangle;
    EXPECT_NEAR(T.TDIRCC(1), std::exp(-T.DIRKL(2, 1)), 1e-6f);
    EXPECT_NEAR(T.TDIFFC(1), std::exp(-T.DIFKL(2, 1)), 1e-6f);
  }
}

// Nearly horizontal leaves under a low sun send at most all scattered direct light upward.
TEST(CanopyOptics, UpwardShareOfTheDirectBeamStaysAShare) {
  for (float X : {1.0f, 3.0f, 20.0f, 1000.0f}) {
    for (float alt : {0.01f, 0.1f, 0.5f, 1.2f}) {
      Stand s({{X, 1.0f, 0.2f}}, {1.0f}, 1);
      TransmissionState T;
      TRANSC(1, 1, s.P, s.CS, alt, alt, T);
      EXPECT_GE(T.FBDU(1), 0.5f) << X << " " << alt;
      EXPECT_LE(T.FBDU(1), 1.0f) << X << " " << alt;
    }
  }
}

TEST(CanopyOptics, NightLeavesACompleteDiffuseState) {
  Stand s({{1.0f, 0.8f, 0.2f}, {3.0f, 1.0f, 0.25f}}, {2.0f, 1.0f}, 3);
  TransmissionState T;
  TRANSC(s.NPLANT, s.NC, s.P, s.CS, 0.0f, 0.0f, T);
  for (int I = 1; I <= 3; ++I) {
    EXPECT_FLOAT_EQ(T.TDIRCC(I), 0.0f);
    EXPECT_NEAR(T.DIRKL(1, I), 0.8f * 2.0f / 3.0f, 1e-6f);  // coefficient 1
    EXPECT_NEAR(T.DIFKL(3, I), T.DIFKL(1, I) + T.DIFKL(2, I), 1e-6f);
    EXPECT_GT(T.TDIFFC(I), 0.0f);
    EXPECT_LT(T.TDIFFC(I), 1.0f);
  }
  EXPECT_FLOAT_EQ(T.FBDU(1), 0.5f);
  EXPECT_FLOAT_EQ(T.FBDU(2), 0.5f);
}

// What the canopy (and residue) absorb, what they reflect to the sky and what the surface
// beneath absorbs add up to what arrives, for direct and for diffuse light separately.
float closure(const Stand& s, const Residue& res, float direct, float diffus, float sun,
              float ALBNXT, float ALBNXTDIR, Radiation& R) {
  TransmissionState T;
  float DIRECT = direct, DIFFUS = diffus;
  SWRCAN(s.NPLANT, s.NC, 0, res.NR, R, T, DIRECT, DIFFUS, sun, sun, ALBNXT, ALBNXTDIR, s.P, s.CS,
         res, 0.3f, SWRCOE{});
  float absorbed = (1.0f - ALBNXTDIR) * DIRECT + (1.0f - ALBNXT) * DIFFUS;
  for (int I = 1; I <= s.NC; ++I) {
    float species = 0.0f;
    for (int J = 1; J <= s.NPLANT; ++J) {
      EXPECT_GE(R.SWCAN(J, I), -1e-4f);
      species += R.SWCAN(J, I);
    }
    EXPECT_NEAR(species, R.SWCAN(s.NPLANT + 1, I), 1e-4f);
    absorbed += R.SWCAN(s.NPLANT + 1, I);
  }
  for (int I = 1; I <= res.NR; ++I) absorbed += R.SWRES(I);
  return absorbed + R.SWUP(1);
}

Residue residue(int n) {
  Residue r;
  r.NR = n;
  r.ALBRES = 0.35f;
  for (int I = 1; I <= n; ++I) {
    r.ZR(I) = 0.03f * static_cast<float>(I - 1) / static_cast<float>(n);
    r.RHOR(I) = 30.0f;
  }
  r.ZR(n + 1) = 0.03f;
  return r;
}

TEST(CanopyShortWave, ConservesDirectAndDiffuseOverLeafAreaAndSunAngle) {
  const float lais[] = {0.05f, 0.5f, 1.5f, 3.0f, 6.0f};
  const float suns[] = {2.0f, 10.0f, 30.0f, 60.0f, 89.9f};
  const int nrs[] = {0, 1, 3};
  for (float lai : lais) {
    for (float sunDeg : suns) {
      for (int nr : nrs) {
        const int layers = lai < 0.75f ? 1 : (lai > 5.0f ? 10 : static_cast<int>(lai / 0.5f));
        Stand s({{1.0f, 0.9f, 0.2f}, {0.0f, 1.0f, 0.3f}, {4.0f, 0.7f, 0.15f}},
                {lai, 0.4f * lai, 0.2f * lai}, layers);
        const Residue res = residue(nr);
        const float sun = sunDeg * DEG;
        for (const auto& light : {std::pair{700.0f, 0.0f}, std::pair{0.0f, 200.0f}}) {
          Radiation R;
          const float in = light.first + light.second;
          EXPECT_NEAR(closure(s, res, light.first, light.second, sun, 0.2f, 0.25f, R), in,
                      3e-5f * in)
              << "LAI " << lai << " sun " << sunDeg << " residue " << nr << " direct "
              << light.first;
          EXPECT_NEAR(R.SWDOWN(1), in, 1e-3f);
          // Downward flux falls through the canopy.
          for (int I = 1; I <= s.NC; ++I) EXPECT_LE(R.SWDOWN(I + 1), R.SWDOWN(I) + 1e-3f);
        }
      }
    }
  }
}

// A layer with no leaves is a gap, and vertical leaves under an overhead sun intercept no
// direct beam: every result is finite and the balance closes.
TEST(CanopyShortWave, LeaflessLayersAndZeroDirectExtinctionAreGaps) {
  Stand s({{1.0f, 1.0f, 0.2f}, {0.0f, 1.0f, 0.3f}}, {2.0f, 1.0f}, 3);
  for (int J = 1; J <= 2; ++J) s.CS.CANLAI(J, 2) = 0.0f;
  Radiation R;
  const Residue none;
  EXPECT_NEAR(closure(s, none, 600.0f, 150.0f, 50.0f * DEG, 0.2f, 0.2f, R), 750.0f, 0.02f);
  EXPECT_FLOAT_EQ(R.SWCAN(3, 2), 0.0f);
  EXPECT_NEAR(R.SWDOWN(3), R.SWDOWN(2), 1e-3f);
  EXPECT_NEAR(R.SWUP(3), R.SWUP(2), 1e-3f);

  Stand vertical({{0.0f, 1.0f, 0.2f}}, {3.0f}, 3);
  for (float sun : {1.5704f, 1.5707964f}) {
    Radiation Rv;
    EXPECT_NEAR(closure(vertical, none, 800.0f, 100.0f, sun, 0.2f, 0.2f, Rv), 900.0f, 0.03f);
    for (int I = 1; I <= 3; ++I) {
      EXPECT_TRUE(std::isfinite(Rv.SWCAN(1, I))) << sun;
      EXPECT_GT(Rv.SWCAN(1, I), 0.0f) << sun;  // it still absorbs diffuse light
    }
  }
}

TEST(CanopyShortWave, IdenticalSpeciesShareEqually) {
  Stand s({{1.0f, 1.0f, 0.2f}, {1.0f, 1.0f, 0.2f}}, {1.5f, 1.5f}, 4);
  Radiation R;
  const Residue none;
  closure(s, none, 500.0f, 100.0f, 40.0f * DEG, 0.2f, 0.2f, R);
  for (int I = 1; I <= 4; ++I) {
    EXPECT_NEAR(R.SWCAN(1, I), R.SWCAN(2, I), 1e-3f);
    if (I > 1) {
      EXPECT_LT(R.SWCAN(1, I), R.SWCAN(1, I - 1));  // less light deeper down
    }
  }
}

// The whole column with a canopy: canopy over soil, residue, snow, and snow over residue.
struct ColumnCase {
  const char* name;
  int nsp, nr;
};

class CanopyColumn : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(CanopyColumn, AbsorbedPlusReflectedEqualsIncoming) {
  const ColumnCase& cc = GetParam();
  for (float lai : {0.3f, 2.0f, 5.0f}) {
    for (float sunhor : {0.0f, 80.0f, 400.0f, 850.0f}) {
      Stand s({{1.0f, 0.9f, 0.2f}, {2.0f, 1.0f, 0.25f}}, {lai, 0.5f * lai}, 4);
      Canopy can;
      can.NPLANT = s.NPLANT;
      can.NC = s.NC;
      Snow snow;
      snow.NSP = cc.nsp;
      for (int I = 1; I <= cc.nsp; ++I) {
        snow.DZSP(I) = 0.03f;
        snow.RHOSP(I) = 200.0f;
        snow.ZSP(I) = I == 1 ? 0.0f : 0.03f * (static_cast<float>(I) - 0.5f);
      }
      snow.ZSP(cc.nsp + 1) = 0.03f * static_cast<float>(cc.nsp);
      const Residue res = cc.nr > 0 ? residue(cc.nr) : Residue{};
      Soil soil;
      soil.ALBDRY = 0.3f;
      soil.ALBEXP = 1.5f;
      soil.VLCDT(1) = 0.2f;
      Site site;
      site.ALATUD = 0.75f;
      site.HRNOON = 12.5f;
      site.SLOPE = 0.2f;
      site.ASPECT = 3.0f;
      Driving day;
      day.DECLIN = 0.3f;
      day.HAFDAY = std::acos(-std::tan(0.75f) * std::tan(0.3f));
      Clock clock;
      clock.HOUR = 11;
      clock.NHRPDT = 2;
      Radiation R;
      TransmissionState T;
      SwrbalSaved S;
      SWRBAL(R, T, S, can, s.P, s.CS, snow, res, 0.3f, soil, site, day, sunhor, clock,
             SWRCOE{}, SPPROP{}, CONSTN{});
      float absorbed = R.SWSOIL;
      for (int I = 1; I <= s.NC; ++I) absorbed += R.SWCAN(s.NPLANT + 1, I);
      for (int I = 1; I <= cc.nsp; ++I) absorbed += R.SWSNOW(I);
      for (int I = 1; I <= cc.nr; ++I) absorbed += R.SWRES(I);
      const float in = R.SWDOWN(1);
      EXPECT_NEAR(absorbed + R.SWUP(1), in, 3e-5f * in + 1e-3f)
          << cc.name << " LAI " << lai << " sun " << sunhor;
      if (sunhor <= 0.0f) {
        EXPECT_FLOAT_EQ(absorbed, 0.0f);
        for (int I = 1; I <= s.NC; ++I) {
          EXPECT_FLOAT_EQ(T.TDIRCC(I), 0.0f);
          EXPECT_GT(T.TDIFFC(I), 0.0f);
        }
      } else {
        EXPECT_GT(R.SWCAN(s.NPLANT + 1, 1), 0.0f) << cc.name;
        if (cc.nsp > 0) {
          EXPECT_FLOAT_EQ(R.SWUP(s.NC + 1), S.REFLECT) << cc.name;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Columns, CanopyColumn,
                         ::testing::Values(ColumnCase{"canopy over soil", 0, 0},
                                           ColumnCase{"canopy over residue", 0, 3},
                                           ColumnCase{"canopy over one residue node", 0, 1},
                                           ColumnCase{"canopy over snow", 2, 0},
                                           ColumnCase{"canopy over snow over residue", 2, 2}));

}  // namespace
}  // namespace talm
