// Lower boundary conditions, the initial water state and the sink check of the step set-up.
#include "control/soilboundary.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "properties/matvl.h"
#include "properties/soils.h"
#include "support/tempdir.h"
#include "textio/runstop.h"

namespace talm {
namespace {

// Each test starts from a fresh four-node column with nodes 0.1 m apart, all at 10 C with a water
// content of 0.3 and no frozen node. Messages can be checked in two places: the captured screen
// stream and main.out, opened on unit 21.
class SoilBoundary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(io.openReplace(21, dir.file("main.out")));
    Soil& s = m->soil;
    m->slparm = testsoils::campbell(4);
    for (int I = 1; I <= 4; ++I) {
      m->slparm.SAND(I) = 0.4f;
      m->slparm.SILT(I) = 0.4f;
      m->slparm.CLAY(I) = 0.2f;
      s.ZS(I) = 0.1f * static_cast<float>(I - 1);
      s.TSDT(I) = 10.0f;
      s.VLCDT(I) = 0.3f;
      // The potential is derived from the content just set, so slparm must be filled first and the
      // two agree before a test changes either.
      MATVL1(I, s.MATDT(I), s.VLCDT(I), m->slparm);
    }
    s.NS = 4;
    m->step.W.DT = 3600.0f;
  }
  talm::testing::TempDir dir;
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io{keyboard, screen};
  std::unique_ptr<Model> m = std::make_unique<Model>();
};

TEST_F(SoilBoundary, TemperatureGivenOrWithoutHeatFlux) {
  m->soil.TSDT(3) = 7.0f;
  m->soil.ITMPBC = 0;
  lowerBoundaryTemperature(*m, io, 4.5f);
  EXPECT_EQ(m->soil.TSDT(4), 4.5f);
  // With 2 the boundary copies node 3, so the 4.5 passed in again must be ignored and 7.0 appears.
  m->soil.ITMPBC = 2;
  lowerBoundaryTemperature(*m, io, 4.5f);
  EXPECT_EQ(m->soil.TSDT(4), 7.0f);
}

TEST_F(SoilBoundary, EstimatedTemperatureRelaxesTowardsTheAnnualMean) {
  m->soil.ITMPBC = 1;
  m->soil.TSAVG = 5.0f;
  lowerBoundaryTemperature(*m, io, 0.0f);
  const float first = m->soil.TSDT(4);
  EXPECT_LT(first, 10.0f);
  EXPECT_GT(first, 5.0f);
  // A neighbour warmer than the boundary pulls it up.
  m->soil.TSDT(4) = 5.0f;
  // With the boundary already at the mean, the mean exerts no pull, so the rise can only come from
  // node 3 at 8 C.
  m->soil.TSAVG = 5.0f;
  m->soil.TSDT(3) = 8.0f;
  lowerBoundaryTemperature(*m, io, 0.0f);
  EXPECT_GT(m->soil.TSDT(4), 5.0f);
  EXPECT_LT(m->soil.TSDT(4), 8.0f);
}

TEST_F(SoilBoundary, GivenWaterContentAndPotential) {
  m->soil.IVLCBC = 0;
  lowerBoundaryWater(*m, io, 0.25f);
  float expected = 0.0f;
  MATVL1(4, expected, 0.25f, m->slparm);
  EXPECT_EQ(m->soil.VLCDT(4), 0.25f);
  EXPECT_EQ(m->soil.MATDT(4), expected);
  // INPH2O changes the meaning of the last argument from a water content to a potential. The other
  // quantity is then derived from it, so expected now holds a content.
  m->run.INPH2O = 1;
  lowerBoundaryWater(*m, io, -2.0f);
  MATVL2(4, -2.0f, expected, m->slparm);
  EXPECT_EQ(m->soil.MATDT(4), -2.0f);
  EXPECT_EQ(m->soil.VLCDT(4), expected);
  EXPECT_EQ(m->soil.VICDT(4), 0.0f);
}

TEST_F(SoilBoundary, GivenWaterAtResidualStopsTheRun) {
  m->slparm = testsoils::brooksCorey(4);
  m->soil.IVLCBC = 0;
  EXPECT_THROW(lowerBoundaryWater(*m, io, 0.05f), Abort);
  EXPECT_NE(screen.str().find("*** Input soil water content at lower boundary   ***\n"
                              " *** less than or equal to residual water content.***"),
            std::string::npos)
      << screen.str();
}

TEST_F(SoilBoundary, UnitGradientTakesThePotentialOfTheNodeAbove) {
  m->soil.IVLCBC = 1;
  m->soil.MATDT(3) = -3.0f;
  lowerBoundaryWater(*m, io, 0.0f);
  float expected = 0.0f;
  MATVL2(4, -3.0f, expected, m->slparm);
  EXPECT_EQ(m->soil.MATDT(4), -3.0f);
  EXPECT_EQ(m->soil.VLCDT(4), expected);
  // A frozen node above an unfrozen boundary does not hand down its potential.
  m->soil.VICDT(3) = 0.1f;
  // Had the frozen node been copied, the boundary would show -50; the -3 left by the first call
  // must remain.
  m->soil.MATDT(3) = -50.0f;
  lowerBoundaryWater(*m, io, 0.0f);
  EXPECT_EQ(m->soil.MATDT(4), -3.0f);
}

TEST_F(SoilBoundary, FrozenBoundaryKeepsItsTotalWater) {
  m->soil.IVLCBC = 1;
  m->soil.TSDT(4) = -2.0f;
  const float total = m->soil.VLCDT(4);
  // Nodes 3 and 4 start equally wet, so the potential from above asks for no change in total
  // water. Freezing only splits the 0.3 into liquid and ice, the ice counted at 0.92 of its
  // volume.
  lowerBoundaryWater(*m, io, 0.0f);
  EXPECT_EQ(m->soil.ICESDT(4), 1);
  EXPECT_NEAR(m->soil.VLCDT(4) + m->soil.VICDT(4) * 0.92f, total, 1e-5f);
}

TEST_F(SoilBoundary, InitialWaterFromContentAndIceBelowZero) {
  m->soil.TSDT(2) = -1.0f;
  initialSoilWater(*m, io);
  float expected = 0.0f;
  MATVL1(1, expected, 0.3f, m->slparm);
  EXPECT_EQ(m->soil.MATDT(1), expected);
  EXPECT_EQ(m->soil.ICESDT(2), 1);
  EXPECT_GT(m->soil.VICDT(2), 0.0f);
  EXPECT_EQ(m->soil.ICESDT(1), 0);
}

TEST_F(SoilBoundary, InitialWaterAtResidualStopsTheRun) {
  m->slparm = testsoils::brooksCorey(4);
  // One node at the residual content is enough to stop the run; the others stay at 0.3.
  m->soil.VLCDT(3) = 0.04f;
  EXPECT_THROW(initialSoilWater(*m, io), Abort);
  // The file is closed first so that the buffered message is there to read.
  io.closeAll();
  EXPECT_NE(dir.read("main.out").find("  *** Input initial soil water content is less ***\r\n"
                                      "  *** than or equal to residual water content. ***\r\n"),
            std::string::npos);
}

TEST_F(SoilBoundary, SinkLargerThanTheNodesWaterIsSwitchedOff) {
  Array2<float, MXSOIL, MXHOUR> SOILXT;
  m->run.MWATRXT = 1;
  // Node 2 holds 0.1 m x 0.3 = 0.03 m of water around it; an hour at 1e-5 m/s takes 0.036 m.
  SOILXT(1, 5) = 1.0e-6f;
  SOILXT(2, 5) = 1.0e-5f;
  sinkAvailability(*m, SOILXT, 5);
  EXPECT_EQ(SOILXT(1, 5), 1.0e-6f);
  EXPECT_EQ(SOILXT(2, 5), 0.0f);
  m->run.MWATRXT = 2;
  // Node 1's rate takes only 0.0036 m in the hour and passed under mode 1, yet mode 2 clears it.
  sinkAvailability(*m, SOILXT, 5);
  EXPECT_EQ(SOILXT(1, 5), 0.0f);
}

}  // namespace
}  // namespace talm
