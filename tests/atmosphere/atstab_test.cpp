// Turbulent exchange above the column: stability corrections, flux signs and floors, the
// derivatives in row 1 of both systems against finite differences, and the wind in canopy and
// residue.
#include "atmosphere/atstab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "atmosphere/stab.h"
#include "control/model.h"
#include "properties/vslope.h"

namespace talm {
namespace {

enum class Top { Soil, Residue, Snow, Canopy };

// Everything ATSTAB reads or writes, set to a 2 m measurement height over a surface with
// ZM = 0.01 m, ZH = 0.002 m.
struct Column {
  StepControl SC;
  Site SITE;
  Roughness RG;
  Canopy CAN;
  CanopyStructure CS;
  Snow SNOW;
  Residue RES;
  TopSurface TOP;
  CONSTN CN;
  AtstabSaved SV;
  Turbulence TB;
  Fluxes FX;
  Systems SYS;

  explicit Column(Top top) {
    CN.PRESUR = 95000.0f;
    SC.W = TimeWeights{0.6f, 0.4f, 3600.0f};
    SC.ITER = 1;
    SC.TA = SC.TADT = 15.0f;
    SC.WIND = 5.0f;
    float S = 0.0f, SATV = 0.0f;
    VSLOPE(S, SATV, 15.0f, CN);
    SC.VAPA = SC.VAPADT = 0.6f * SATV;
    SITE.HEIGHT = 2.0f;
    RG.ZM = 0.01f;
    RG.ZH = 0.002f;
    RG.ZMSUB = 0.01f;
    RG.ZHSUB = 0.002f;
    if (top == Top::Canopy) {
      // One species 1 m tall, leaf area index 4, in two layers.
      CAN.NC = 2;
      CAN.NPLANT = 1;
      CAN.ZC(1) = 0.0f;
      CAN.ZC(2) = 0.6f;
      CAN.ZC(3) = 1.0f;
      CS.TOTLAI(1) = 4.0f;
      CS.CANLAI(1, 1) = 2.0f;
      CS.CANLAI(1, 2) = 2.0f;
      RG.ZM = 0.13f;
      RG.ZH = 0.026f;
      RG.ZERO = 0.77f;
    }
    if (top == Top::Snow) {
      SNOW.NSP = 1;
      SNOW.ZSP(2) = 0.2f;
      RG.ZERO = 0.2f;
    }
    if (top == Top::Residue) {
      RES.NR = 2;
      RES.ZR(1) = 0.0f;
      RES.ZR(2) = 0.02f;
      RES.ZR(3) = 0.04f;
      RES.RHOR(1) = RES.RHOR(2) = 80.0f;
    }
    // Row 1 as the long-wave operation leaves it.
    SYS.B1(1) = -7.0f;
    SYS.D1(1) = 999.0f;
    SYS.B2(1) = 999.0f;
    SYS.D2(1) = 999.0f;
  }

  void run() {
    ATSTAB(SC, SITE, RG, CAN, CS, SNOW, RES, TOP, CN, SV, TB, FX, SYS);
  }
};

float satv(float T, const CONSTN& CN) {
  float S = 0.0f, SATV = 0.0f;
  VSLOPE(S, SATV, T, CN);
  return SATV;
}
float slope(float T, const CONSTN& CN) {
  float S = 0.0f, SATV = 0.0f;
  VSLOPE(S, SATV, T, CN);
  return S;
}

// ---------------------------------------------------------------- stability iteration

struct StabCase {
  const char* name;
  float DTEMP;  // air minus surface temperature (C)
  float WIND;   // (m/s)
  int kind;     // 0 neutral, 1 stable, 2 stable at its limit, 3 unstable, 4 unstable at its limit
};

class StabTest : public ::testing::TestWithParam<StabCase> {};

TEST_P(StabTest, CorrectsTheProfileForStability) {
  const StabCase& c = GetParam();
  const CONSTN CN;
  AtstabSaved SV;
  SV.TMPAIR = 15.0f;
  SV.ZMLOG = std::log((2.0f + 0.01f) / 0.01f);
  SV.ZHLOG = std::log((2.0f + 0.002f) / 0.002f);
  Turbulence TB;
  float HFLUX = 0.0f;
  const int passes =
      STAB(0, 0.0f, SV.TMPAIR - c.DTEMP, c.WIND, 2.0f, 0.0f, HFLUX, SV, TB, CN);
  EXPECT_LE(passes, MXSTAB);
  const float neutralUstar = c.WIND * CN.VONKRM / SV.ZMLOG;
  switch (c.kind) {
    case 0:  // no temperature difference: no flux, one pass, neutral profile
      EXPECT_EQ(HFLUX, 0.0f);
      EXPECT_EQ(passes, 1);
      EXPECT_EQ(SV.PSIM, 0.0f);
      EXPECT_EQ(SV.PSIH, 0.0f);
      EXPECT_FLOAT_EQ(TB.USTAR, neutralUstar);
      EXPECT_FLOAT_EQ(TB.RH, SV.ZHLOG / (neutralUstar * CN.VONKRM));
      break;
    case 1:
    case 2:  // air warmer than the surface: flux downward, stable, PSIM = PSIH = 4.7 STABLE
      EXPECT_GT(HFLUX, 0.0f);
      EXPECT_GT(TB.STABLE, 0.0f);
      EXPECT_FLOAT_EQ(SV.PSIH, 4.7f * TB.STABLE);
      EXPECT_EQ(SV.PSIM, SV.PSIH);
      EXPECT_LE(TB.STABLE, SV.ZMLOG / 9.4f);
      EXPECT_LT(TB.USTAR, neutralUstar);
      if (c.kind == 2) {
        EXPECT_FLOAT_EQ(TB.STABLE, SV.ZMLOG / 9.4f);
      } else {
        EXPECT_LT(TB.STABLE, SV.ZMLOG / 9.4f);
      }
      break;
    case 3:
    case 4:  // surface warmer: flux upward, unstable, PSIM = 0.6 PSIH, never below -ZMLOG / 2
      EXPECT_LT(HFLUX, 0.0f);
      EXPECT_LT(TB.STABLE, 0.0f);
      EXPECT_LT(SV.PSIH, 0.0f);
      EXPECT_NEAR(SV.PSIM, 0.6f * SV.PSIH, 1e-5f);
      EXPECT_GE(SV.PSIM, -0.5f * SV.ZMLOG * (1.0f + 1e-6f));
      EXPECT_GT(TB.USTAR, neutralUstar);
      // The stability is the one that gives these corrections.
      EXPECT_NEAR(SV.PSIH,
                  -2.0f * std::log((1.0f + std::sqrt(1.0f - 16.0f * TB.STABLE)) / 2.0f), 1e-4f);
      if (c.kind == 4) {
        EXPECT_FLOAT_EQ(SV.PSIM, -0.5f * SV.ZMLOG);
      } else {
        EXPECT_GT(SV.PSIM, -0.5f * SV.ZMLOG);
      }
      break;
    default:
      FAIL();
  }
  if (c.kind != 0 && passes < MXSTAB) {
    // Converged: starting again from the result moves the flux by no more than the tolerance
    // (a few passes' worth).
    float again = HFLUX;
    STAB(0, 0.0f, SV.TMPAIR - c.DTEMP, c.WIND, 2.0f, 0.0f, again, SV, TB, CN);
    EXPECT_NEAR(again, HFLUX, 10.0f * HTOLER);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StabTest,
                         ::testing::Values(StabCase{"neutral", 0.0f, 3.0f, 0},
                                           StabCase{"stable", 2.0f, 5.0f, 1},
                                           StabCase{"stable_limit", 15.0f, 0.5f, 2},
                                           StabCase{"unstable", -3.0f, 5.0f, 3},
                                           StabCase{"unstable_limit", -25.0f, 0.5f, 4}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- fluxes and their signs

TEST(Atstab, FluxesRunFromTheWarmerAndMoisterSideWithFloors) {
  struct Case {
    const char* name;
    float TSFC;     // surface temperature (C)
    float vapSfc;   // surface vapour density relative to the air's (-)
    float WIND;     // (m/s)
    int sign;       // expected sign of HFLUX and of VFLUX (-1, 0, 1)
    bool calm;      // the still-air floors hold
  };
  const Case cases[] = {
      {"air_warmer_and_moister", 10.0f, 0.5f, 5.0f, 1, false},
      {"surface_warmer_and_moister", 20.0f, 2.0f, 5.0f, -1, false},
      {"no_difference", 15.0f, 1.0f, 5.0f, 0, false},
      {"calm_air_warmer", 10.0f, 0.5f, 0.001f, 1, true},
      {"calm_surface_warmer", 20.0f, 2.0f, 0.001f, -1, true},
  };
  for (const Case& c : cases) {
    Column col(Top::Soil);
    col.SC.WIND = c.WIND;
    col.TOP = TopSurface{c.TSFC, c.TSFC, c.vapSfc * col.SC.VAPA, c.vapSfc * col.SC.VAPA, 0};
    col.run();
    const float H = col.FX.HFLUX;
    const float E = col.FX.VFLUX;
    if (c.sign == 0) {
      EXPECT_EQ(H, 0.0f) << c.name;
      EXPECT_EQ(E, 0.0f) << c.name;
      EXPECT_EQ(col.SYS.D1(1), 0.0f) << c.name;
      EXPECT_EQ(col.SYS.D2(1), 0.0f) << c.name;
    } else {
      EXPECT_EQ(H > 0.0f ? 1 : -1, c.sign) << c.name;
      EXPECT_EQ(E > 0.0f ? 1 : -1, c.sign) << c.name;
    }
    const float DT = 15.0f - c.TSFC;
    const float DVAP = col.SC.VAPA * (1.0f - c.vapSfc);
    const float cond = col.CN.TKA / 2.0f;  // still air over the 2 m to the surface
    const float ratio = (15.0f + TKELVIN) / TKELVIN;
    const float diff = col.CN.VDIFF * col.CN.P0 / col.CN.PRESUR * ratio * ratio / 2.0f;
    if (c.calm) {
      EXPECT_FLOAT_EQ(H, DT * cond) << c.name;
      EXPECT_FLOAT_EQ(E, DVAP * diff) << c.name;
    } else {
      EXPECT_GE(std::abs(H), std::abs(DT * cond)) << c.name;
      EXPECT_GE(std::abs(E), std::abs(DVAP * diff)) << c.name;
    }
    // Shared results; the soil surface gains the sensible heat and the latent heat of the vapour.
    EXPECT_EQ(col.TB.HFLUX1, H) << c.name;
    EXPECT_FLOAT_EQ(col.TB.CONRH * col.TB.RH, 1.0f) << c.name;
    EXPECT_FLOAT_EQ(col.SYS.D1(1), H + col.CN.LV * E) << c.name;
    EXPECT_FLOAT_EQ(col.SYS.D2(1), E / col.CN.RHOL) << c.name;
  }
}

// ---------------------------------------------------------------- derivatives in row 1

struct DerivCase {
  const char* name;
  Top top;
  float WIND;  // (m/s): strong wind (near-neutral) or calm (still-air floors)
};

// Row 1 after one call with the surface at temperature T and vapour density VAP (end of step;
// the begin values are fixed, except for the canopy which passes its end values as both).
struct Row1 {
  float B1inc, D1, B2, D2;
};
Row1 evaluate(Top top, float WIND, float T, float VAP) {
  auto col = std::make_unique<Column>(top);
  col->SC.WIND = WIND;
  if (top == Top::Canopy) {
    col->TOP = TopSurface{T, T, VAP, VAP, 0};
  } else {
    col->TOP = TopSurface{14.8f, T, col->SC.VAPA, VAP, 0};
  }
  col->run();
  return Row1{col->SYS.B1(1) + 7.0f, col->SYS.D1(1), col->SYS.B2(1), col->SYS.D2(1)};
}

class AtstabDerivatives : public ::testing::TestWithParam<DerivCase> {};

// The energy row's derivative is that of the residual with respect to the surface temperature,
// the vapour at the surface following it (for snow with the saturated slope; for soil with that
// slope times the humidity of the surface pores, which the potential fixes), and the water row's
// that with respect to the water unknown of the top node (vapour density; matric potential for
// the soil).
TEST_P(AtstabDerivatives, MatchFiniteDifferencesOfTheResidual) {
  const DerivCase& c = GetParam();
  const CONSTN CN;
  const float T = 14.8f;  // 0.2 C below the air: near-neutral
  // In wind, surface vapour as in the air: the Jacobian leaves out the change of the resistance
  // with the surface temperature, which would otherwise enter through the latent heat flux. In
  // calm air the floors hold and do not depend on the resistance.
  const bool windy = c.WIND > 1.0f;
  const float VAP = windy ? 0.6f * satv(15.0f, CN) : 0.8f * satv(T, CN);
  const float dT = 0.05f;
  const float dV = 1e-4f;
  const Row1 r = evaluate(c.top, c.WIND, T, VAP);
  const Row1 tp = evaluate(c.top, c.WIND, T + dT, VAP);
  const Row1 tm = evaluate(c.top, c.WIND, T - dT, VAP);
  const Row1 vp = evaluate(c.top, c.WIND, T, VAP + dV);
  const Row1 vm = evaluate(c.top, c.WIND, T, VAP - dV);
  const float dD1dT = (tp.D1 - tm.D1) / (2.0f * dT);
  const float dD1dV = (vp.D1 - vm.D1) / (2.0f * dV);
  const float dD2dV = (vp.D2 - vm.D2) / (2.0f * dV);
  // Near-neutral strong wind: the change of stability with the surface temperature is worth
  // under 1 % of the sensible heat derivative here; the still-air floors are linear.
  const float tol = windy ? 0.01f : 1e-3f;
  switch (c.top) {
    case Top::Canopy:
    case Top::Residue:
      EXPECT_NEAR(r.B1inc, dD1dT, tol * std::abs(dD1dT));
      EXPECT_NEAR(r.B2, dD2dV, 1e-3f * std::abs(dD2dV));
      EXPECT_LT(r.B1inc, 0.0f);
      EXPECT_LT(r.B2, 0.0f);
      break;
    case Top::Snow: {
      const float full = dD1dT + dD1dV * slope(T, CN);
      EXPECT_NEAR(r.B1inc, full, tol * std::abs(full));
      EXPECT_EQ(r.B2, 0.0f);
      EXPECT_EQ(r.D2, 0.0f);
      break;
    }
    case Top::Soil: {
      const float full = dD1dT + dD1dV * slope(T, CN) * VAP / satv(T, CN);
      EXPECT_NEAR(r.B1inc, full, tol * std::abs(full));
      // Water row: surface vapour in equilibrium with the matric potential MAT (m) at T.
      const auto vapOf = [&](float MAT) {
        return satv(T, CN) * std::exp(WMOLAR * CN.G / CN.UGAS / (T + TKELVIN) * MAT);
      };
      const float MAT = -300.0f;
      const float dM = 2.0f;
      const Row1 mid = evaluate(c.top, c.WIND, T, vapOf(MAT));
      const Row1 mp = evaluate(c.top, c.WIND, T, vapOf(MAT + dM));
      const Row1 mm = evaluate(c.top, c.WIND, T, vapOf(MAT - dM));
      const float dD2dM = (mp.D2 - mm.D2) / (2.0f * dM);
      EXPECT_NEAR(mid.B2, dD2dM, 1e-3f * std::abs(dD2dM));
      EXPECT_LT(mid.B2, 0.0f);
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AtstabDerivatives,
                         ::testing::Values(DerivCase{"soil", Top::Soil, 5.0f},
                                           DerivCase{"soil_calm", Top::Soil, 0.001f},
                                           DerivCase{"residue", Top::Residue, 5.0f},
                                           DerivCase{"residue_calm", Top::Residue, 0.001f},
                                           DerivCase{"snow", Top::Snow, 5.0f},
                                           DerivCase{"snow_calm", Top::Snow, 0.001f},
                                           DerivCase{"canopy", Top::Canopy, 5.0f},
                                           DerivCase{"canopy_calm", Top::Canopy, 0.001f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Atstab, NodeAtItsPhaseChangeTemperatureGetsNoTemperatureDerivative) {
  for (const Top top : {Top::Soil, Top::Snow}) {
    Column col(top);
    col.TOP = TopSurface{0.0f, 0.0f, 0.005f, 0.005f, 1};
    col.run();
    EXPECT_EQ(col.SYS.B1(1), -7.0f);
    EXPECT_EQ(col.SYS.B2(1), 0.0f);
    EXPECT_NE(col.SYS.D1(1), 999.0f);  // the residual is still assigned
  }
}

// ---------------------------------------------------------------- canopy on top

TEST(Atstab, CanopyConductanceIsThatOfTheCurrentIterationFromTheFirstCall) {
  Column col(Top::Canopy);  // nothing saved yet from an earlier call
  for (const float TC : {12.0f, 13.0f}) {
    col.TOP = TopSurface{TC, TC, 0.009f, 0.009f, 0};
    col.SYS.B1(1) = 0.0f;
    col.run();
    const float CON = -col.SYS.B1(1);
    ASSERT_TRUE(std::isfinite(CON)) << TC;
    EXPECT_GT(CON, 0.0f) << TC;
    // The heat flux is the one this conductance carries over the air-to-canopy difference.
    EXPECT_NEAR(col.FX.HFLUX, CON * (col.SV.TMPAIR - TC), 1e-3f * std::abs(col.FX.HFLUX)) << TC;
    EXPECT_FLOAT_EQ(col.SV.RHZC, (1.0f - col.SV.ZCLOG / col.SV.ZHLOG) * col.TB.RH) << TC;
    // Canopy rows carry no time weight: the vapour conductance is the inverse resistance.
    EXPECT_FLOAT_EQ(-col.SYS.B2(1) * col.SV.RHZC, 1.0f) << TC;
    col.SC.ITER = 2;
  }
}

TEST(Atstab, AirValuesAndProfileAreTakenOnTheFirstIterationOnly) {
  Column col(Top::Soil);
  col.TOP = TopSurface{10.0f, 10.0f, 0.008f, 0.008f, 0};
  col.run();
  const float H1 = col.FX.HFLUX;
  col.SC.ITER = 2;
  col.SC.TA = col.SC.TADT = 25.0f;  // not seen before the next sub-step
  col.RG.ZM = 0.5f;
  col.run();
  EXPECT_FLOAT_EQ(col.FX.HFLUX, H1);
  col.SC.ITER = 1;
  col.run();
  EXPECT_GT(col.FX.HFLUX, 2.0f * H1);
}

// ---------------------------------------------------------------- wind in canopy and residue

TEST(Atstab, WindDecaysThroughTheCanopy) {
  struct Case {
    int NC;
    float LAI;  // total leaf area index, spread evenly over the layers
  };
  for (const Case c : {Case{1, 4.0f}, Case{1, 0.5f}, Case{3, 4.0f}, Case{4, 1.5f}}) {
    Column col(Top::Canopy);
    col.CAN.NC = c.NC;
    for (int I = 1; I <= c.NC + 1; ++I)
      col.CAN.ZC(I) = static_cast<float>(I - 1) / static_cast<float>(c.NC);
    if (c.NC > 1) col.CAN.ZC(2) = 0.5f / static_cast<float>(c.NC);  // node in the top layer
    col.CS.TOTLAI(1) = c.LAI;
    for (int I = 1; I <= c.NC; ++I) col.CS.CANLAI(1, I) = c.LAI / static_cast<float>(c.NC);
    col.TOP = TopSurface{14.0f, 14.0f, 0.009f, 0.009f, 0};
    col.run();
    const Turbulence& TB = col.TB;
    // The top node lies on the log profile at the canopy top, below the wind at HEIGHT.
    EXPECT_FLOAT_EQ(TB.WINDC(1), std::log((1.0f - 0.77f + 0.13f) / 0.13f) * TB.USTAR / 0.4f);
    EXPECT_LT(TB.WINDC(1), col.SC.WIND);
    for (int I = 2; I <= c.NC + 1; ++I) EXPECT_LE(TB.WINDC(I), TB.WINDC(I - 1)) << I;
    // Overall the decay is at least exp(-AWIND), AWIND = 2.879 (1 - e^-LAI); exactly that with
    // a single layer.
    const float decay = std::exp(-2.879f * (1.0f - std::exp(-c.LAI)));
    if (c.NC == 1) {
      EXPECT_FLOAT_EQ(TB.WINDC(2), TB.WINDC(1) * decay);
    } else {
      EXPECT_LE(TB.WINDC(c.NC + 1), TB.WINDC(1) * decay * (1.0f + 1e-6f));
    }
  }
  // Worked value: one layer of leaf area index 4 keeps 0.05923 of the wind at the ground.
  Column one(Top::Canopy);
  one.CAN.NC = 1;
  one.CAN.ZC(2) = 1.0f;
  one.CS.CANLAI(1, 1) = 4.0f;
  one.TOP = TopSurface{14.0f, 14.0f, 0.009f, 0.009f, 0};
  one.run();
  EXPECT_NEAR(one.TB.WINDC(2) / one.TB.WINDC(1), 0.0592334f, 1e-6f);
}

TEST(Atstab, WindInsideTheResidue) {
  struct Case {
    const char* name;
    Top top;
    float RHOR;   // residue density (kg/m3)
    bool snow;    // snow between canopy and residue
  };
  const Case cases[] = {
      {"light_residue", Top::Residue, 20.0f, false},
      {"dense_residue", Top::Residue, 120.0f, false},
      {"under_canopy", Top::Canopy, 60.0f, false},
      {"under_canopy_and_snow", Top::Canopy, 60.0f, true},
  };
  for (const Case& c : cases) {
    Column col(c.top);
    col.RES.NR = 2;
    col.RES.ZR(1) = 0.0f;
    col.RES.ZR(2) = 0.02f;
    col.RES.ZR(3) = 0.04f;
    col.RES.RHOR(1) = col.RES.RHOR(2) = c.RHOR;
    if (c.snow) col.SNOW.NSP = 1;
    col.TOP = TopSurface{14.0f, 14.0f, 0.009f, 0.009f, 0};
    col.run();
    const Turbulence& TB = col.TB;
    // Wind at the residue top: the log profile of the system, or the ground wind of the canopy.
    const float WINDRH = c.top == Top::Residue
                             ? std::log((0.04f + 0.01f) / 0.01f) * TB.USTAR / 0.4f
                             : (c.snow ? 0.0f : TB.WINDC(col.CAN.NC + 1));
    const float AWIND = std::max((c.RHOR - 20.0f) * 0.1f, 0.0f);
    EXPECT_FLOAT_EQ(TB.WINDR(1), WINDRH * std::exp(-0.02f * AWIND / 4.0f / 0.04f)) << c.name;
    EXPECT_FLOAT_EQ(TB.WINDR(3), WINDRH * std::exp(-AWIND)) << c.name;
    for (int I = 2; I <= 3; ++I) EXPECT_LE(TB.WINDR(I), TB.WINDR(I - 1)) << c.name;
    if (c.RHOR <= 20.0f) {
      for (int I = 1; I <= 3; ++I) EXPECT_FLOAT_EQ(TB.WINDR(I), WINDRH) << c.name;
    }
  }
}

// ---------------------------------------------------------------- stability over a residue

// A sunlit residue in light wind, a tenth of a degree under the air: the wind that the friction
// velocity drives through the residue cools it, so a residue that is cooler than the air (stable,
// less wind) warms in the next iteration and one that is warmer (unstable, more wind) cools, by
// 30 C per m/s of friction velocity (as a dry residue under a low canopy does in the afternoon).
// The column beneath is that linear response to the friction velocity of the last iteration,
// with its fixed point at the stability of its own temperature. Taking the stability afresh from
// every iterate, the residue swings between stable and unstable air for ever; the iteration must
// settle on the fixed point, with the stability of the surface temperature there.
TEST(Atstab, StabilityOverAResidueSettlesWithTheSurfaceBeneath) {
  const auto column = [] {
    auto col = std::make_unique<Column>(Top::Residue);
    col->SITE.HEIGHT = 10.0f;
    col->RG.ZM = 0.024f;
    col->RG.ZH = 0.005f;
    col->SC.WIND = 1.3f;
    return col;
  };
  const float TFIX = 14.9f;
  auto fixed = column();
  fixed->TOP = TopSurface{TFIX, TFIX, 0.009f, 0.009f, 0};
  fixed->run();
  const float UFIX = fixed->TB.USTAR;
  ASSERT_GT(fixed->TB.STABLE, 0.0f);
  const float GAIN = 30.0f;  // C per m/s
  auto col = column();
  float T = 14.5f;
  float last = T;
  for (int ITER = 1; ITER <= 40; ++ITER) {
    col->SC.ITER = ITER;
    col->TOP = TopSurface{T, T, 0.009f, 0.009f, 0};
    col->run();
    last = T;
    T = TFIX - GAIN * (col->TB.USTAR - UFIX);
  }
  EXPECT_NEAR(T, TFIX, 1e-3f);
  EXPECT_NEAR(T, last, 1e-3f);
  EXPECT_NEAR(col->TB.USTAR, UFIX, 1e-3f * UFIX);
  EXPECT_NEAR(col->FX.HFLUX, fixed->FX.HFLUX, 0.01f);
}

}  // namespace
}  // namespace talm
