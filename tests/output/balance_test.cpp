// Water and energy balance outputs: a constructed step whose storages and flows balance closes
// with a zero residual, whichever way the water leaves; the energy record's totals are the
// sums of its terms and a constant flux shows as itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/outputrun.h"

namespace talm::testing {
namespace {

// Columns of a water balance record after the time stamp: PRECIP .. PONDED, CUM. ET, ERROR.
std::vector<float> balanceColumns(const std::string& record) {
  std::vector<float> v = fields(record, 12, 8, 14);
  return v;
}

// Where the water lost by the soil goes in the constructed step.
struct Outlet {
  const char* name;
  float perc, lateral, sink, rootsAtBoundary;  // m of water over the step
};

class WaterBalance : public ::testing::TestWithParam<Outlet> {};

// Three soil nodes (node 3 the boundary), snow, residue, a dead-plant canopy layer and one
// living plant; every store changes and precipitation, runoff and evaporation flow.
TEST_P(WaterBalance, ClosesWhenEveryFlowIsCounted) {
  const Outlet o = GetParam();
  OutputRun run;
  Model& m = *run.m;
  m.run.LVLOUT(11) = 1;
  m.clock.DTIME = 3600.0f;
  Soil& s = m.soil;
  s.NS = 3;
  s.ZS(2) = 0.1f;
  s.ZS(3) = 0.3f;
  s.VLCDT(1) = 0.30f;
  s.VLCDT(2) = 0.25f;
  m.snow.NSP = 1;
  m.snow.RHOSP(1) = 200.0f;
  m.snow.DZSP(1) = 0.05f;  // 10 mm of water
  m.residue.NR = 1;
  m.residue.ZR(2) = 0.02f;
  m.residue.RHOR(1) = 50.0f;
  m.residue.GMCDT(1) = 1.0f;
  m.canopy.NC = 1;
  m.canopy.NPLANT = 2;
  m.plants.ITYPE(1) = 0;
  m.plants.ITYPE(2) = 1;
  m.canopy.ZC(2) = 0.5f;
  m.canopyStructure.DRYCAN(1, 1) = 0.2f;
  m.canopy.WCANDT(1) = 0.5f;
  m.canopy.PCANDT(2) = 1.0e-4f;
  run.start(100, 0, 2001);

  // The step: 6 mm of rain; 2 mm run off, 1 mm is intercepted by the living plant; the dead
  // material gains 0.02 mm, the snow 1 mm, the residue 0.5 mm; 1.5 mm evaporate; the soil
  // loses what leaves at the bottom, sideways, into the sink, and gains what the roots take
  // from the boundary node and release through evaporation.
  run.beginStep();
  m.driving.PRECIP(1) = 0.006f;
  m.sums.RUNOFF = 0.002f;
  m.canopy.PCANDT(2) = 2.0e-4f;
  m.canopy.WCANDT(1) = 0.6f;                  // 0.1 kg/kg x 0.2 kg/m2 = 0.02 mm
  m.snow.DZSP(1) = 0.055f;                    // + 1 mm
  m.residue.GMCDT(1) = 1.5f;                  // 0.5 kg/kg x 50 kg/m3 x 0.02 m = 0.5 mm
  m.sums.EVAP1 = -0.0015f;
  const float soilGain = 0.006f - 0.002f - 0.0001f - 0.00002f - 0.001f - 0.0005f - 0.0015f -
                         o.perc - o.lateral - o.sink + o.rootsAtBoundary;
  s.VLCDT(2) += soilGain / 0.15f;             // node 2 holds 0.15 m of the profile
  m.sums.TOTFLO(2) = o.perc;
  m.sums.TOTLAT(1) = o.lateral;
  m.driving.SOILXT(2, 1) = o.sink / 3600.0f;
  m.sums.ROOTXT(3) = o.rootsAtBoundary * 1000.0f;  // kg/m2
  run.endStep(100, 1, 2001);

  const std::vector<std::string> r = run.records(31);
  ASSERT_EQ(r.size(), 8u);
  const std::vector<float> c = balanceColumns(r[7]);
  EXPECT_FLOAT_EQ(c[0], 6.0f);    // PRECIP
  EXPECT_FLOAT_EQ(c[2], 0.2f);    // INTRCP: stored on the living plant at the end
  EXPECT_FLOAT_EQ(c[3], 1.5f);    // ET, positive for evaporation
  EXPECT_FLOAT_EQ(c[5], 0.02f);   // CANOPY
  EXPECT_FLOAT_EQ(c[6], 1.0f);    // SNOW
  EXPECT_FLOAT_EQ(c[7], 0.5f);    // RESIDUE
  EXPECT_NEAR(c[8], soilGain * 1000.0f, 0.006f);  // SOIL
  EXPECT_NEAR(c[9], o.perc * 1000.0f, 0.006f);   // DEEP PERC
  EXPECT_FLOAT_EQ(c[10], 2.0f);   // RUNOFF
  EXPECT_NEAR(c[13], 0.0f, 0.0051f) << o.name << ": " << r[7];  // ERROR
}

INSTANTIATE_TEST_SUITE_P(
    Outlets, WaterBalance,
    ::testing::Values(Outlet{"percolation", 5.0e-4f, 0.0f, 0.0f, 0.0f},
                      Outlet{"lateral", 0.0f, 4.0e-4f, 0.0f, 0.0f},
                      Outlet{"sink", 0.0f, 0.0f, 3.0e-4f, 0.0f},
                      Outlet{"rootsAtBoundary", 0.0f, 0.0f, 0.0f, 7.0e-4f},
                      Outlet{"all", 5.0e-4f, 4.0e-4f, 3.0e-4f, 7.0e-4f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(WaterBalance, SumsStepsUntilDueAndKeepsPondingAndCumulativeEvaporation) {
  OutputRun run;
  Model& m = *run.m;
  m.run.LVLOUT(11) = 2;
  m.soil.NS = 3;
  m.soil.ZS(2) = 0.1f;
  m.soil.ZS(3) = 0.3f;
  run.start(100, 0, 2001);
  for (int h = 1; h <= 4; ++h) {
    run.beginStep();
    m.sums.EVAP1 = -0.001f;       // 1 mm evaporated per step
    m.site.POND = 0.001f * static_cast<float>(h);  // ponding grows by 1 mm per step
    m.driving.PRECIP(h) = 0.002f;  // and is all that the rain leaves after evaporation
    run.endStep(100, h, 2001);
  }
  const std::vector<std::string> r = run.records(31);
  ASSERT_EQ(r.size(), 9u);  // records at hours 2 and 4 only
  for (std::size_t k = 7; k < 9; ++k) {
    const std::vector<float> c = balanceColumns(r[k]);
    EXPECT_FLOAT_EQ(c[0], 4.0f);                            // two steps of rain
    EXPECT_FLOAT_EQ(c[3], 2.0f);                            // two steps of evaporation
    EXPECT_FLOAT_EQ(c[11], k == 7 ? 2.0f : 4.0f);           // PONDED at the end of the interval
    EXPECT_FLOAT_EQ(c[12], k == 7 ? 2.0f : 4.0f);           // CUM. ET since the start
    EXPECT_NEAR(c[13], 0.0f, 0.0051f);
  }
}

// Energy: constant fluxes over steps of unequal number per interval show as themselves, and
// the solar and long-wave totals are the sums of the four materials.
TEST(EnergyBalance, MeansOfConstantFluxesAndTotalsOfTheirTerms) {
  OutputRun run;
  Model& m = *run.m;
  m.run.LVLOUT(10) = 3;
  m.clock.DTIME = 3600.0f;
  StepSums& t = m.sums;
  const float k = 3.6f;  // W/m2 over one hour in kJ/m2
  t.TSWDWN = 500.0f * k;
  t.TSWUP = 100.0f * k;
  t.TSWCAN = 150.0f * k;
  t.TSWSNO = 120.0f * k;
  t.TSWRES = 80.0f * k;
  t.TSWSOI = 50.0f * k;
  t.TLWDWN = 300.0f * k;
  t.TLWUP = 360.0f * k;
  t.TLWCAN = -30.0f * k;
  t.TLWSNO = -20.0f * k;
  t.TLWRES = -8.0f * k;
  t.TLWSOI = -2.0f * k;
  t.THFLUX = 40.0f * k;
  t.TGFLUX = 25.0f * k;
  t.EVAP1 = -1.0e-4f;  // 0.1 mm per hour
  m.step.NSPLST = 1;   // a snowpack at the top: latent heat of sublimation
  for (int h = 1; h <= 6; ++h) run.endStep(100, h, 2001);
  const std::vector<std::string> r = run.records(30);
  ASSERT_EQ(r.size(), 10u);  // header, records at hours 3 and 6
  const float expected[17] = {500.0f, 100.0f, 150.0f, 120.0f, 80.0f, 50.0f, 400.0f,
                              300.0f, 360.0f, -30.0f, -20.0f, -8.0f, -2.0f, -60.0f,
                              40.0f,  -78.75f, 25.0f};
  for (std::size_t rec = 8; rec < 10; ++rec) {
    const std::vector<float> c = fields(r[rec], 12, 9, 17);
    for (int j = 0; j < 17; ++j) EXPECT_NEAR(c[static_cast<std::size_t>(j)], expected[j], 0.051f) << j;
    EXPECT_NEAR(c[6], c[2] + c[3] + c[4] + c[5], 0.21f);
    EXPECT_NEAR(c[13], c[9] + c[10] + c[11] + c[12], 0.21f);
  }
}

TEST(EnergyBalance, LatentHeatFollowsTheSurfaceOfTheStep) {
  for (const int NSPLST : {0, 1}) {
    OutputRun run;
    Model& m = *run.m;
    m.run.LVLOUT(10) = 1;
    m.clock.DTIME = 7200.0f;       // a 2-hour step
    m.sums.EVAP1 = -2.0e-4f;        // 0.1 mm per hour
    m.step.NSPLST = NSPLST;
    m.snow.NSP = 1 - NSPLST;        // the snow after the step's precipitation does not count
    run.endStep(100, 2, 2001);
    const std::vector<std::string> r = run.records(30);
    ASSERT_EQ(r.size(), 9u);
    EXPECT_NEAR(fields(r[8], 12, 9, 17)[15], NSPLST == 1 ? -78.75f : -69.44f, 0.051f);
  }
}

}  // namespace
}  // namespace talm::testing
