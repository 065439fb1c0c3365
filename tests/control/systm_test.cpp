// Roughness of the system from bare soil, snow and full or sparse canopies, and the
// transpiration switches of day and night.
#include "control/systm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/model.h"

namespace talm {
namespace {

struct Plant {
  float PLANTZ;  // height above snow or ground (m)
  float TOTLAI;  // leaf area index (-)
};

struct RoughCase {
  const char* name;
  float snowDepth;            // 0 = no snow (m)
  float HEIGHT;               // measurement height (m)
  std::vector<Plant> plants;  // ordered from the shortest to the tallest (HTORDR = 1 .. NPLANT)
  float ZM, ZH, ZERO;         // expected (m)
  float ZMSUB, ZERSUB;        // expected under a canopy (m); ignored without one
};

constexpr float ZMSRF = 0.01f;
constexpr float ZMSP = 0.001f;

struct Inputs {
  Roughness RG;
  Canopy CAN;
  CanopyStructure CS;
  Array1<int, MXPLNT> HTORDR{};
  Array1<float, MXPLNT> PLANTZ{};
  Plants PL;
  Snow SNOW;
  Site SITE;
};

// The plants are numbered so that the tallest has the lowest index: HTORDR must be followed.
void setUp(Inputs& in, const RoughCase& c) {
  in.SITE.ZMSRF = ZMSRF;
  in.SITE.ZHSRF = 0.2f * ZMSRF;
  in.SITE.ZERSRF = 0.0f;
  in.SITE.HEIGHT = c.HEIGHT;
  in.SNOW.ZMSP = ZMSP;
  in.SNOW.ZHSP = 0.2f * ZMSP;
  if (c.snowDepth > 0.0f) {
    in.SNOW.NSP = 2;
    in.SNOW.ZSP(1) = 0.0f;
    in.SNOW.ZSP(2) = c.snowDepth / 2.0f;
    in.SNOW.ZSP(3) = c.snowDepth;
  }
  const int NPLANT = static_cast<int>(c.plants.size());
  in.CAN.NPLANT = NPLANT;
  in.CAN.NC = NPLANT > 0 ? 2 : 0;
  for (int K = 1; K <= NPLANT; ++K) {
    const int J = NPLANT + 1 - K;
    in.HTORDR(K) = J;
    in.PLANTZ(J) = c.plants[static_cast<std::size_t>(K - 1)].PLANTZ;
    in.CS.TOTLAI(J) = c.plants[static_cast<std::size_t>(K - 1)].TOTLAI;
  }
}

class SystmRoughness : public ::testing::TestWithParam<RoughCase> {};

TEST_P(SystmRoughness, GivesTheWorkedValues) {
  const RoughCase& c = GetParam();
  Inputs in;
  setUp(in, c);
  SYSTM(in.RG, in.CAN, in.CS, in.HTORDR, in.PLANTZ, in.PL, in.SNOW, in.SITE, 500.0f, 20.0f);
  EXPECT_NEAR(in.RG.ZM, c.ZM, 2e-5f);
  EXPECT_NEAR(in.RG.ZH, c.ZH, 1e-5f);
  EXPECT_NEAR(in.RG.ZERO, c.ZERO, 1e-4f);
  if (in.CAN.NC > 0) {
    EXPECT_FLOAT_EQ(in.RG.ZMSUB, c.ZMSUB);
    EXPECT_FLOAT_EQ(in.RG.ZERSUB, c.ZERSUB);
  }
}

// Sparse canopy of leaf area index 0.5: weight (1 - e^-0.5) / (1 - e^-2) = 0.45505 of a full
// canopy (0.77 and 0.13 of the height).
INSTANTIATE_TEST_SUITE_P(
    Cases, SystmRoughness,
    ::testing::Values(
        RoughCase{"bare_soil", 0.0f, 2.0f, {}, ZMSRF, 0.2f * ZMSRF, 0.0f, 0.0f, 0.0f},
        RoughCase{"snow_below_height", 0.5f, 2.0f, {}, ZMSP, 0.2f * ZMSP, 0.5f, 0.0f, 0.0f},
        RoughCase{"snow_up_to_height", 2.0f, 2.0f, {}, ZMSP, 0.2f * ZMSP, 1.0f, 0.0f, 0.0f},
        RoughCase{"full_canopy", 0.0f, 2.0f, {{1.0f, 4.0f}}, 0.13f, 0.026f, 0.77f, ZMSRF, 0.0f},
        RoughCase{"sparse_canopy", 0.0f, 2.0f, {{1.0f, 0.5f}}, 0.0646065f, 0.0129213f, 0.350392f,
                  ZMSRF, 0.0f},
        RoughCase{"sparse_canopy_over_snow", 0.3f, 2.0f, {{1.0f, 0.5f}}, 0.0597020f, 0.0119404f,
                  0.350392f, ZMSP, 0.0f},
        // The shorter plant adds its leaf area to the taller one's: 1.5 gives weight 0.89847
        // of a full canopy 0.8 m tall, which displaces more than the sparse 1 m plant alone.
        RoughCase{"two_sparse_plants", 0.0f, 2.0f, {{0.8f, 1.0f}, {1.0f, 0.5f}}, 0.0944556f,
                  0.0188911f, 0.553454f, ZMSRF, 0.0f},
        // A full tall canopy hides the plant below it.
        RoughCase{"full_tall_plant_hides_shorter", 0.0f, 2.0f, {{0.9f, 1.0f}, {1.0f, 2.5f}},
                  0.13f, 0.026f, 0.77f, ZMSRF, 0.0f},
        // A plant no taller than the displacement reached ends the walk: the dense short plant
        // beneath the sparse tall one changes nothing.
        RoughCase{"walk_stops_at_displacement", 0.0f, 2.0f, {{0.3f, 3.0f}, {1.0f, 0.5f}},
                  0.0646065f, 0.0129213f, 0.350392f, ZMSRF, 0.0f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SystmSwitches, TranspirationByDayAboveTheCriticalTemperatureOnly) {
  struct Case {
    float SOLR, TA;
    int IEVAP[3];  // species with TCCRIT 0, 5, 10 C
  };
  const Case cases[] = {
      {5.0f, 20.0f, {0, 0, 0}},    // night
      {9.99f, 20.0f, {0, 0, 0}},   // just below the daylight threshold
      {10.0f, 20.0f, {1, 1, 1}},   // daylight
      {500.0f, 5.0f, {1, 0, 0}},   // at or below TCCRIT: no transpiration
      {500.0f, -1.0f, {0, 0, 0}},  // cold
  };
  for (const Case& c : cases) {
    Inputs in;
    setUp(in, RoughCase{"", 0.0f, 2.0f, {{0.5f, 1.0f}, {0.7f, 1.0f}, {1.0f, 1.0f}}, 0, 0, 0, 0, 0});
    in.PL.TCCRIT(1) = 0.0f;
    in.PL.TCCRIT(2) = 5.0f;
    in.PL.TCCRIT(3) = 10.0f;
    in.RG.IEVAP.fill(7);  // from the previous step: replaced
    SYSTM(in.RG, in.CAN, in.CS, in.HTORDR, in.PLANTZ, in.PL, in.SNOW, in.SITE, c.SOLR, c.TA);
    for (int J = 1; J <= 3; ++J)
      EXPECT_EQ(in.RG.IEVAP(J), c.IEVAP[J - 1]) << "SOLR " << c.SOLR << " TA " << c.TA << " J " << J;
  }
}

TEST(SystmSwitches, WithoutCanopyTheSwitchesAndSubSurfaceKeepTheirValues) {
  Inputs in;
  setUp(in, RoughCase{"", 0.5f, 2.0f, {}, 0, 0, 0, 0, 0});
  in.CAN.NPLANT = 2;  // species exist, but all lie under the snow: no canopy layers
  in.RG.IEVAP(1) = 1;
  in.RG.IEVAP(2) = 0;
  in.RG.ZMSUB = 0.05f;
  in.RG.ZHSUB = 0.01f;
  in.RG.ZERSUB = 0.02f;
  SYSTM(in.RG, in.CAN, in.CS, in.HTORDR, in.PLANTZ, in.PL, in.SNOW, in.SITE, 0.0f, -30.0f);
  EXPECT_EQ(in.RG.IEVAP(1), 1);
  EXPECT_EQ(in.RG.IEVAP(2), 0);
  EXPECT_EQ(in.RG.ZMSUB, 0.05f);
  EXPECT_EQ(in.RG.ZHSUB, 0.01f);
  EXPECT_EQ(in.RG.ZERSUB, 0.02f);
  EXPECT_EQ(in.RG.ZM, ZMSP);
}

}  // namespace
}  // namespace talm
