// Thermal conductivity and heat capacity of soil nodes.
#include <gtest/gtest.h>

#include <cmath>

#include "properties/soilht.h"
#include "properties/soiltk.h"
#include "properties/vslope.h"
#include "soils.h"

namespace talm {
namespace {

// Cases fill this by position, so the field order matters. Sand, silt and clay add up to 1 in each
// soil here, with rock and organic matter given apart from that sum.
struct Makeup {
  float rock, sand, silt, clay, om, rhob;
};

// Fills row 1 only and replaces the bulk density that campbell() set; a test with more nodes must
// fill the further rows itself.
SLPARM soilOf(const Makeup& m) {
  SLPARM SL = testsoils::campbell(1);
  SL.ROCK(1) = m.rock;
  SL.SAND(1) = m.sand;
  SL.SILT(1) = m.silt;
  SL.CLAY(1) = m.clay;
  SL.OM(1) = m.om;
  SL.RHOB(1) = m.rhob;
  return SL;
}

// Each call passes a new SoilTkSaved, so nothing kept for one soil can carry over to the next.
float conductivity(const SLPARM& SL, float vlc, float vic) {
  Array1<float, MXSOIL> TK, VLC, VIC;
  VLC(1) = vlc;
  VIC(1) = vic;
  SoilTkSaved saved;
  SOILTK(1, TK, VLC, VIC, saved, SL, CONSTN{});
  EXPECT_TRUE(saved.computed);
  return TK(1);
}

// Reference values worked out independently in double precision from the constituent weights.
// The clay-rich soil has VLMT = 0.15 (limited from 0.22), the sand VLMT = 0.05 (from 0.0).
TEST(Soiltk, ReferenceValues) {
  const Makeup clayRich{0.1f, 0.0f, 0.4f, 0.6f, 0.03f, 1300.0f};
  const Makeup sand{0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1500.0f};
  struct Case {
    const char* name;
    Makeup m;
    float vlc, vic, tk;
  };
  // The half-VLMT rows pin a straight line in water content: for the clay (0.178410 + 0.498477) /
  // 2 = 0.338444.
  const Case cases[] = {
      {"clay dry", clayRich, 0.0f, 0.0f, 0.178410362f},
      {"clay at VLMT", clayRich, 0.15f, 0.0f, 0.498477466f},
      {"clay just above VLMT", clayRich, 0.150001f, 0.0f, 0.498482828f},
      {"clay half VLMT", clayRich, 0.075f, 0.0f, 0.338443914f},
      {"clay wet", clayRich, 0.3f, 0.0f, 1.00467513f},
      {"clay wet with ice", clayRich, 0.2f, 0.1f, 1.02917606f},
      {"clay wet, more ice", clayRich, 0.3f, 0.1f, 1.35268582f},
      {"sand dry", sand, 0.0f, 0.0f, 0.231576671f},
      {"sand half VLMT", sand, 0.025f, 0.0f, 0.516465205f},
      {"sand at VLMT", sand, 0.05f, 0.0f, 0.801353740f},
      {"sand wet", sand, 0.1f, 0.0f, 1.20648348f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(conductivity(soilOf(c.m), c.vlc, c.vic), c.tk, 2e-6f * c.tk) << c.name;
}

// The dry-soil interpolation meets the wet formula at VLMT.
TEST(Soiltk, ContinuousAtTheLimitContent) {
  for (const Makeup& m : {Makeup{0.1f, 0.0f, 0.4f, 0.6f, 0.03f, 1300.0f},
                          Makeup{0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1500.0f}}) {
    const SLPARM SL = soilOf(m);
    // Holds only for the two soils of this loop: sand 1.0 gives 0.05, sand 0.0 gives 0.15.
    const float vlmt = m.sand > 0.5f ? 0.05f : 0.15f;
    for (const float vic : {0.0f, 0.1f}) {
      const float at = conductivity(SL, vlmt, vic);
      // The next float above VLMT is the smallest step onto the wet side, so a difference beyond
      // rounding means a jump between the branches.
      EXPECT_NEAR(conductivity(SL, std::nextafter(vlmt, 1.0f), vic), at, 1e-6f * at);
    }
  }
}

TEST(Soiltk, RisesWithWaterAndIceConductsBetterThanLiquid) {
  const SLPARM SL = soilOf({0.05f, 0.3f, 0.5f, 0.2f, 0.02f, 1350.0f});
  // Starting from zero also makes the first pass require a positive conductivity for dry soil.
  float last = 0.0f;
  for (float v = 0.0f; v <= 0.48f; v += 0.02f) {
    const float tk = conductivity(SL, v, 0.0f);
    EXPECT_GT(tk, last) << v;
    last = tk;
  }
  // Both sides hold 0.35 of water in total, so only the phase of 0.15 of it differs.
  EXPECT_GT(conductivity(SL, 0.2f, 0.15f), conductivity(SL, 0.35f, 0.0f));
}

TEST(Soiltk, FillsEveryNode) {
  SLPARM SL = soilOf({0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1500.0f});
  // Row 2 repeats the sand of row 1, so at 0.1 water it must give the "sand wet" reference value.
  SL.SAND(2) = 1.0f;
  SL.RHOB(2) = 1500.0f;
  Array1<float, MXSOIL> TK, VLC, VIC;
  VLC(1) = 0.0f;
  VLC(2) = 0.1f;
  // Marks the row past N = 2, which must keep its value.
  TK(3) = -1.0f;
  SoilTkSaved saved;
  SOILTK(2, TK, VLC, VIC, saved, SL, CONSTN{});
  EXPECT_NEAR(TK(1), 0.231576671f, 1e-6f);
  EXPECT_NEAR(TK(2), 1.20648348f, 3e-6f);
  EXPECT_EQ(TK(3), -1.0f);
}

// Also filled by position: liquid and ice contents, temperature in C, matric potential in m, and
// the concentration of solute 1.
struct HtNode {
  float vlc, vic, ts, mat, conc;
};

float capacity(const SLPARM& SL, const HtNode& n) {
  Array1<float, MXSOIL> CS, VLC, VIC, TS, MAT;
  Array2<float, MXSALT, MXSOIL> CONC;
  VLC(1) = n.vlc;
  VIC(1) = n.vic;
  TS(1) = n.ts;
  MAT(1) = n.mat;
  CONC(1, 1) = n.conc;
  SOILHT(1, CS, VLC, VIC, TS, MAT, CONC, SL, CONSTN{});
  return CS(1);
}

// Porosity 0.5 (bulk density 1325, no organic matter): the solids give 1325 * 900 J/m3/K.
TEST(Soilht, ConstituentsAndVapour) {
  SLPARM SL = testsoils::campbell(1);  // air entry -0.5 m
  // One solute is declared so that the concentration in the last case counts towards the humidity.
  SL.NSALT = 1;
  const CONSTN CN{};
  const float solids = 1325.0f * 900.0f;
  float S20 = 0.0f, satv = 0.0f;
  VSLOPE(S20, satv, 20.0f, CN);
  // Humidity is exp(g M psi / (R T)): at -1 m about 0.99993. A concentration of 1 adds an osmotic
  // -R T / g, about -248.5 m, which lowers it to about 0.982.
  const float hum1m = std::exp(9.81f * 0.018f / 8.3143f / 293.16f * -1.0f);
  const float humSalt =
      std::exp(9.81f * 0.018f / 8.3143f / 293.16f * (-1.0f - 8.3143f * 293.16f / 9.81f));
  struct Case {
    const char* name;
    HtNode n;
    float cs;
  };
  // Air space is 0.5 less liquid and ice, so 0.3 liquid leaves the 0.2 that multiplies both the
  // air and the vapour terms.
  const Case cases[] = {
      // Saturated (at or above air entry): no vapour term.
      {"saturated",
       {0.3f, 0.0f, 20.0f, -0.5f, 0.0f},
       solids + 0.2f * 1.25f * 1006.0f + 0.3f * 4.2e6f},
      {"with ice",
       {0.2f, 0.1f, 20.0f, 0.0f, 0.0f},
       solids + 0.2f * 1.25f * 1006.0f + 0.2f * 4.2e6f + 0.1f * 1.932e6f},
      // Unsaturated but without air space: no vapour term either.
      {"no air", {0.4f, 0.1f, 20.0f, -5.0f, 0.0f}, solids + 0.4f * 4.2e6f + 0.1f * 1.932e6f},
      // Unsaturated with air: latent heat of the vapour at the soil-air humidity.
      {"vapour",
       {0.3f, 0.0f, 20.0f, -1.0f, 0.0f},
       solids + 0.2f * 1.25f * 1006.0f + 0.3f * 4.2e6f + 0.2f * 2.5e6f * hum1m * S20},
      {"vapour over solution",
       {0.3f, 0.0f, 20.0f, -1.0f, 1.0f},
       solids + 0.2f * 1.25f * 1006.0f + 0.3f * 4.2e6f + 0.2f * 2.5e6f * humSalt * S20},
  };
  // The tolerance is about 2.5 on a total near 2.45e6, tight enough to notice a lost air term of
  // 251.5.
  for (const Case& c : cases) EXPECT_NEAR(capacity(SL, c.n), c.cs, 1e-6f * c.cs) << c.name;
}

TEST(Soilht, IceStoresLessHeatThanTheSameVolumeOfLiquid) {
  const SLPARM SL = testsoils::campbell(1);
  // Potential 0 lies above air entry, which keeps the vapour term out. Both nodes hold 0.3 of
  // water, so solids and air cancel and 226800 remains.
  const float liquid = capacity(SL, {0.3f, 0.0f, -2.0f, 0.0f, 0.0f});
  const float frozen = capacity(SL, {0.2f, 0.1f, -2.0f, 0.0f, 0.0f});
  EXPECT_NEAR(liquid - frozen, 0.1f * (4.2e6f - 1.932e6f), 0.5f);
}

}  // namespace
}  // namespace talm
