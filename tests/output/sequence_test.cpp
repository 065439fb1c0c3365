// A bare soil column of three nodes through the start of a run and two hourly steps, every
// output switched on at a 2-hour interval; each file is compared with its expected records.
#include <gtest/gtest.h>

#include <string>

#include "output/outputrun.h"

namespace talm::testing {
namespace {

struct NodeState {
  float TSDT, VLCDT, MATDT;
};

// The end-of-step soil state and the step's totals of one step (fluxes in W/m2 over 3600 s).
struct StepState {
  NodeState node[3];
  float TOTFLO1, TOTFLO2, EVAP1;
  float SWDOWN, SWUP, SWSOIL, LWDOWN, LWUP, LWSOIL, HFLUX, GFLUX;
};

void setSoil(Model& m, const NodeState (&n)[3]) {
  for (int I = 1; I <= 3; ++I) {
    m.soil.TSDT(I) = n[I - 1].TSDT;
    m.soil.VLCDT(I) = n[I - 1].VLCDT;
    m.soil.MATDT(I) = n[I - 1].MATDT;
  }
}

void setStep(OutputRun& run, const StepState& s) {
  Model& m = *run.m;
  run.beginStep();
  setSoil(m, s.node);
  StepSums& t = m.sums;
  t.TOTFLO(1) = s.TOTFLO1;
  t.TOTFLO(2) = s.TOTFLO2;
  t.EVAP1 = s.EVAP1;
  t.TSWDWN = s.SWDOWN * 3.6f;
  t.TSWUP = s.SWUP * 3.6f;
  t.TSWSOI = s.SWSOIL * 3.6f;
  t.TLWDWN = s.LWDOWN * 3.6f;
  t.TLWUP = s.LWUP * 3.6f;
  t.TLWSOI = s.LWSOIL * 3.6f;
  t.THFLUX = s.HFLUX * 3.6f;
  t.TGFLUX = s.GFLUX * 3.6f;
  m.radiation.SWDOWN(1) = s.SWDOWN;
  m.radiation.SWUP(1) = s.SWUP;
  m.radiation.LWDOWN(1) = s.LWDOWN;
  m.radiation.LWUP(1) = s.LWUP;
  run.in.HFLUX1 = s.HFLUX;
  m.step.TSURFACE = s.node[0].TSDT;
}

TEST(OutputSequence, EveryFileMatchesItsExpectedRecords) {
  OutputRun run;
  Model& m = *run.m;
  m.soil.NS = 3;
  m.soil.ZS(1) = 0.0f;
  m.soil.ZS(2) = 0.1f;
  m.soil.ZS(3) = 0.3f;
  m.clock.DTIME = 3600.0f;
  for (int k = 1; k <= 19; ++k) m.run.LVLOUT(k) = 2;
  m.run.LVLOUT(2) = 1;
  m.run.LVLOUT(8) = -2;
  m.step.WINDSUB = 3.0f;
  m.step.TEMPSUB = 10.0f;
  run.in.ZM = 0.01f;
  // Initial state, also the measured profile of the starting hour.
  setSoil(m, {{5.0f, 0.300f, -1.5f}, {4.0f, 0.250f, -3.0f}, {3.0f, 0.200f, -10.0f}});
  m.soil.MEASDY = 100;
  m.soil.MEASHR = 0;
  m.soil.VLCMES = m.soil.VLCDT;
  m.soil.TSMEAS = m.soil.TSDT;
  run.start(100, 0, 2001);

  // Two steps whose soil water changes are what evaporation and drainage take.
  setStep(run, {{{6.0f, 0.290f, -2.0f}, {4.5f, 0.250f, -3.0f}, {3.0f, 0.200f, -10.0f}},
                3.0e-4f, 3.0e-4f, -2.0e-4f,
                100.0f, 20.0f, 80.0f, 300.0f, 350.0f, -50.0f, -20.0f, 10.0f});
  run.endStep(100, 1, 2001);
  setStep(run, {{{7.0f, 0.270f, -2.6f}, {5.5f, 0.230f, -3.4f}, {3.0f, 0.200f, -10.0f}},
                5.0e-4f, 3.5e-3f, -5.0e-4f,
                300.0f, 60.0f, 240.0f, 320.0f, 360.0f, -40.0f, -30.0f, 50.0f});
  run.endStep(100, 2, 2001);

  for (int unit = 21; unit <= 39; ++unit) {
    const std::string name = OutputRun::fileName(unit);
    expectSameRecords(expectedRecords(name), run.records(unit), name);
  }
}

}  // namespace
}  // namespace talm::testing
