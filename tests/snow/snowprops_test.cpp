// Snow properties: conductivity and heat capacity from density, vapour diffusivity with
// temperature and pressure, and the vapour flux through a one-node pack, against hand values.
#include <gtest/gtest.h>

#include "ebsnow_pack.h"
#include "snow/qvsnow.h"
#include "snow/snowht.h"
#include "snow/snowtk.h"

namespace talm {
namespace {

TEST(Snowtk, ConductivityFromDensity) {
  struct Case {
    float rho, tk;  // kg/m3, W/m/K
  };
  const Case cases[] = {{100.0f, 0.0461f}, {250.0f, 0.177875f}, {400.0f, 0.4226f},
                        {550.0f, 0.780275f}};
  Array1<float, MXSNOW + 1> RHOSP{}, TK{};
  for (int I = 1; I <= 4; ++I) RHOSP(I) = cases[I - 1].rho;
  TK(5) = -1.0f;
  SNOWTK(4, TK, RHOSP, SPPROP{}, CONSTN{});
  for (int I = 1; I <= 4; ++I) EXPECT_NEAR(TK(I), cases[I - 1].tk, 1.0e-5f) << cases[I - 1].rho;
  EXPECT_EQ(TK(5), -1.0f);  // beyond NSP: not written
}

TEST(Snowht, HeatCapacityOfIceAndPoreVapour) {
  struct Case {
    float t, rho, csp;  // C, kg/m3, J/m3/K
  };
  const Case cases[] = {{0.0f, 300.0f, 632489.4f}, {-10.0f, 100.0f, 203711.4f},
                        {-25.0f, 450.0f, 864960.4f}};
  Array1<float, MXSNOW + 1> TSP{}, RHOSP{}, CSP{};
  for (int I = 1; I <= 3; ++I) {
    TSP(I) = cases[I - 1].t;
    RHOSP(I) = cases[I - 1].rho;
  }
  SNOWHT(3, CSP, TSP, RHOSP, CONSTN{});
  for (int I = 1; I <= 3; ++I)
    EXPECT_NEAR(CSP(I), cases[I - 1].csp, 2.0e-6f * cases[I - 1].csp) << cases[I - 1].t;
}

TEST(Qvsnow, DiffusivityWithTemperatureAndPressure) {
  struct Case {
    float t, presur, vdif;  // C, Pa, m2/s
  };
  const Case cases[] = {{0.0f, 101300.0f, 9.0e-05f},
                        {-10.0f, 101300.0f, 5.339263e-05f},
                        {-20.0f, 80000.0f, 3.930554e-05f},
                        {-5.0f, 90000.0f, 7.821426e-05f},
                        {-10.0f, 0.0f, 5.339263e-05f}};  // pressure not set: reference pressure
  for (const auto& c : cases) {
    CONSTN CN;
    CN.PRESUR = c.presur;
    EXPECT_NEAR(snowVapourDiffusivity(c.t, SPPROP{}, CN), c.vdif, 1.0e-5f * c.vdif)
        << c.t << " C, " << c.presur << " Pa";
  }
}

// One node at -5 C, 0.1 m thick, over ground whose surface air holds 0.003 kg/m3: the node's
// air is saturated over ice (0.0032360 kg/m3) and vapour diffuses down at 1.6401e-7 kg/m2/s.
TEST(Qvsnow, OneNodeOverGround) {
  testsnow::Pack p(1, 0.1f);
  p.CN.PRESUR = p.CN.P0;
  p.SNOW.TSP(1) = -5.0f;
  p.SNOW.TSP(2) = 2.0f;
  Array1<float, MXSNOW + 1> QVSP{}, CONV{}, SLOPE{};
  QvsnowSaved QV;
  QVSNOW(1, QVSP, CONV, SLOPE, p.SNOW.TSP, p.SNOW.ZSP, 0.003f, p.SP, p.CN, QV);
  EXPECT_NEAR(QV.VAPICE(1), 0.0032360f, 1.0e-7f);
  EXPECT_NEAR(QVSP(1), 1.6401e-7f, 1.0e-10f);
  EXPECT_NEAR(CONV(1), 6.948948e-04f, 1.0e-9f);  // diffusivity at -5 C over 0.1 m
  // The slope of the ground's vapour density is its humidity times the slope over water.
  float S = 0.0f;
  float SATV = 0.0f;
  VSLOPE(S, SATV, 2.0f, p.CN);
  EXPECT_NEAR(SLOPE(2), S * 0.003f / SATV, 1.0e-6f * S);
}

// Saturation over ice relative to saturation over water: 1 at 0 C, 0.90057 at -10 C.
TEST(Qvsnow, IceToWaterSaturationRatio) {
  const float temps[] = {0.0f, -10.0f};
  const float ratios[] = {1.0f, 0.900572f};
  for (int k = 0; k < 2; ++k) {
    testsnow::Pack p(1);
    p.SNOW.TSP(1) = temps[k];
    Array1<float, MXSNOW + 1> QVSP{}, CONV{}, SLOPE{};
    QvsnowSaved QV;
    QVSNOW(1, QVSP, CONV, SLOPE, p.SNOW.TSP, p.SNOW.ZSP, 0.0f, p.SP, p.CN, QV);
    EXPECT_NEAR(QV.VAPICE(1) / p.satv(temps[k]), ratios[k], 2.0e-6f) << temps[k];
  }
}

}  // namespace
}  // namespace talm
