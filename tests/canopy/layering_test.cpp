// Canopy layering in every mode (automatic, given layers, given depths fitted to the plants),
// burial of the lower canopy by snow, the state of new layers, the refusal of plants at the
// measurement height, and the root distribution.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "canopy/canopy.h"
#include "canopy/rtdist.h"
#include "canopy/shedleafwater.h"
#include "control/refusetallplants.h"
#include "textio/runstop.h"

namespace talm {
namespace {

struct Species {
  float height, lai, weight;
  int type = 1;
};

// A column of plants with the canopy layering state, and optionally snow.
struct Stand {
  Canopy can;
  CanopyStructure CS;
  CanopySaved S;
  Plants P;
  Snow snow;
  Site site;
  CONSTN CN;
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io{keyboard, screen};
  int NCMAX = 0;
  int INITAL = 0;

  explicit Stand(std::initializer_list<Species> plants) {
    site.HEIGHT = 20.0f;
    P.CANMA = -53.72f;
    P.CANMB = 1.32f;
    P.WCMAX = 0.9f;
    for (const Species& s : plants) {
      const int J = ++can.NPLANT;
      P.PLTHGT(J) = s.height;
      P.PLTLAI(J) = s.lai;
      P.PLTWGT(J) = s.weight;
      P.ITYPE(J) = s.type;
      P.PINTRCP(J) = 0.001f;
      P.RLEAF0(J) = s.type != 0 ? 2.0e-4f * static_cast<float>(J) : 0.0f;
    }
    can.WCANDT.fill(0.1f);
  }
  // Layers given in the site file: node depths and, for MZCINP > 0, leaf area per layer
  // (species 1) spread over its height; the plant height is that of the canopy.
  void givenLayers(int sign, std::initializer_list<float> zc, float bottom,
                   std::initializer_list<float> lai = {}) {
    int I = 0;
    for (float z : zc) can.ZC(++I) = z;
    can.NC = I;
    can.ZC(I + 1) = bottom;
    P.MZCINP = sign * I;
    int K = 0;
    for (float l : lai) {
      ++K;
      CS.CANLAI(1, K) = l;
      CS.DRYCAN(1, K) = 0.1f * l;
    }
  }
  void snowDepth(float depth) {
    if (depth <= 0.0f) {
      snow.NSP = 0;
      return;
    }
    snow.NSP = 1;
    snow.DZSP(1) = depth;
    snow.RHOSP(1) = 200.0f;
    snow.ZSP(1) = 0.0f;
    snow.ZSP(2) = depth;
  }
  void step(int NSPLST = 0) {
    CANOPY(can, CS, S, NCMAX, can.VAPC, can.WCAN, snow, NSPLST, INITAL, 5.0f, 0.6f, P, CN, io);
    INITAL = 1;
  }
  float tallestAboveSnow() const {
    float z = 0.0f;
    for (int J = 1; J <= can.NPLANT; ++J)
      if (P.PLTLAI(J) > 0.0f && CS.PLANTZ(J) > z) z = CS.PLANTZ(J);
    return z;
  }
};

// What every layering must satisfy: node depths from 0 at the top to the canopy bottom, each
// species' layers adding up to its leaf area above the snow, and its leaf conductance adding
// up to the plant's for automatic and fitted layers.
void expectSoundLayers(const Stand& s, const char* what) {
  const int NC = s.can.NC;
  ASSERT_GE(NC, 1) << what;
  ASSERT_LE(NC, MXCAN) << what;
  EXPECT_FLOAT_EQ(s.can.ZC(1), 0.0f) << what;
  for (int I = 1; I <= NC; ++I) EXPECT_LT(s.can.ZC(I), s.can.ZC(I + 1)) << what << " layer " << I;
  EXPECT_NEAR(s.can.ZC(NC + 1), s.tallestAboveSnow(), 1e-4f) << what;
  for (int J = 1; J <= s.can.NPLANT; ++J) {
    float lai = 0.0f, rleaf = 0.0f;
    for (int I = 1; I <= NC; ++I) {
      EXPECT_GE(s.CS.CANLAI(J, I), 0.0f) << what;
      lai += s.CS.CANLAI(J, I);
      rleaf += s.CS.RLEAF(J, I);
    }
    EXPECT_LE(s.CS.TOTLAI(J), s.P.PLTLAI(J) + 1e-5f) << what;
    if (s.P.MZCINP > 0) continue;
    EXPECT_NEAR(lai, s.CS.TOTLAI(J), 1e-4f) << what << " species " << J;
    if (s.P.ITYPE(J) != 0 && s.CS.TOTLAI(J) > 0.0f) {
      EXPECT_NEAR(rleaf, s.P.RLEAF0(J), 1e-4f * s.P.RLEAF0(J)) << what << " species " << J;
    }
  }
}

TEST(CanopyLayering, OneSpeciesMakesLayersOfEqualLeafArea) {
  Stand s{{1.0f, 2.2f, 0.8f}};
  s.step();
  ASSERT_EQ(s.can.NC, 4);
  EXPECT_EQ(s.NCMAX, 4);
  const float zc[] = {0.0f, 0.375f, 0.625f, 0.875f, 1.0f};
  for (int I = 1; I <= 5; ++I) EXPECT_NEAR(s.can.ZC(I), zc[I - 1], 1e-5f) << I;
  for (int I = 1; I <= 4; ++I) {
    EXPECT_NEAR(s.CS.CANLAI(1, I), 0.55f, 1e-5f) << I;
    EXPECT_NEAR(s.CS.DRYCAN(1, I), 0.2f, 1e-5f) << I;
  }
  expectSoundLayers(s, "one species");
}

TEST(CanopyLayering, LayerCountIsHalfTheLeafAreaWithinItsLimits) {
  const struct {
    float lai;
    int nc;
  } cases[] = {{0.2f, 1}, {0.74f, 1}, {0.75f, 2}, {2.2f, 4}, {4.9f, 10}, {7.0f, 10}};
  for (const auto& c : cases) {
    Stand s{{0.8f, c.lai, 0.5f}};
    s.step();
    EXPECT_EQ(s.can.NC, c.nc) << c.lai;
    expectSoundLayers(s, "count");
  }
}

TEST(CanopyLayering, SpeciesOfDifferentHeightsShareEqualLayers) {
  Stand s{{0.4f, 1.0f, 0.3f}, {1.0f, 2.0f, 0.9f}, {0.4f, 0.0f, 0.0f}, {0.7f, 0.5f, 0.1f, 0}};
  s.step();
  ASSERT_EQ(s.can.NC, 7);  // total leaf area 3.5
  for (int I = 1; I <= 7; ++I) {
    float layer = 0.0f;
    for (int J = 1; J <= 4; ++J) layer += s.CS.CANLAI(J, I);
    EXPECT_NEAR(layer, 0.5f, 1e-4f) << I;
  }
  // Species without leaves first, then by height; equal heights by index.
  const int order[] = {3, 1, 4, 2};
  for (int K = 1; K <= 4; ++K) EXPECT_EQ(s.CS.HTORDR(K), order[K - 1]) << K;
  for (int I = 1; I <= 7; ++I) EXPECT_FLOAT_EQ(s.CS.RLEAF(4, I), 0.0f);  // dead species
  expectSoundLayers(s, "four species");
}

TEST(CanopyLayering, EqualHeightsListTheLowerIndexFirst) {
  Stand s{{0.5f, 1.0f, 0.2f}, {0.5f, 1.0f, 0.2f}, {0.3f, 1.0f, 0.2f}};
  s.step();
  EXPECT_EQ(s.CS.HTORDR(1), 3);
  EXPECT_EQ(s.CS.HTORDR(2), 1);
  EXPECT_EQ(s.CS.HTORDR(3), 2);
}

TEST(CanopyLayering, SnowHalfAsDeepHalvesTheSpeciesAboveIt) {
  Stand s{{1.0f, 2.0f, 0.8f}};
  s.step();
  s.snowDepth(0.5f);
  s.step();
  EXPECT_NEAR(s.CS.PLANTZ(1), 0.5f, 1e-6f);
  EXPECT_NEAR(s.CS.TOTLAI(1), 1.0f, 1e-6f);
  EXPECT_NEAR(s.S.PLANTW(1), 0.4f, 1e-6f);
  EXPECT_EQ(s.can.NC, 2);
  EXPECT_EQ(s.NCMAX, 4);  // the unburied plant
  expectSoundLayers(s, "half buried");
}

// Snow deeper than the plants: no canopy. The layering leaves the leaf water where it is, to be
// counted there until the step's precipitation lets it fall into the snow: all of it, as no
// leaves stand above the snow.
TEST(CanopyLayering, SnowAbovePlantsLeavesNoCanopy) {
  Stand s{{0.3f, 1.0f, 0.2f}, {0.2f, 0.0f, 0.1f}};
  s.step();
  s.can.PCANDT(1) = 0.0004f;
  s.can.PCANDT(2) = 0.0001f;
  s.snowDepth(0.35f);
  s.step();
  EXPECT_EQ(s.can.NC, 0);
  EXPECT_FLOAT_EQ(s.CS.TOTLAI(1), 1.0f);
  EXPECT_FLOAT_EQ(s.can.PCANDT(1), 0.0004f);
  EXPECT_FLOAT_EQ(s.can.PCANDT(2), 0.0001f);
  EXPECT_FLOAT_EQ(shedLeafWater(s.can, s.P, s.CS), 0.0005f);
  EXPECT_EQ(s.can.PCANDT(1), 0.0f);
  EXPECT_EQ(s.can.PCANDT(2), 0.0f);
}

// A short species buried entirely while a tall one stands: the layering leaves its water on it
// and the snow as it is; the water falls (into the snow) with the step's precipitation, while
// the tall species keeps what its leaves can hold.
TEST(CanopyLayering, WaterOfABuriedSpeciesFallsAndTheStandingOneKeepsItsOwn) {
  Stand s{{0.2f, 1.0f, 0.2f}, {1.5f, 2.0f, 0.9f}};
  s.step();
  s.can.PCANDT(1) = 0.0003f;
  s.can.PCANDT(2) = 0.0005f;
  s.snowDepth(0.25f);
  const float ice = s.snow.RHOSP(1) * s.snow.DZSP(1);
  s.step(1);
  EXPECT_GT(s.can.NC, 0);
  EXPECT_FLOAT_EQ(s.CS.TOTLAI(1), 0.0f);
  EXPECT_FLOAT_EQ(s.can.PCANDT(1), 0.0003f);
  EXPECT_EQ(s.snow.RHOSP(1) * s.snow.DZSP(1), ice);
  EXPECT_FLOAT_EQ(shedLeafWater(s.can, s.P, s.CS), 0.0003f);
  EXPECT_EQ(s.can.PCANDT(1), 0.0f);
  EXPECT_FLOAT_EQ(s.can.PCANDT(2), 0.0005f);
  // Leaf area that shrinks under its water sheds what the rest cannot hold (0.001 m per unit).
  s.P.PLTLAI(2) = 0.3f;
  s.step(1);
  EXPECT_NEAR(shedLeafWater(s.can, s.P, s.CS), 0.0005f - 0.001f * s.CS.TOTLAI(2), 1e-7f);
  EXPECT_NEAR(s.can.PCANDT(2), 0.001f * s.CS.TOTLAI(2), 1e-7f);
  expectSoundLayers(s, "short species buried");
}

TEST(CanopyLayering, NewLayersTakeTheStateOfTheLayerAbove) {
  Stand s{{1.0f, 0.6f, 0.3f}};
  s.step();
  ASSERT_EQ(s.can.NC, 1);
  EXPECT_FLOAT_EQ(s.can.TCDT(1), 5.0f);  // the air of the hour
  s.can.TCDT(1) = 7.0f;
  s.can.VAPCDT(1) = 0.006f;
  s.can.TLCDT(1, 1) = 8.0f;
  s.can.WCANDT(1) = 0.3f;
  s.P.PLTLAI(1) = 2.0f;  // the plant grows
  s.step();
  ASSERT_EQ(s.can.NC, 4);
  for (int I = 2; I <= 4; ++I) {
    EXPECT_FLOAT_EQ(s.can.TCDT(I), 7.0f);
    EXPECT_FLOAT_EQ(s.can.TC(I), 7.0f);
    EXPECT_FLOAT_EQ(s.can.VAPC(I), 0.006f);
    EXPECT_FLOAT_EQ(s.can.TLC(1, I), 8.0f);
    EXPECT_FLOAT_EQ(s.can.WCAN(I), 0.3f);
  }
  // After snow the new layers' dead material is wet.
  s.snowDepth(0.6f);
  s.step();
  s.snowDepth(0.0f);
  s.step(1);
  EXPECT_EQ(s.can.NC, 4);
  EXPECT_FLOAT_EQ(s.can.WCANDT(4), s.P.WCMAX);
}

TEST(CanopyLayering, ACanopyReappearingStartsFromTheAir) {
  Stand s{{0.4f, 1.0f, 0.2f}};
  s.step();
  s.snowDepth(0.5f);
  s.step();
  ASSERT_EQ(s.can.NC, 0);
  s.snowDepth(0.0f);
  s.can.TCDT(1) = -20.0f;
  s.step(1);
  ASSERT_EQ(s.can.NC, 2);
  EXPECT_FLOAT_EQ(s.can.TCDT(1), 5.0f);
  EXPECT_FLOAT_EQ(s.can.TC(2), 5.0f);
  EXPECT_FLOAT_EQ(s.can.WCANDT(1), s.P.WCMAX);  // snow at the step before
  EXPECT_GT(s.can.VAPCDT(1), 0.0f);
}

// Layers given in the site file: whole layers above the snow, the lowest one cut at the snow.
TEST(CanopyLayering, GivenLayersAreBuriedFromBelow) {
  const struct {
    float snow;
    int nc;
    float zcLast, factor;
  } cases[] = {{0.0f, 4, 0.75f, 1.0f},  {0.1f, 4, 0.75f, 0.275f / 0.375f},
               {0.3f, 3, 0.5f, 1.0f},   {0.4f, 3, 0.475f, 0.9f},
               {0.8f, 1, 0.0f, 1.0f}};  // the cut top layer keeps its given leaf area
  for (const auto& c : cases) {
    Stand s{{1.0f, 2.0f, 0.2f}};
    s.givenLayers(1, {0.0f, 0.25f, 0.5f, 0.75f}, 1.0f, {0.25f, 0.5f, 0.5f, 0.75f});
    s.step();
    s.snowDepth(c.snow);
    s.step();
    ASSERT_EQ(s.can.NC, c.nc) << c.snow;
    EXPECT_EQ(s.NCMAX, 4);
    EXPECT_NEAR(s.can.ZC(c.nc), c.zcLast, 1e-5f) << c.snow;
    EXPECT_NEAR(s.can.ZC(c.nc + 1), 1.0f - c.snow, 1e-5f) << c.snow;
    const float given[] = {0.25f, 0.5f, 0.5f, 0.75f};
    EXPECT_NEAR(s.CS.CANLAI(1, c.nc), given[c.nc - 1] * c.factor, 1e-5f) << c.snow;
    float lai = 0.0f;
    for (int I = 1; I <= c.nc; ++I) lai += s.CS.CANLAI(1, I);
    EXPECT_NEAR(s.CS.TOTLAI(1), lai, 1e-5f);
    expectSoundLayers(s, "given layers");
  }
}

// Depths given in the site file, fitted to the plant of the growth data.
TEST(CanopyLayering, GivenDepthsFollowThePlantAndTheSnow) {
  const struct {
    float height, snow;
    int nc, ncmax;
    float zc[5];
    float lai[3];
  } cases[] = {
      {1.0f, 0.0f, 4, 4, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, {0.25f, 0.5f, 0.5f}},
      {0.6f, 0.0f, 2, 2, {0.0f, 0.35f, 0.6f, 0.0f}, {0.5833333f, 1.4166667f, 0.0f}},
      {1.0f, 0.3f, 3, 4, {0.0f, 0.25f, 0.5f, 0.7f}, {0.25f, 0.5f, 0.65f}},
      {1.0f, 0.4f, 3, 4, {0.0f, 0.25f, 0.4875f, 0.6f}, {0.25f, 0.5f, 0.45f}},
      {1.0f, 0.9f, 1, 4, {0.0f, 0.1f, 0.0f, 0.0f}, {0.2f, 0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    Stand s{{c.height, 2.0f, 0.4f}};
    s.givenLayers(-1, {0.0f, 0.25f, 0.5f, 0.75f}, 1.0f);
    s.snowDepth(c.snow);
    s.step();
    ASSERT_EQ(s.can.NC, c.nc) << c.height << " " << c.snow;
    EXPECT_EQ(s.NCMAX, c.ncmax);
    for (int I = 1; I <= c.nc + 1; ++I) EXPECT_NEAR(s.can.ZC(I), c.zc[I - 1], 1e-5f) << I;
    for (int I = 1; I <= c.nc && I <= 3; ++I)
      EXPECT_NEAR(s.CS.CANLAI(1, I), c.lai[I - 1], 1e-5f) << c.height << " " << c.snow << " " << I;
    expectSoundLayers(s, "given depths");
  }
}

// Every mode, two species, the snow rising through the canopy: the layering stays sound and
// the canopy only loses layers as the snow deepens.
TEST(CanopyLayering, EveryModeStaysSoundAsSnowBuriesTheCanopy) {
  for (int mode : {0, 2, 3}) {
    int last = MXCAN + 1;
    for (float depth = 0.0f; depth < 1.3f; depth += 0.05f) {
      Stand s{{1.2f, 2.5f, 0.6f}, {0.5f, 1.5f, 0.3f}};
      if (mode == 2) {
        s.givenLayers(1, {0.0f, 0.3f, 0.6f, 0.9f}, 1.2f, {0.5f, 0.8f, 0.8f, 0.4f});
        for (int I = 3; I <= 4; ++I) s.CS.CANLAI(2, I) = 0.75f;
      }
      if (mode == 3) s.givenLayers(-1, {0.0f, 0.2f, 0.45f, 0.7f, 0.95f}, 1.2f);
      s.step();
      s.snowDepth(depth);
      s.step();
      if (depth >= 1.2f) {
        EXPECT_EQ(s.can.NC, 0) << mode;
        continue;
      }
      EXPECT_LE(s.can.NC, last) << "mode " << mode << " depth " << depth;
      last = s.can.NC;
      expectSoundLayers(s, mode == 0 ? "mode 0" : mode == 2 ? "mode 2" : "mode 3");
      for (int J = 1; J <= 2; ++J) EXPECT_FALSE(std::isnan(s.CS.TOTLAI(J)));
    }
  }
}

// A plant stands above the snow only where it stands out of it by at least the roughness length
// of the snow surface; in every mode the canopy is then either absent or at least that tall,
// never a sliver, however small the margin between the snow surface and the plant top.
TEST(CanopyLayering, APlantThatHardlyStandsOutOfTheSnowCountsAsBuried) {
  const float ROUGH = 0.005f;
  const float H = 0.06f;
  const struct {
    float emerged;  // plant height minus snow depth (m)
    bool standing;
  } cases[] = {{1e-6f, false}, {1e-5f, false}, {1e-3f, false}, {0.0049f, false},
               {0.0051f, true}, {0.01f, true},  {0.03f, true}};
  for (int mode : {0, 2, 3}) {
    for (const auto& c : cases) {
      Stand s{{H, 1.5f, 0.05f}};
      if (mode == 2) s.givenLayers(1, {0.0f, 0.02f, 0.04f}, H, {0.375f, 0.5f, 0.625f});
      if (mode == 3) s.givenLayers(-1, {0.0f, 0.02f, 0.04f}, H);
      s.snow.ZMSP = ROUGH;
      s.step();
      s.snowDepth(H - c.emerged);
      s.step();
      SCOPED_TRACE("mode " + std::to_string(mode) + ", standing out by " + std::to_string(c.emerged));
      EXPECT_EQ(s.can.NC > 0, c.standing);
      if (!c.standing) continue;
      EXPECT_GE(s.can.ZC(s.can.NC + 1), ROUGH);
      EXPECT_NEAR(s.can.ZC(s.can.NC + 1), c.emerged, 1e-6f);
      expectSoundLayers(s, "standing out of the snow");
    }
  }
}

// The short species of a stand hardly standing out of the snow is buried while the tall one
// stands: its leaves leave the canopy, their water left for the step's precipitation to let
// fall. The whole canopy hardly standing out is buried with its water left on the leaves, and
// when the snow settles the canopy reappears with that water and starts from the air of the
// hour.
TEST(CanopyLayering, BurialByTheRoughnessKeepsTheInterceptedWater) {
  Stand s{{0.2f, 1.0f, 0.2f}, {0.5f, 2.0f, 0.6f}};
  s.snow.ZMSP = 0.005f;
  s.step();
  s.can.PCANDT(1) = 0.0003f;
  s.can.PCANDT(2) = 0.0005f;
  s.snowDepth(0.2f - 1e-5f);
  const float ice = s.snow.RHOSP(1) * s.snow.DZSP(1);
  s.step(1);
  ASSERT_GT(s.can.NC, 0);
  EXPECT_EQ(s.CS.PLANTZ(1), 0.0f);
  EXPECT_EQ(s.CS.TOTLAI(1), 0.0f);
  EXPECT_FLOAT_EQ(shedLeafWater(s.can, s.P, s.CS), 0.0003f);
  EXPECT_FLOAT_EQ(s.can.PCANDT(2), 0.0005f);
  EXPECT_EQ(s.snow.RHOSP(1) * s.snow.DZSP(1), ice);
  expectSoundLayers(s, "short species buried");

  s.snowDepth(0.5f - 1e-5f);
  s.step(1);
  EXPECT_EQ(s.can.NC, 0);
  EXPECT_FLOAT_EQ(s.can.PCANDT(2), 0.0005f);
  s.can.TCDT(1) = -20.0f;
  s.snowDepth(0.45f);
  s.step(1);
  ASSERT_GT(s.can.NC, 0);
  EXPECT_FLOAT_EQ(s.can.PCANDT(2), 0.0005f);
  EXPECT_FLOAT_EQ(s.can.TCDT(1), 5.0f);
  EXPECT_FLOAT_EQ(s.can.WCANDT(1), s.P.WCMAX);
  expectSoundLayers(s, "canopy reappearing");
}

// Checked by the time step before the layering.
TEST(CanopyLayering, APlantAtTheMeasurementHeightIsRefused) {
  for (float height : {2.0f, 2.5f}) {
    Stand s{{0.5f, 1.0f, 0.2f}, {height, 1.0f, 0.2f}};
    s.site.HEIGHT = 2.0f;
    EXPECT_THROW(refuseTallPlants(s.can, s.P, s.site, s.io), Abort);
    const std::string text = s.screen.str();
    EXPECT_NE(text.find("PLANT #2"), std::string::npos) << text;
    EXPECT_NE(text.find("2.000 M)"), std::string::npos) << text;
  }
  Stand fine{{1.99f, 1.0f, 0.2f}};
  fine.site.HEIGHT = 2.0f;
  EXPECT_NO_THROW(refuseTallPlants(fine.can, fine.P, fine.site, fine.io));
}

// Root fractions of a triangular density profile over nodes 0.1 m apart.
struct RootCase {
  float ROOTDP;
  int NS;
  bool inside;  // rooting depth within the profile
};

class RootDistribution : public ::testing::TestWithParam<RootCase> {};

TEST_P(RootDistribution, FractionsSumToOneAndConductancesToThePlant) {
  const RootCase& c = GetParam();
  Soil soil;
  soil.NS = c.NS;
  for (int K = 1; K <= c.NS; ++K) soil.ZS(K) = 0.1f * static_cast<float>(K - 1);
  Plants P;
  CanopyStructure CS;
  P.ITYPE(1) = 1;
  P.ROOTDP(1) = c.ROOTDP;
  P.RROOT0(1) = 3.0e-3f;
  CS.TOTLAI(1) = 2.0f;
  RTDIST(1, CS, P, soil);
  float fractions = 0.0f, rroot = 0.0f;
  for (int K = 1; K <= c.NS; ++K) {
    EXPECT_GE(CS.ROOTDN(1, K), 0.0f) << K;
    fractions += CS.ROOTDN(1, K);
    rroot += CS.RROOT(1, K);
  }
  EXPECT_NEAR(CS.TOTROT(1), fractions, 1e-6f);
  if (c.inside) {
    EXPECT_NEAR(fractions, 1.0f, 1e-5f);
  } else {
    EXPECT_LT(fractions, 1.0f);
  }
  EXPECT_NEAR(rroot, 3.0e-3f, 1e-8f);
}

INSTANTIATE_TEST_SUITE_P(Depths, RootDistribution,
                         ::testing::Values(RootCase{1.0f, 20, true}, RootCase{0.33f, 20, true},
                                           RootCase{0.04f, 20, true}, RootCase{0.0f, 20, true},
                                           RootCase{1.9f, 20, true}, RootCase{2.5f, 20, false},
                                           RootCase{0.6f, 2, false}));

TEST(RootDistribution, NodesTakeTheAreaOfTheTriangle) {
  Soil soil;
  soil.NS = 20;
  for (int K = 1; K <= 20; ++K) soil.ZS(K) = 0.1f * static_cast<float>(K - 1);
  Plants P;
  CanopyStructure CS;
  P.ITYPE(1) = 1;
  P.ITYPE(2) = 0;  // dead: keeps its distribution
  P.ROOTDP(1) = P.ROOTDP(2) = 1.0f;
  P.RROOT0(1) = 1.0f;
  CS.TOTLAI(1) = CS.TOTLAI(2) = 1.0f;
  CS.ROOTDN(2, 1) = 0.7f;
  CS.TOTROT(2) = 0.7f;
  RTDIST(2, CS, P, soil);
  EXPECT_NEAR(CS.ROOTDN(1, 1), 0.025f, 1e-6f);  // 0 .. 0.05 m, rising part
  EXPECT_NEAR(CS.ROOTDN(1, 2), 0.075f + (2.0f - 0.05f / 0.9f) * 0.05f, 1e-6f);  // spans the peak
  EXPECT_NEAR(CS.ROOTDN(1, 3), (2.0f - 0.15f - 0.25f) * 0.1f / 0.9f, 1e-6f);   // falling part
  EXPECT_FLOAT_EQ(CS.ROOTDN(1, 12), 0.0f);  // below the rooting depth
  EXPECT_FLOAT_EQ(CS.ROOTDN(2, 1), 0.7f);
  EXPECT_FLOAT_EQ(CS.TOTROT(2), 0.0f);
}

}  // namespace
}  // namespace talm
