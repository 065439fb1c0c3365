// Vapour enhancement, soil vapour fluxes and Darcy fluxes between soil nodes.
#include <gtest/gtest.h>

#include <cmath>

#include "columns.h"
#include "soil/enhanc.h"
#include "soil/qlsoil.h"
#include "soil/qvsoil.h"

namespace talm {
namespace {

using testcolumns::Column;

struct EnhancCase {
  float vlc, clay, thetas, expected;  // expected < 0: same as with clay 0.02
};

TEST(Enhanc, WorkedValues) {
  const EnhancCase cases[] = {
      {0.0f, 0.25f, 0.5f, 1.0f},      // dry soil: EN1 - (EN1 - EN4)
      {0.1f, 0.25f, 0.5f, 2.7676f},   // worked example
      {0.1f, 0.01f, 0.5f, -1.0f},     // clay below 0.02 counts as 0.02
      {0.5f, 0.25f, 0.5f, 12.5f},     // saturated: EN1 + EN2, the transition term vanishes
  };
  for (const auto& c : cases) {
    SLPARM SL;
    Array1<float, MXSOIL> VLC;
    VLC(1) = c.vlc;
    SL.SOILWRC(1, 2) = c.thetas;
    SL.CLAY(1) = c.clay;
    float EN = 0.0f;
    ENHANC(1, EN, VLC, SL);
    float expected = c.expected;
    if (expected < 0.0f) {
      SL.CLAY(1) = 0.02f;
      ENHANC(1, expected, VLC, SL);
      EXPECT_NE(expected, 1.0f);
    }
    EXPECT_NEAR(EN, expected, 2.0e-4f) << "VLC " << c.vlc << " clay " << c.clay;
  }
}

// Vapour flux for one state of a five-node column at -2 m and 10 C, except node 1 (gradient to
// node 2) and node 3 (which may be made to pass no vapour).
struct VapourCase {
  const char* name;
  float mat1, t1;     // state of node 1 (m, C)
  float mat3, ice3;   // potential (m) and ice content (m3/m3) of node 3
  int sign;           // expected sign of QSV(1); 0 = no flux anywhere
  bool node3Blocked;  // node 3 transfers no vapour
};

class Vapour : public ::testing::TestWithParam<VapourCase> {};

TEST_P(Vapour, FluxFollowsGradientsOnly) {
  const auto& c = GetParam();
  Column col(5);
  col.setNode(1, c.mat1, c.t1);
  col.setNode(3, c.mat3, 10.0f);
  col.S.VIC(3) = c.ice3;
  col.S.TS(4) = 0.0f;  // a temperature gradient below node 3
  Array1<float, MXSOIL> QSV, DCONVP;
  QvsoilSaved SV;
  QVSOIL(5, QSV, col.S.ZS, col.S.TS, col.S.MAT, col.S.VLC, col.S.VIC, col.S.CONC, &DCONVP, SV,
         col.SL, col.CN);
  if (c.node3Blocked) {
    EXPECT_EQ(SV.HUMID(3), 1.0f);
    EXPECT_EQ(QSV(2), 0.0f);
    EXPECT_EQ(QSV(3), 0.0f);
    EXPECT_EQ(SV.CONVP(2), 0.0f);
    EXPECT_EQ(SV.CONVT(3), 0.0f);
    EXPECT_EQ(DCONVP(2), 0.0f);
    EXPECT_EQ(DCONVP(3), 0.0f);
  } else {
    EXPECT_GT(QSV(3), 0.0f);  // warm node 3 over the cold node 4
  }
  if (c.sign == 0) {
    EXPECT_EQ(QSV(1), 0.0f);
    EXPECT_EQ(QSV(2), 0.0f);
  } else {
    EXPECT_GT(static_cast<float>(c.sign) * QSV(1), 0.0f);
  }
  EXPECT_GT(DCONVP(1), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Soil, Vapour,
    ::testing::Values(VapourCase{"uniform", -2.0f, 10.0f, -2.0f, 0.0f, 0, false},
                      VapourCase{"warmTop", -2.0f, 20.0f, -2.0f, 0.0f, 1, false},
                      VapourCase{"coldTop", -2.0f, 0.0f, -2.0f, 0.0f, -1, false},
                      VapourCase{"wetTop", -0.6f, 10.0f, -2.0f, 0.0f, 1, false},
                      VapourCase{"dryTop", -20.0f, 10.0f, -2.0f, 0.0f, -1, false},
                      VapourCase{"atAirEntry", -2.0f, 20.0f, -0.5f, 0.0f, 1, true},
                      VapourCase{"aboveAirEntry", -2.0f, 20.0f, 0.2f, 0.0f, 1, true},
                      VapourCase{"noAirSpace", -2.0f, 20.0f, -2.0f, 0.45f, 1, true}),
    testcolumns::CaseName());

// An unset site pressure (0) counts as the reference pressure instead of dividing by zero.
TEST(Vapour, UnsetPressureIsReferencePressure) {
  Column col(3);
  col.setNode(1, -2.0f, 20.0f);
  Array1<float, MXSOIL> QSV0, QSVP, DCONVP;
  QvsoilSaved SV;
  col.CN.PRESUR = 0.0f;
  QVSOIL(3, QSV0, col.S.ZS, col.S.TS, col.S.MAT, col.S.VLC, col.S.VIC, col.S.CONC, &DCONVP, SV,
         col.SL, col.CN);
  col.CN.PRESUR = col.CN.P0;
  QVSOIL(3, QSVP, col.S.ZS, col.S.TS, col.S.MAT, col.S.VLC, col.S.VIC, col.S.CONC, &DCONVP, SV,
         col.SL, col.CN);
  EXPECT_TRUE(std::isfinite(QSV0(1)));
  EXPECT_GT(QSV0(1), 0.0f);
  EXPECT_EQ(QSV0(1), QSVP(1));
}

TEST(Qlsoil, HydrostaticNoFluxUniformPotentialDrains) {
  Column col(6);
  Array1<float, MXSOIL> CON, QSL;
  for (int I = 1; I <= 5; ++I) CON(I) = 1.0e-5f * static_cast<float>(I);
  col.hydrostatic(-1.0f);
  QLSOIL(6, col.S.ZS, QSL, CON, col.S.MATDT);
  for (int I = 1; I <= 5; ++I) EXPECT_NEAR(QSL(I), 0.0f, 1.0e-6f * CON(I)) << "interface " << I;
  QLSOIL(6, col.S.ZS, QSL, CON, col.S.MAT);  // uniform potential: gravity drainage only
  for (int I = 1; I <= 5; ++I) EXPECT_NEAR(QSL(I), CON(I) * 0.1f, 1.0e-5f * CON(I));
}

}  // namespace
}  // namespace talm
