// Residue properties (thermal conductivity, vapour diffusivity, heat capacity) and the water
// exchange between the residue and its air.
#include <gtest/gtest.h>

#include <cmath>

#include "properties/reshum.h"
#include "residue/resht.h"
#include "residue/restk.h"
#include "residue/resvap.h"
#include "residuecolumn.h"

namespace talm {
namespace {

using residuetest::Column;
using residuetest::coverWithSnow;
using residuetest::equilibriumGmc;
using residuetest::saturation;
using residuetest::uniformColumn;

struct ConductivityCase {
  const char* name;
  bool snow;
  float WDT;
  float RHOR, TR, TRDT, GMC, GMCDT;  // kg/m3, C, C, kg/kg, kg/kg
  float TKRES, CONVEC, VAPCON;       // expected (W/m/K, W/m/K, m2/s)
};

// Worked by hand: residue fraction RHOR/170, water GMC RHOR/1000, air the rest; convection
// (4 WINDR + 1)(0.007 T + 1) 0.025 times the air fraction, or under snow the lowest snow node's
// conductivity 0.021 + 2.51 (300/1000)^2 = 0.2469 times the air fraction.
const ConductivityCase CONDUCTIVITIES[] = {
    {"loose wet residue at 10 C", false, 0.6f, 50.0f, 10.0f, 10.0f, 1.0f, 1.0f,
     0.1309301f, 0.0877243f, 6.976085e-05f},
    {"the same from weighted begin and end values", false, 0.25f, 50.0f, 0.0f, 40.0f, 0.8f,
     1.6f, 0.1309301f, 0.0877243f, 6.976085e-05f},
    {"denser than the material: solid, no convection", false, 0.6f, 200.0f, 10.0f, 10.0f, 0.5f,
     0.5f, 0.107f, 0.0f, 0.0f},
    {"dry residue under snow, 90 kPa", true, 0.6f, 34.0f, 10.0f, 10.0f, 0.0f, 0.0f, 0.20752f,
     0.19752f, 1.675779e-04f},
};

TEST(ResidueProperties, ConductivityAndVapourDiffusivity) {
  for (const ConductivityCase& k : CONDUCTIVITIES) {
    SCOPED_TRACE(k.name);
    Column c = uniformColumn(2, 0.1f, 0.5f, 0.0f, 0.005f, 0.0f);
    if (k.snow) coverWithSnow(c);
    c.sc.W = TimeWeights{k.WDT, 1.0f - k.WDT, 3600.0f};
    for (int I = 1; I <= 2; ++I) {
      c.res.RHOR(I) = k.RHOR;
      c.res.TR(I) = k.TR;
      c.res.TRDT(I) = k.TRDT;
      c.res.GMC(I) = k.GMC;
      c.res.GMCDT(I) = k.GMCDT;
    }
    Array1<float, MXRES + 1> TKRES{}, CONVEC{}, VAPCON{};
    RESTK(TKRES, CONVEC, c.res, c.snow, c.tb, c.sc.W, c.rs, c.sp, c.cn);
    RESVK(VAPCON, CONVEC, c.res, c.snow, c.sc.W, c.sp, c.cn);
    for (int I = 1; I <= 2; ++I) {
      EXPECT_NEAR(TKRES(I), k.TKRES, 2e-6f);
      EXPECT_NEAR(CONVEC(I), k.CONVEC, 2e-6f);
      EXPECT_NEAR(VAPCON(I), k.VAPCON, 1e-5f * k.VAPCON + 1e-12f);
    }
  }
}

TEST(ResidueProperties, HeatCapacity) {
  const CONSTN cn{};
  Array1<float, MXRES + 1> GMC{}, RHOR{}, CRES{};
  GMC(1) = 1.0f;  RHOR(1) = 50.0f;   // (4200 + 1900) 50
  GMC(2) = 0.0f;  RHOR(2) = 50.0f;   // dry: 1900 50
  GMC(3) = 2.5f;  RHOR(3) = 120.0f;  // (2.5 4200 + 1900) 120
  RESHT(3, CRES, GMC, RHOR, cn);
  EXPECT_FLOAT_EQ(CRES(1), 305000.0f);
  EXPECT_FLOAT_EQ(CRES(2), 95000.0f);
  EXPECT_FLOAT_EQ(CRES(3), 1488000.0f);
}

// Limits of the exchange: a residue that would dry below zero ends at exactly zero, one that
// would take up more than it can hold ends at exactly GMCMAX; the exchange is then the water
// the residue really gained.
TEST(ResidueExchange, WaterContentIsCutAtItsLimits) {
  struct Case {
    const char* name;
    float GMC, humidity;  // residue water content (kg/kg), humidity of its air (-)
    float DT;             // s
    bool drying;          // expected end: 0 (true) or GMCMAX (false)
  };
  const Case cases[] = {
      {"dry air over damp residue for a day", 0.05f, 0.2f, 86400.0f, true},
      {"supersaturated air over nearly saturated residue", 2.9f, 1.5f, 86400.0f, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Column c = uniformColumn(3, 0.15f, 0.3f, 12.0f, k.humidity * saturation(12.0f, CONSTN{}),
                             k.GMC);
    c.sc.W.DT = k.DT;
    RESVAP(c.res, c.rad.UR, c.sc.W, c.rs, c.cn, c.sv);
    for (int I = 1; I <= 3; ++I) {
      const float DZ = residueNodeThickness(I, 3, c.res.ZR);
      EXPECT_EQ(c.res.GMCDT(I), k.drying ? 0.0f : c.res.GMCMAX) << "node " << I;
      EXPECT_NEAR(c.sv.EVAP(I) * k.DT, (c.res.GMCDT(I) - k.GMC) * DZ * c.res.RHOR(I), 1e-6f)
          << "node " << I;
      EXPECT_FLOAT_EQ(c.sv.EVAPK(I), 1.0f / c.res.RESCOF);
    }
  }
}

// Over a wide range of states the water held stays within 0 .. GMCMAX, the residue gains
// exactly what its air gives up, and water moves towards the residue's equilibrium with its air.
TEST(ResidueExchange, WaterHeldStaysWithinLimitsAndIsConserved) {
  const float contents[] = {0.0f, 0.01f, 0.5f, 1.5f, 2.9f};
  const float humidities[] = {0.0f, 0.3f, 0.9f, 1.0f, 1.4f};
  const float steps[] = {45.0f, 3600.0f, 86400.0f};
  const float resistances[] = {20.0f, 1000.0f};
  for (const float GMC : contents) {
    for (const float hum : humidities) {
      for (const float DT : steps) {
        for (const float RESCOF : resistances) {
          SCOPED_TRACE(::testing::Message() << "GMC " << GMC << " hum " << hum << " DT " << DT
                                            << " RESCOF " << RESCOF);
          const float T = 5.0f;
          Column c = uniformColumn(4, 0.2f, 0.4f, T, hum * saturation(T, CONSTN{}), GMC);
          c.res.RESCOF = RESCOF;
          c.sc.W.DT = DT;
          RESVAP(c.res, c.rad.UR, c.sc.W, c.rs, c.cn, c.sv);
          float heq = 0.0f, d = 0.0f;
          float g = GMC;
          RESHUM(1, heq, d, g, T, c.rs, c.cn);
          for (int I = 1; I <= 4; ++I) {
            const float DZ = residueNodeThickness(I, 4, c.res.ZR);
            EXPECT_GE(c.res.GMCDT(I), 0.0f);
            EXPECT_LE(c.res.GMCDT(I), c.res.GMCMAX);
            // Water gained by the residue against the water its air gave up, as contents
            // (to a few units of the last place of the content).
            EXPECT_NEAR(c.sv.EVAP(I) * DT / (DZ * c.res.RHOR(I)), c.res.GMCDT(I) - GMC,
                        5e-7f * (GMC + c.res.GMCDT(I)) + 1e-9f);
            if (hum > heq + 1e-3f) {
              EXPECT_GE(c.sv.EVAP(I), 0.0f);
            }
            if (hum < heq - 1e-3f) {
              EXPECT_LE(c.sv.EVAP(I), 0.0f);
            }
          }
        }
      }
    }
  }
}

// The end content and the exchange are solved together: the exchange obeys its law at the end
// content (not at the content the call started from), a second call with the same air finds the
// same content, and the exchange follows the air's vapour density at the slope DEVDV. A fast
// exchange (low resistance, long step) is where a content lagging one call behind would swing.
TEST(ResidueExchange, EndContentAndExchangeAgree) {
  const float T = 15.0f;
  for (const float hum : {0.5f, 0.95f}) {
    for (const float GMC : {0.3f, 1.5f}) {
      SCOPED_TRACE(::testing::Message() << "humidity " << hum << " GMC " << GMC);
      Column c = uniformColumn(2, 0.04f, 0.3f, T, hum * saturation(T, CONSTN{}), GMC);
      c.res.RESCOF = 20.0f;
      const float SATV = saturation(T, c.cn);
      RESVAP(c.res, c.rad.UR, c.sc.W, c.rs, c.cn, c.sv);
      for (int I = 1; I <= 2; ++I) {
        ASSERT_GT(c.res.GMCDT(I), 0.0f);
        ASSERT_LT(c.res.GMCDT(I), c.res.GMCMAX);
        float h0 = 0.0f, h1 = 0.0f, d = 0.0f, g0 = GMC;
        RESHUM(1, h0, d, g0, T, c.rs, c.cn);
        RESHUM(1, h1, d, c.res.GMCDT(I), T, c.rs, c.cn);
        const float law = (c.sc.W.WT * (c.res.VAPR(I) - h0 * SATV) + c.sc.W.WDT * (c.res.VAPRDT(I) - h1 * SATV)) /
                          c.res.RESCOF;
        EXPECT_NEAR(c.sv.EVAP(I), law, 1e-3f * std::fabs(law));
      }
      Column again = c;
      RESVAP(again.res, again.rad.UR, again.sc.W, again.rs, again.cn, again.sv);
      Column up = c, down = c;
      const float dv = 1e-5f;
      up.res.VAPRDT(1) += dv;
      down.res.VAPRDT(1) -= dv;
      RESVAP(up.res, up.rad.UR, up.sc.W, up.rs, up.cn, up.sv);
      RESVAP(down.res, down.rad.UR, down.sc.W, down.rs, down.cn, down.sv);
      const float slope = (up.sv.EVAP(1) - down.sv.EVAP(1)) / (2.0f * dv);
      EXPECT_NEAR(slope, c.sv.DEVDV(1), 1e-2f * c.sv.DEVDV(1));
      EXPECT_LT(c.sv.DEVDV(1), c.sc.W.WDT / c.res.RESCOF);
      for (int I = 1; I <= 2; ++I) EXPECT_NEAR(again.res.GMCDT(I), c.res.GMCDT(I), 1e-6f * c.res.GMCDT(I));
    }
  }
}

// In equilibrium with its air the residue exchanges no water.
TEST(ResidueExchange, NoExchangeAtEquilibrium) {
  for (const float T : {-5.0f, 10.0f, 30.0f}) {
    Column c = uniformColumn(2, 0.1f, 0.3f, T, 0.8f * saturation(T, CONSTN{}), 0.0f);
    const float g = equilibriumGmc(0.8f, T, c);
    for (int I = 1; I <= 2; ++I) c.res.GMC(I) = c.res.GMCDT(I) = g;
    RESVAP(c.res, c.rad.UR, c.sc.W, c.rs, c.cn, c.sv);
    for (int I = 1; I <= 2; ++I) {
      EXPECT_NEAR(c.sv.EVAP(I), 0.0f, 1e-12f) << "T " << T;
      EXPECT_NEAR(c.res.GMCDT(I), g, 1e-5f * g) << "T " << T;
    }
  }
}

}  // namespace
}  // namespace talm
