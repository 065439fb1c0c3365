// Step totals weight every accepted sub-step's fluxes by its own length.
#include "control/sumdt.h"

#include <gtest/gtest.h>

#include <memory>

namespace talm {
namespace {

std::unique_ptr<Model> withFluxes(int NSP, int NPLANT) {
  auto m = std::make_unique<Model>();
  m->soil.NS = 4;
  m->snow.NSP = NSP;
  m->canopy.NPLANT = NPLANT;
  m->radiation.SWDOWN(1) = 500.0f;
  m->radiation.LWUP(1) = 350.0f;
  m->radiation.SWSOIL = 400.0f;
  m->fluxes.HFLUX = -100.0f;
  m->fluxes.GFLUX = 50.0f;
  m->fluxes.VFLUX = -1.0e-4f;
  m->fluxes.SEEP = 1.0e-6f;
  for (int i = 1; i <= 4; ++i) {
    m->fluxes.QSL(i) = 1.0e-7f;
    m->fluxes.QSV(i) = 1.0e-6f;
    m->fluxes.XTRACT(i) = 2.0e-5f;
  }
  m->fluxes.QVSP(1) = 3.0e-6f;
  m->sums.TQVSP(1) = 42.0f;  // left over from an earlier step
  return m;
}

void subStep(Model& m, int NTIMES, float DT) {
  m.step.NTIMES = NTIMES;
  m.step.W.DT = DT;
  SUMDT(m);
}

TEST(Sumdt, OneSubStepGivesTheFluxesTimesTheStep) {
  auto m = withFluxes(0, 0);
  m->sums.EVAP1 = 7.0f;  // cleared at sub-step 1
  subStep(*m, 1, 3600.0f);
  const StepSums& t = m->sums;
  EXPECT_FLOAT_EQ(t.TSWDWN, 1800.0f);
  EXPECT_FLOAT_EQ(t.TLWUP, 1260.0f);
  EXPECT_FLOAT_EQ(t.TSWSOI, 1440.0f);
  EXPECT_FLOAT_EQ(t.THFLUX, -360.0f);
  EXPECT_FLOAT_EQ(t.TGFLUX, 180.0f);
  EXPECT_FLOAT_EQ(t.EVAP1, -3.6e-4f);
  EXPECT_FLOAT_EQ(t.TSEEP, 3.6e-3f);
  EXPECT_FLOAT_EQ(t.TOTFLO(1), (1.0e-6f / 1000.0f + 1.0e-7f) * 3600.0f);
  EXPECT_EQ(t.TOTFLO(4), 0.0f);  // no interface below the last node
  EXPECT_EQ(t.ROOTXT(1), 0.0f);  // no plants
  EXPECT_EQ(t.TOPSNO, 0.0f);     // no snow
  EXPECT_EQ(t.TQVSP(1), 42.0f);  // untouched without snow
}

TEST(Sumdt, SubStepsOfUnequalLengthAreWeightedByTheirLength) {
  auto m = withFluxes(1, 1);
  subStep(*m, 1, 1800.0f);
  m->fluxes.GFLUX = 10.0f;
  subStep(*m, 3, 900.0f);
  m->fluxes.GFLUX = -20.0f;
  subStep(*m, 4, 900.0f);
  EXPECT_FLOAT_EQ(m->sums.TGFLUX, (50.0f * 1800.0f + 10.0f * 900.0f - 20.0f * 900.0f) / 1000.0f);
  EXPECT_FLOAT_EQ(m->sums.ROOTXT(2), 2.0e-5f * 3600.0f);
  EXPECT_FLOAT_EQ(m->sums.TOPSNO, -1.0e-4f * 3600.0f);  // no canopy: the flux from the air
  EXPECT_FLOAT_EQ(m->sums.TQVSP(1), 3.0e-6f * 3600.0f);
}

// The exchange with the air above was evaluated before the last correction of the top canopy
// layer; its rows were credited with the response of the fluxes to it, and so are the sums.
TEST(Sumdt, CanopyExchangeIsTakenAtTheAcceptedState) {
  auto m = withFluxes(0, 1);
  m->canopy.NC = 1;
  m->ebcanSaved.CONHTOP = 20.0f;     // W/m2/K
  m->ebcanSaved.TCHG = 0.05f;        // the air's temperature fell by 0.05 C
  m->wbcanSaved.CONVTOP = 0.02f;     // m/s
  m->wbcanSaved.VAPCHG(1) = 1.0e-4f;  // its vapour density fell by 1E-4 kg/m3
  subStep(*m, 1, 3600.0f);
  EXPECT_FLOAT_EQ(m->sums.THFLUX, (-100.0f + 20.0f * 0.05f) * 3.6f);
  EXPECT_FLOAT_EQ(m->sums.EVAP1, (-1.0e-4f + 0.02f * 1.0e-4f) / 1000.0f * 3600.0f);
  // The correction is counted once.
  EXPECT_EQ(m->ebcanSaved.TCHG, 0.0f);
  EXPECT_EQ(m->wbcanSaved.VAPCHG(1), 0.0f);
}

}  // namespace
}  // namespace talm
