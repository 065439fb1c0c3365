// Frost depth and snow temperature outputs: a frozen period framed by its zero record and its
// empty record, the depths inside a node in proportion to its ice, and the snow temperatures
// at 10-cm levels from the base of the pack to its surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/outputrun.h"

namespace talm::testing {
namespace {

// Three soil nodes at 0, 0.1 and 0.3 m; frost output at a 2-hour interval.
void frostColumn(Model& m) {
  m.run.LVLOUT(15) = 2;
  m.soil.NS = 3;
  m.soil.ZS(2) = 0.1f;
  m.soil.ZS(3) = 0.3f;
  for (int I = 1; I <= 3; ++I) m.soil.VLCDT(I) = 0.3f;
}

void freezeTop(Model& m, bool frozen) {
  m.soil.ICESDT(1) = frozen ? 1 : 0;
  m.soil.VICDT(1) = frozen ? 0.1f : 0.0f;
  m.soil.VLCDT(1) = frozen ? 0.1f : 0.3f;  // half of the node's water frozen
}

TEST(Frost, AFrozenPeriodIsFramedByAZeroRecordAndAnEmptyRecord) {
  OutputRun run;
  Model& m = *run.m;
  frostColumn(m);
  run.start(100, 0, 2001);
  const bool frozenAt[] = {false, false, true, true, false, false, false, false};
  for (int h = 1; h <= 8; ++h) {
    freezeTop(m, frozenAt[h - 1]);
    FROST(m, run.frost, run.io, 100, h, 2001, 1);
  }
  const std::vector<std::string> r = run.records(35);
  const std::vector<std::string> expected = {
      // Zero record at the last quiet due time (hour 2), frost found at hour 4 (the node
      // half frozen: frost 0.05 m x 1/2 = 2.5 cm), closing record at hour 6, empty record;
      // hour 8 is quiet again.
      " 100  2 2001     0.0     0.0     0.0     0.0       0.000 0.000 0.000",
      " 100  4 2001     0.0     2.5     0.0     0.0       0.100 0.000 0.000",
      " 100  6 2001     0.0     0.0     0.0     0.0       0.000 0.000 0.000",
      " ",
  };
  ASSERT_EQ(r.size(), 6u + expected.size());
  expectSameRecords(expected, std::vector<std::string>(r.begin() + 6, r.end()), "frost");
}

TEST(Frost, AThawedLayerAboveTheFrostAndSnowKeepingThePeriodOpen) {
  OutputRun run;
  Model& m = *run.m;
  frostColumn(m);
  run.start(100, 0, 2001);  // quiet start: the time stamp is remembered
  // Hour 2: node 2 frozen under a thawed node 1: frost and thaw depth inside node 2's layer
  // (0.05 .. 0.2 m), a fifth of its water liquid.
  m.soil.ICESDT(2) = 1;
  m.soil.VICDT(2) = 0.16f;
  m.soil.VLCDT(2) = 0.04f;
  FROST(m, run.frost, run.io, 100, 2, 2001, 1);
  // Hour 4: the frost has gone but 10 cm of snow (20 mm of water) lies: the layer shows closed.
  m.soil.ICESDT(2) = 0;
  m.soil.VICDT(2) = 0.0f;
  m.snow.NSP = 1;
  m.snow.ZSP(2) = 0.1f;
  m.snow.DZSP(1) = 0.1f;
  m.snow.RHOSP(1) = 180.0f;
  m.snow.STORE = 0.002f;
  FROST(m, run.frost, run.io, 100, 4, 2001, 1);
  const std::vector<std::string> r = run.records(35);
  // FDEPTH = 0.05 + 0.3 x 0.8 / 2 = 0.17 m; TDEPTH = THAWTOP + (FDEPTH - THAWTOP) x 0.2 with
  // THAWTOP = 0.05: 0.074 m; closed: (2 x 17 + 7.4) / 3 = 13.8 cm.
  const std::vector<std::string> expected = {
      " 100  0 2001     0.0     0.0     0.0     0.0       0.000 0.000 0.000",
      " 100  2 2001     7.4    17.0     0.0     0.0       0.000 0.160 0.000",
      " 100  4 2001    13.8    13.8    10.0    20.0       0.000 0.000 0.000",
  };
  ASSERT_EQ(r.size(), 6u + expected.size());
  expectSameRecords(expected, std::vector<std::string>(r.begin() + 6, r.end()), "frost");
}

struct PackCase {
  const char* name;
  int NSP;
  float depth[4];  // ZSP(1 .. NSP+1), the last the depth of the pack (m)
  float temp[4];   // TSPDT(1 .. NSP+1), the last the top of the ground (C)
  std::string record;
};

class SnowTemperatures : public ::testing::TestWithParam<PackCase> {};

TEST_P(SnowTemperatures, LevelsEveryTenCentimetresFromTheBase) {
  const PackCase& c = GetParam();
  OutputRun run;
  Model& m = *run.m;
  m.run.LVLOUT(9) = 1;
  m.snow.NSP = c.NSP;
  for (int I = 1; I <= c.NSP + 1; ++I) {
    m.snow.ZSP(I) = c.depth[I - 1];
    m.snow.TSPDT(I) = c.temp[I - 1];
  }
  SNOWTEMP(m, run.io, 100, 0, 2001, 0);  // a run starting with snow at a due hour
  const std::vector<std::string> r = run.records(29);
  ASSERT_EQ(r.size(), 3u);
  expectSameRecords({c.record}, {r[2]}, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Packs, SnowTemperatures,
    ::testing::Values(
        // 25 cm: base (above 0 C, shown as 0), 10 and 20 cm between the nodes, surface.
        PackCase{"deep", 2, {0.0f, 0.05f, 0.25f}, {-10.0f, -6.0f, 1.0f},
                 " 100  0 2001  4  25.0     0.0  -2.5  -6.0 -10.0"},
        // Thinner than 10 cm: base and surface only.
        PackCase{"thin", 1, {0.0f, 0.08f}, {-2.0f, -0.5f},
                 " 100  0 2001  2   8.0    -0.5  -2.0"},
        // A level at the snow depth itself equals the surface temperature, which follows.
        PackCase{"level", 1, {0.0f, 0.2f}, {-6.0f, -2.0f},
                 " 100  0 2001  4  20.0    -2.0  -4.0  -6.0  -6.0"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SnowTemperatures, WithoutSnowOnlyTheHeader) {
  OutputRun run;
  run.m->run.LVLOUT(9) = 1;
  SNOWTEMP(*run.m, run.io, 100, 0, 2001, 0);
  SNOWTEMP(*run.m, run.io, 100, 1, 2001, 1);
  EXPECT_EQ(run.records(29).size(), 2u);
}

TEST(Switches, NegativeIntervalsSwitchTheSummariesOff) {
  OutputRun run;
  Model& m = *run.m;
  m.soil.NS = 3;
  m.snow.NSP = 1;
  m.snow.ZSP(2) = 0.2f;
  for (const int k : {9, 10, 11, 15}) m.run.LVLOUT(k) = -1;
  run.start(100, 0, 2001);
  run.endStep(100, 1, 2001);
  for (const int unit : {29, 30, 31, 35}) EXPECT_TRUE(run.records(unit).empty()) << unit;
}

}  // namespace
}  // namespace talm::testing
