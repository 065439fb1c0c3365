// End-of-step precipitation: rain or snow by the wet-bulb or air temperature, interception by
// canopy and residue, the removal of a thin pack, water kept from a removed pack, and the water
// balance of the whole column over the step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "precipitation/columns.h"
#include "control/precp.h"
#include "precipitation/rainc.h"
#include "precipitation/rainrs.h"
#include "precipitation/wtbulb.h"
#include "support/tempdir.h"

namespace talm {
namespace {

using testcolumns::canopyWater;
using testcolumns::column;
using testcolumns::D;
using testcolumns::pack;
using testcolumns::residueWater;
using testcolumns::snowWater;
using testcolumns::soilWater;

// Saturation vapour pressure (mbar) of the psychrometer relation, in double precision.
double esat(double T) { return 2.7489e8 * std::exp(-4278.63 / (T + 242.792)); }

TEST(WetBulb, SolvesThePsychrometerRelation) {
  CONSTN CN;
  CN.PRESUR = 101300.0f;
  const float cases[][2] = {{20.0f, 0.5f}, {2.0f, 0.7f}, {0.5f, 0.3f}, {-5.0f, 0.6f},
                            {30.0f, 0.2f}, {10.0f, 1.0f}};
  for (const auto& c : cases) {
    const double TA = D(c[0]), HUM = D(c[1]), PA = 1013.0;
    // Exact root by bisection.
    double lo = TA - 40.0, hi = TA;
    for (int i = 0; i < 200; ++i) {
      const double TW = 0.5 * (lo + hi);
      const double f = esat(TW) - PA * (0.00066 + 7.59e-7 * TA) * (TA - TW) - HUM * esat(TA);
      (f > 0.0 ? hi : lo) = TW;
    }
    EXPECT_NEAR(D(WTBULB(c[0], c[1], CN)), lo, 0.05) << TA << " " << HUM;
  }
  EXPECT_NEAR(WTBULB(20.0f, 0.5f, CN), 13.8f, 0.2f);  // psychrometric table value
  EXPECT_FLOAT_EQ(WTBULB(7.0f, 1.0f, CN), 7.0f);      // saturated air
}

struct Precipitation : ::testing::Test {
  Model m = column(0.3f, -1.0f);
  PrecpSaved saved;
  PrecpInputs in;
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io{keyboard, screen};
  float RAIN = 0.0f;
  void weather(float TA, float HUM) {
    m.step.TA = m.step.TADT = TA;
    m.step.HUM = m.step.HUMDT = HUM;
  }
  void precp(float rain, float SNODEN = 0.0f) {
    RAIN = rain;
    PRECP(m, saved, RAIN, SNODEN, m.snow.BDLW, in, io);
  }
  // Water of the column: canopy, snow (begin-of-step liquid before, end liquid after), lag
  // store, residue, pond and soil.
  double stored(const Array1<float, MXSNOW + 1>& LIQ) const {
    return canopyWater(m) + snowWater(m.snow, LIQ, m.constn) + residueWater(m) + D(m.site.POND) +
           soilWater(m);
  }
};

struct PartitionCase {
  const char* name;
  float TA, HUM;
  int ISNOTMP;
  float SNOTMP, SNODEN;
  bool snow;
};

TEST_F(Precipitation, RainOrSnowByTheDecidingTemperature) {
  const PartitionCase cases[] = {
      {"dry air, wet bulb below the threshold", 2.0f, 0.3f, 0, 0.0f, 0.0f, true},
      {"moist air, wet bulb above", 2.0f, 0.9f, 0, 0.0f, 0.0f, false},
      {"air temperature decides", 2.0f, 0.3f, 1, 0.0f, 0.0f, false},
      {"air temperature equal to the threshold", 0.0f, 0.5f, 1, 0.0f, 0.0f, true},
      {"given density forces snow", 10.0f, 0.5f, 1, 0.0f, 0.1f, true},
      {"cold air", -3.0f, 0.8f, 0, 0.0f, 0.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m = column(0.3f, -1.0f);
    weather(c.TA, c.HUM);
    m.snow.ISNOTMP = c.ISNOTMP;
    m.snow.SNOTMP = c.SNOTMP;
    const double soil = soilWater(m);
    precp(0.002f, c.SNODEN);
    EXPECT_EQ(m.snow.NSP > 0, c.snow);
    if (c.snow) {
      EXPECT_NEAR(snowWater(m.snow, m.snow.DLWDT, m.constn), 0.002, 1e-8);
      EXPECT_LE(m.snow.TSPDT(1), 0.0f);
    } else {
      EXPECT_NEAR(soilWater(m) - soil, 0.002, 1e-7);
      EXPECT_EQ(m.sums.MELT, 0.0f);
    }
  }
}

TEST_F(Precipitation, ThinPackIsRemovedIntoThePond) {
  testing::TempDir dir;
  ASSERT_EQ(io.openNew(21, dir.file("main.out")), OpenNewResult::Created);
  weather(-2.0f, 0.8f);
  pack(m.snow, m.snow.BDLW, 1, 0.004f, 100.0f, -2.0f);  // 0.4 mm of ice
  m.snow.WLAG(1) = 0.0002f;
  m.snow.STORE = 0.0001f;
  precp(0.0f);
  io.closeAll();
  EXPECT_EQ(m.snow.NSP, 0);
  // The single node's lag store left in the step; the removed pack ponds, kept as SNOWEX.
  EXPECT_NEAR(m.site.POND, 0.0004f, 1e-9f);
  EXPECT_NEAR(m.snow.SNOWEX, 0.0004f, 1e-9f);
  EXPECT_NEAR(m.sums.MELT, 0.0003f + 0.0004f, 1e-9f);
  EXPECT_EQ(m.sums.RUNOFF, 0.0f);
  const std::string out = dir.read("main.out");
  EXPECT_NE(out.find("SNOWCOVER IS ASSUMED GONE: WATER-EQUIVALENT OF ICE AND TOTAL WATER ="),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(" METERS"), std::string::npos);
}

TEST_F(Precipitation, WaterOfARemovedPackStaysPondedUntilRainArrives) {
  weather(-2.0f, 0.8f);
  m.site.POND = m.snow.SNOWEX = 0.0004f;
  m.soil.MATDT(1) = 0.1f;  // saturated surface: nothing infiltrates
  precp(0.0f);  // below 0 C and no rain: untouched
  EXPECT_EQ(m.site.POND, 0.0004f);
  weather(3.0f, 0.8f);
  m.site.PONDMX = 0.0f;
  precp(0.0f);  // above 0 C, no rain: it would run off, but stays ponded
  EXPECT_NEAR(m.site.POND, 0.0004f, 1e-10f);
  EXPECT_EQ(m.sums.RUNOFF, 0.0f);
  precp(0.001f);  // rain releases it
  EXPECT_EQ(m.snow.SNOWEX, 0.0f);
  EXPECT_NEAR(m.sums.RUNOFF, 0.0014f, 1e-9f);
  weather(-5.0f, 0.8f);
  m.site.POND = m.snow.SNOWEX = 0.0004f;
  precp(0.001f);  // snow takes the water back
  EXPECT_EQ(m.site.POND, 0.0f);
  EXPECT_NEAR(snowWater(m.snow, m.snow.DLWDT, m.constn), 0.0014, 1e-8);
}

TEST_F(Precipitation, CanopyInterceptsByLeafAreaUpToItsCapacity) {
  Canopy can;
  Plants pl;
  CanopyStructure cs;
  can.NC = 2;
  can.NPLANT = 2;
  pl.ITYPE(1) = 1;
  pl.PINTRCP(1) = 0.0002f;
  pl.ITYPE(2) = 0;
  pl.WCMAX = 2.0f;
  cs.CANLAI(1, 1) = 1.0f;
  cs.CANLAI(1, 2) = 1.0f;
  cs.TOTLAI(1) = 2.0f;
  cs.CANLAI(2, 1) = 0.5f;
  cs.CANLAI(2, 2) = 0.5f;
  cs.TOTLAI(2) = 1.0f;
  cs.DRYCAN(2, 1) = cs.DRYCAN(2, 2) = 0.1f;
  Array1<float, MXCAN> TDIRCC;
  TDIRCC(1) = TDIRCC(2) = 0.5f;
  float rain = 0.0006f;
  RAINC(can, pl, cs, TDIRCC, rain, CONSTN{});
  const float RINTER = 0.75f * 0.0006f;
  EXPECT_NEAR(can.PCANDT(1), RINTER * 2.0f / 3.0f, 1e-9f);
  EXPECT_NEAR(can.WCANDT(1), RINTER * 0.5f / 3.0f * 1000.0f / 0.1f, 1e-5f);
  const float kept = can.PCANDT(1) + (can.WCANDT(1) + can.WCANDT(2)) * 0.1f / 1000.0f;
  EXPECT_NEAR(rain + kept, 0.0006f, 1e-9f);

  rain = 0.05f;  // the dead material of layer 1 overflows into layer 2
  RAINC(can, pl, cs, TDIRCC, rain, CONSTN{});
  EXPECT_EQ(can.WCANDT(1), 2.0f);
  EXPECT_EQ(can.WCANDT(2), 2.0f);
  EXPECT_EQ(can.PCANDT(1), 0.0004f);

  cs.TOTLAI.fill(0.0f);  // leafless: nothing intercepted
  rain = 0.01f;
  RAINC(can, pl, cs, TDIRCC, rain, CONSTN{});
  EXPECT_EQ(rain, 0.01f);
}

TEST_F(Precipitation, DeadSpeciesShareTheWaterOfTheirLayer) {
  // Two dead species in one layer hold one water content over their total dry mass: what they
  // intercept is all there, no more.
  Canopy can;
  Plants pl;
  CanopyStructure cs;
  can.NC = 1;
  can.NPLANT = 2;
  pl.WCMAX = 2.0f;
  for (int J = 1; J <= 2; ++J) {
    pl.ITYPE(J) = 0;
    cs.CANLAI(J, 1) = cs.TOTLAI(J) = 0.5f;
  }
  cs.DRYCAN(1, 1) = 0.1f;
  cs.DRYCAN(2, 1) = 0.3f;
  Array1<float, MXCAN> TDIRCC;
  TDIRCC(1) = 0.5f;
  float rain = 0.0004f;
  RAINC(can, pl, cs, TDIRCC, rain, CONSTN{});
  const float intercepted = 0.0004f - rain;
  EXPECT_NEAR(intercepted, 0.0002f, 1e-9f);
  EXPECT_NEAR(can.WCANDT(1) * 0.4f / 1000.0f, intercepted, 1e-9f);
}

TEST_F(Precipitation, DeadMaterialWithoutDryMassHoldsNoWater) {
  // A dead species of leaf area but no dry mass yet (as a growth file may give before the
  // material exists) in the upper layer: its share passes on to the layer below, which holds
  // mass, and what is not held stays in the rain.
  Canopy can;
  Plants pl;
  CanopyStructure cs;
  can.NC = 2;
  can.NPLANT = 1;
  pl.ITYPE(1) = 0;
  pl.WCMAX = 2.0f;
  cs.CANLAI(1, 1) = cs.CANLAI(1, 2) = 0.5f;
  cs.TOTLAI(1) = 1.0f;
  cs.DRYCAN(1, 2) = 0.2f;
  Array1<float, MXCAN> TDIRCC;
  TDIRCC(1) = TDIRCC(2) = 0.5f;
  for (const float given : {0.0004f, 0.05f}) {  // held in full; overflowing
    SCOPED_TRACE(given);
    can.WCANDT.fill(0.0f);
    float rain = given;
    RAINC(can, pl, cs, TDIRCC, rain, CONSTN{});
    EXPECT_EQ(can.WCANDT(1), 0.0f);
    const float held = can.WCANDT(2) * 0.2f / 1000.0f;
    EXPECT_NEAR(held, std::min(0.75f * given, 2.0f * 0.2f / 1000.0f), 1e-9f);
    EXPECT_NEAR(rain + held, given, 1e-9f);
  }
}

TEST_F(Precipitation, ResidueInterceptsAndMixesTemperatures) {
  Residue res;
  res.NR = 2;
  res.ZR(1) = 0.0f;
  res.ZR(2) = 0.01f;
  res.ZR(3) = 0.02f;
  res.RHOR(1) = res.RHOR(2) = 50.0f;
  res.GMCDT(1) = res.GMCDT(2) = 0.1f;
  res.GMCMAX = 3.0f;
  res.TRDT(1) = res.TRDT(2) = 2.0f;
  m.residue = res;
  const double before = residueWater(m);
  float rain = 0.001f;
  RAINRS(m.residue, 10.0f, rain, 0.5f, 0.0f, SWRCOE{}, CONSTN{});
  EXPECT_LT(rain, 0.001f);
  EXPECT_NEAR(residueWater(m) + D(rain), before + 0.001, 1e-9);
  EXPECT_GT(m.residue.TRDT(1), 2.0f);
  EXPECT_LT(m.residue.TRDT(1), 10.0f);
  rain = 1.0f;  // more than the residue can hold
  RAINRS(m.residue, 10.0f, rain, 0.5f, 0.0f, SWRCOE{}, CONSTN{});
  EXPECT_EQ(m.residue.GMCDT(1), 3.0f);
}

struct BalanceCase {
  const char* name;
  float TA, HUM, TSOIL, rain, pond;
  int snowNodes;
  float snowMelt;  // liquid made by the energy balance in node 1 of the pack
  bool residue, canopy;
};

TEST_F(Precipitation, ColumnWaterBalanceClosesEveryStep) {
  const BalanceCase cases[] = {
      {"rain on bare soil with a pond", 8.0f, 0.7f, 5.0f, 0.004f, 0.002f, 0, 0, false, false},
      {"downpour runs off", 8.0f, 0.9f, 5.0f, 0.2f, 0.0f, 0, 0, false, false},
      {"snow on warm soil", -3.0f, 0.8f, 1.0f, 0.003f, 0.0f, 0, 0, false, false},
      {"rain on a melting pack", 3.0f, 0.9f, 0.5f, 0.005f, 0.0f, 6, 0.002f, false, false},
      {"snow on a pack", -6.0f, 0.8f, -1.0f, 0.004f, 0.0f, 4, 0.0f, false, false},
      {"rain through residue", 6.0f, 0.8f, 4.0f, 0.003f, 0.0f, 0, 0, true, false},
      {"rain through canopy and residue", 6.0f, 0.8f, 4.0f, 0.003f, 0.001f, 0, 0, true, true},
      {"snow under canopy on residue", -4.0f, 0.8f, 2.0f, 0.003f, 0.0f, 0, 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m = column(0.3f, c.TSOIL);
    saved = PrecpSaved{};
    weather(c.TA, c.HUM);
    m.site.POND = c.pond;
    if (c.snowNodes > 0) {
      pack(m.snow, m.snow.BDLW, c.snowNodes, 0.025f, 200.0f, c.TA < 0.0f ? c.TA : 0.0f);
      if (c.snowMelt > 0.0f) {
        m.snow.ICESPT(1) = 1;
        m.snow.DLWDT(1) = c.snowMelt;
      }
    }
    if (c.residue) {
      m.residue.NR = 2;
      m.residue.ZR(2) = 0.01f;
      m.residue.ZR(3) = 0.02f;
      m.residue.RHOR(1) = m.residue.RHOR(2) = 40.0f;
      m.residue.GMCDT(1) = m.residue.GMCDT(2) = 0.2f;
      m.residue.GMCMAX = 2.5f;
      m.residue.TRDT(1) = m.residue.TRDT(2) = c.TSOIL;
      in.DIRRES = 0.5f;
    }
    if (c.canopy) {
      m.canopy.NC = 1;
      m.canopy.NPLANT = 1;
      m.canopy.ZC(2) = 0.4f;
      m.plants.ITYPE(1) = 1;
      m.plants.PINTRCP(1) = 0.0002f;
      m.canopyStructure.CANLAI(1, 1) = 2.0f;
      m.canopyStructure.TOTLAI(1) = 2.0f;
      m.canopy.PCANDT(1) = 0.0001f;
      in.TDIRCC(1) = 0.3f;
    }
    const double before = stored(m.snow.BDLW) + D(c.rain);
    precp(c.rain);
    const double after = stored(m.snow.DLWDT) + D(m.sums.RUNOFF) +
                         D(m.sums.TOTFLO(m.soil.NS - 1));
    EXPECT_NEAR(after, before, 2e-7);
    EXPECT_EQ(RAIN, m.sums.RUNOFF);
    EXPECT_GE(m.sums.MELT, 0.0f);
  }
}

}  // namespace
}  // namespace talm
