// The leaf solution: stomatal resistance of both models, transpiration against light, soil
// water and the transpiration switch, root extraction against transpiration, the leaf energy
// balance at the solved temperature, wet leaves and dead material, and the undefined cases.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "canopy/cantk.h"
#include "control/systm.h"
#include "leaft_column.h"
#include "properties/canhum.h"

namespace talm {
namespace {

using canopytest::Column;
using canopytest::makeColumn;
using canopytest::saturated;
using canopytest::setSpecies;

float sumXtract(const Column& c) {
  float S = 0.0f;
  for (int K = 1; K <= c.m.soil.NS; ++K) S += c.XTRACT(K);
  return S;
}

// Two calls as in one iteration of a step: the first starts every species afresh.
Column solved(Column c) {
  c.leaft(1);
  c.leaft(2);
  return c;
}

// ---------------------------------------------------------------------------------------------
// Stomatal resistance: the worked values of both models.

struct StomCase {
  const char* what;
  int ISTOMATE;
  float PLEAF, SWDOWN, TC, VAPDEF;
  float RSTOM;  // expected (s/m), with RSTOM0 = 100, PLEAF0 = -200, RSTEXP = 5
};

// Model 2 parameters: S1 = 100 W/m2, S2 = 0, S3 = 40, S4 = 25 C, S5 = 0.3, S6 = 0.5.
const StomCase STOMS[] = {
    {"open, model 1", 1, 0.0f, 0.0f, 20.0f, 0.0f, 100.0f},
    {"critical potential doubles", 1, -200.0f, 0.0f, 20.0f, 0.0f, 200.0f},
    {"leaf above zero is turgid", 1, 5.0f, 0.0f, 20.0f, 0.0f, 100.0f},
    {"light 500 W/m2", 2, 0.0f, 500.0f, 25.0f, 0.0f, 100.0f / (1100.0f * 500.0f / 600000.0f)},
    {"full light", 2, 0.0f, 1000.0f, 25.0f, 0.0f, 100.0f},
    {"at the low temperature", 2, 0.0f, 1000.0f, 0.0f, 0.0f, 100.0f / 0.0001f},
    {"negative deficit", 2, 0.0f, 1000.0f, 25.0f, -0.002f, 100.0f},
    {"darkness stays finite", 2, 0.0f, 0.0f, 25.0f, 0.0f, 100.0f / 0.0001f},
};

TEST(LeaftStomates, WorkedValuesOfBothModels) {
  Plants PL;
  PL.RSTOM0(1) = 100.0f;
  PL.RSTEXP(1) = 5.0f;
  PL.PLEAF0(1) = -200.0f;
  const float S[] = {100.0f, 0.0f, 40.0f, 25.0f, 0.3f, 0.5f};
  for (int k = 1; k <= 6; ++k) PL.STOMATE(1, k) = S[k - 1];
  PL.STOMATE(1, 10) = (40.0f - 25.0f) / (25.0f - 0.0f);
  for (const StomCase& k : STOMS) {
    SCOPED_TRACE(k.what);
    PL.ISTOMATE = k.ISTOMATE;
    float RSTOM = 0.0f, DRS = 0.0f;
    STOMATES(1, RSTOM, DRS, k.PLEAF, k.SWDOWN, k.TC, k.VAPDEF, PL, CONSTN{});
    EXPECT_NEAR(RSTOM, k.RSTOM, 1e-4f * k.RSTOM);
    EXPECT_TRUE(std::isfinite(DRS));
  }
  // The derivative against a central difference, on the closing side.
  PL.ISTOMATE = 1;
  for (float P : {-50.0f, -200.0f, -350.0f}) {
    float R1 = 0.0f, R2 = 0.0f, R0 = 0.0f, D = 0.0f, DUM = 0.0f;
    STOMATES(1, R0, D, P, 0.0f, 20.0f, 0.0f, PL, CONSTN{});
    STOMATES(1, R1, DUM, P + 0.5f, 0.0f, 20.0f, 0.0f, PL, CONSTN{});
    STOMATES(1, R2, DUM, P - 0.5f, 0.0f, 20.0f, 0.0f, PL, CONSTN{});
    EXPECT_NEAR(D, (R1 - R2) / 1.0f, 1e-3f * std::fabs(D) + 1e-4f) << P;
  }
}

// ---------------------------------------------------------------------------------------------
// Transpiration follows light and soil water and stops when the switch is off.

TEST(LeaftTranspiration, RisesWithRadiation) {
  float last = 0.0f;
  for (float F : {0.25f, 0.5f, 1.0f, 2.0f, 3.0f}) {
    Column c = makeColumn(3);
    for (int I = 1; I <= 3; ++I) c.m.radiation.SWCAN(1, I) *= F;
    c = solved(c);
    SCOPED_TRACE(F);
    EXPECT_GT(c.TRNSP(1), last);
    last = c.TRNSP(1);
  }
}

TEST(LeaftTranspiration, FallsAsTheSoilDries) {
  float last = 1.0f;
  for (float MAT : {-1.0f, -10.0f, -50.0f, -100.0f, -200.0f}) {
    Column c = makeColumn(3);
    for (int K = 1; K <= c.m.soil.NS; ++K) c.m.soil.MAT(K) = c.m.soil.MATDT(K) = MAT;
    c = solved(c);
    SCOPED_TRACE(MAT);
    EXPECT_LT(c.TRNSP(1), last);
    EXPECT_GE(c.TRNSP(1), 0.0f);
    last = c.TRNSP(1);
  }
}

// Night (little short-wave) and cold (air at or below TCCRIT) switch transpiration off through
// the roughness operation; nothing is transpired or extracted and the leaves are dry leaves.
TEST(LeaftTranspiration, ZeroAtNightAndBelowTheCriticalTemperature) {
  struct Case {
    const char* what;
    float SOLR, TA;
  } cases[] = {{"night", 5.0f, 20.0f}, {"cold", 400.0f, 1.0f}, {"at TCCRIT", 400.0f, 2.0f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Column c = makeColumn(3);
    Roughness rg = c.m.roughness;
    c.m.site.HEIGHT = 2.0f;
    c.m.canopyStructure.PLANTZ(1) = c.m.canopy.ZC(4);
    c.m.canopyStructure.HTORDR(1) = 1;
    SYSTM(rg, c.m.canopy, c.m.canopyStructure, c.m.canopyStructure.HTORDR,
          c.m.canopyStructure.PLANTZ, c.m.plants, c.m.snow, c.m.site, k.SOLR, k.TA);
    c.m.roughness.IEVAP = rg.IEVAP;
    ASSERT_EQ(c.m.roughness.IEVAP(1), 0);
    c = solved(c);
    EXPECT_EQ(c.TRNSP(1), 0.0f);
    EXPECT_EQ(c.TRNSP(2), 0.0f);
    EXPECT_EQ(sumXtract(c), 0.0f);
    for (int I = 1; I <= 3; ++I) EXPECT_EQ(c.ly.ETLYR(I), 0.0f);
  }
}

// Root extraction over the soil nodes adds up to the transpiration, also when the roots reach
// below the profile (fractions summing to less than 1), for several species and dry layers.
TEST(LeaftTranspiration, ExtractionSumsToTranspiration) {
  struct Case {
    const char* what;
    int NPLANT;
    float TOTROT;
    float MATTOP;
  } cases[] = {{"one species", 1, 1.0f, -5.0f},
               {"roots below the profile", 1, 0.6f, -5.0f},
               {"two species", 2, 0.6f, -5.0f},
               {"dry surface node", 2, 1.0f, -400.0f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Column c = makeColumn(3, k.NPLANT);
    for (int J = 1; J <= k.NPLANT; ++J) {
      c.m.canopyStructure.TOTROT(J) = k.TOTROT;
      for (int K = 1; K <= 4; ++K) c.m.canopyStructure.ROOTDN(J, K) = 0.25f * k.TOTROT;
    }
    c.m.soil.MAT(1) = c.m.soil.MATDT(1) = k.MATTOP;
    c = solved(c);
    float sum = 0.0f;
    for (int J = 1; J <= k.NPLANT; ++J) sum += c.TRNSP(J);
    EXPECT_GT(c.TRNSP(k.NPLANT + 1), 0.0f);
    EXPECT_NEAR(sum, c.TRNSP(k.NPLANT + 1), 1e-5f * sum);
    EXPECT_NEAR(sumXtract(c), c.TRNSP(k.NPLANT + 1), 1e-5f * sum);
    for (int K = 1; K <= c.m.soil.NS; ++K) EXPECT_GE(c.XTRACT(K), 0.0f);
  }
}

// At the solved leaf temperature the absorbed radiation goes into storage, sensible heat,
// long-wave change and latent heat of the water lost.
// The leaf boundary-layer resistances are set on the first iteration of a sub-step from the
// canopy air of that moment; a re-solution for changed solute concentrations (ITRSLT > 0, ITER
// back at 1) keeps them, so that it goes on with the equations it converged on.
// The driest rooted node and the one of largest potential per root conductance are kept from
// one solution to the next while the soil potentials stay. When the first node dries out after
// a solution in a uniform soil (which found it the wettest), a restart of the whole-plant
// estimate must start from a node that is still wet, not from the dried one, whose potential
// would shut the stomata at once.
TEST(LeaftTranspiration, KeptRootedNodesFollowTheSoil) {
  Column c = makeColumn(3);
  c.leaft(1);
  Soil& s = c.m.soil;
  s.MAT(1) = s.MATDT(1) = -5.0e5f;
  c.leaf.INIT(1) = 1;
  c.leaft(2);
  EXPECT_GT(c.TRNSP(1), 0.0f);
  EXPECT_EQ(c.leaf.MAXNODE(1), 2);
  EXPECT_EQ(c.leaf.MINNODE(1), 1);
}

TEST(LeaftResistances, KeptThroughReSolutions) {
  Column c = makeColumn(3);
  c.m.step.ITRSLT = 0;
  c.leaft(1);
  const float first = c.leaf.RHCAN(1, 2);
  ASSERT_GT(first, 0.0f);
  for (int I = 1; I <= 3; ++I) c.m.canopy.TCDT(I) += 15.0f;
  c.m.step.ITRSLT = 1;
  c.leaft(1);
  EXPECT_EQ(c.leaf.RHCAN(1, 2), first);
  c.m.step.ITRSLT = 0;
  c.leaft(1);
  EXPECT_NE(c.leaf.RHCAN(1, 2), first);
}

TEST(LeaftTranspiration, LeafEnergyBalanceCloses) {
  for (float F : {0.3f, 1.0f, 2.5f}) {
    Column c = makeColumn(3);
    for (int I = 1; I <= 3; ++I) c.m.radiation.SWCAN(1, I) *= F;
    c = solved(c);
    const Model& m = c.m;
    for (int I = 1; I <= 3; ++I) {
      SCOPED_TRACE(::testing::Message() << "radiation x" << F << " layer " << I);
      const float TL = m.canopy.TLCDT(1, I);
      const float TK = m.lwrbalSaved.TLCLWR(1, I) + TKELVIN;
      const float A1LWR = 8.0f * 0.5f * 1.0f * 0.95f * 5.6697e-8f * TK * TK * TK;
      const float GH = 1.0f * 1.25f * 1006.0f / c.leaf.RHCAN(1, I);
      const float CS = 0.1f * 1900.0f / 3600.0f;
      const float Q = m.radiation.SWCAN(1, I) + m.radiation.LWCAN(1, I);
      const float OUT = CS * (TL - m.canopy.TLC(1, I)) + GH * (TL - m.canopy.TCDT(I)) +
                        A1LWR * (TL - m.lwrbalSaved.TLCLWR(1, I)) +
                        m.constn.LV * c.leaf.ETCAN(1, I);
      EXPECT_NEAR(OUT, Q, 0.01f * (GH + CS + A1LWR));
      EXPECT_GT(c.leaf.ETCAN(1, I), 0.0f);
      EXPECT_NEAR(c.ly.HEATC(I), GH * (TL - m.canopy.TCDT(I)), 1e-3f * GH);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Wet leaves: evaporation or dew, and water used up within the step.

TEST(LeaftWetLeaves, InterceptedWaterEvaporatesCondensesOrRunsOut) {
  struct Case {
    const char* what;
    float PCAN, HUM, TAIR, TLEAF;
  } cases[] = {{"evaporation", 1e-3f, 0.6f, 20.0f, 20.0f},
               {"dew on cool leaves", 1e-3f, 1.0f, 20.0f, 15.0f},
               {"used up", 1e-6f, 0.6f, 20.0f, 20.0f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Column c = makeColumn(2, 1, k.TAIR);
    Canopy& can = c.m.canopy;
    can.PCAN(1) = k.PCAN;
    for (int I = 1; I <= 2; ++I) {
      can.VAPCDT(I) = k.HUM * saturated(k.TAIR);
      can.TLC(1, I) = can.TLCDT(1, I) = k.TLEAF;
      c.m.radiation.SWCAN(1, I) = k.TLEAF < k.TAIR ? 0.0f : c.m.radiation.SWCAN(1, I);
      c.m.radiation.LWCAN(1, I) = k.TLEAF < k.TAIR ? -80.0f : -30.0f;
    }
    c.m.lwrbalSaved.TLCLWR = can.TLCDT;
    c = solved(c);
    const float PEVAP = c.ly.ETLYR(1) + c.ly.ETLYR(2);
    if (k.PCAN > 1e-5f) {
      EXPECT_NEAR(c.m.canopy.PCANDT(1), k.PCAN - 3600.0f * c.TRNSP(1) / 1000.0f, 1e-9f);
      if (k.HUM < 1.0f) EXPECT_LT(c.m.canopy.PCANDT(1), k.PCAN);
      else EXPECT_GT(c.m.canopy.PCANDT(1), k.PCAN);
      EXPECT_EQ(c.TRNSP(2), 0.0f);  // no transpiration while the leaves are wet
      EXPECT_NEAR(PEVAP, c.TRNSP(1), 1e-6f * std::fabs(PEVAP));
    } else {
      // All the water evaporates, then the leaves transpire for the rest of the step.
      EXPECT_EQ(c.m.canopy.PCANDT(1), 0.0f);
      EXPECT_GT(c.TRNSP(2), 0.0f);
      EXPECT_NEAR(c.TRNSP(1), k.PCAN * 1000.0f / 3600.0f + c.TRNSP(2), 1e-3f * c.TRNSP(1));
      EXPECT_NEAR(sumXtract(c), c.TRNSP(2), 1e-5f * c.TRNSP(2));
      EXPECT_NEAR(PEVAP, c.TRNSP(1), 1e-4f * c.TRNSP(1));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Dead material: at rest in equilibrium; with two dead species in a layer the pool of water
// loses exactly what the species give to the air.

TEST(LeaftDeadMaterial, EquilibriumIsAtRest) {
  Column c = makeColumn(2);
  setSpecies(c, 1, 0, 0.5f, 0.2f);
  float WEQ = 0.0f, HUM = 0.6f, DH = 0.0f;
  CANHUM(2, HUM, DH, WEQ, 20.0f, c.m.plants.CANMA, c.m.plants.CANMB, c.m.constn);
  for (int I = 1; I <= 2; ++I) {
    c.m.canopy.WCAN(I) = c.m.canopy.WCANDT(I) = WEQ;
    c.m.radiation.SWCAN(1, I) = 0.0f;
    c.m.radiation.LWCAN(1, I) = 0.0f;
  }
  c = solved(c);
  for (int I = 1; I <= 2; ++I) {
    EXPECT_NEAR(c.m.canopy.WCANDT(I), WEQ, 1e-4f * WEQ);
    EXPECT_NEAR(c.m.canopy.TLCDT(1, I), 20.0f, 0.01f);
  }
  EXPECT_NEAR(c.TRNSP(1), 0.0f, 1e-9f);
}

TEST(LeaftDeadMaterial, SharedPoolLosesWhatItsSpeciesEvaporate) {
  struct Case {
    const char* what;
    float W0, HUM, D1, D2;
  } cases[] = {{"drying, equal masses", 0.6f, 0.4f, 0.2f, 0.2f},
               {"drying, unequal masses", 0.6f, 0.4f, 0.05f, 0.4f},
               {"wetting from moist air", 0.05f, 0.95f, 0.3f, 0.1f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Column c = makeColumn(2, 3);
    setSpecies(c, 1, 0, 0.5f, k.D1);
    setSpecies(c, 3, 0, 0.8f, k.D2);
    for (int I = 1; I <= 2; ++I) {
      c.m.canopy.WCAN(I) = c.m.canopy.WCANDT(I) = k.W0;
      c.m.canopy.VAPCDT(I) = k.HUM * saturated(20.0f);
    }
    Column s = solved(c);
    float LOST = 0.0f, GIVEN = 0.0f;
    for (int I = 1; I <= 2; ++I) {
      LOST += (k.W0 - s.m.canopy.WCANDT(I)) * (k.D1 + k.D2) / 3600.0f;
      GIVEN += s.leaf.ETCAN(1, I) + s.leaf.ETCAN(3, I);
    }
    EXPECT_NEAR(s.TRNSP(1) + s.TRNSP(3), LOST, 1e-4f * std::fabs(LOST));
    EXPECT_NEAR(GIVEN, LOST, 1e-4f * std::fabs(LOST));
    EXPECT_NE(LOST, 0.0f);
    if (k.HUM < 0.5f) EXPECT_GT(LOST, 0.0f);
    else EXPECT_LT(LOST, 0.0f);
    EXPECT_EQ(s.TRNSP(4), s.TRNSP(2));  // dead material is not transpiration
  }
}

// ---------------------------------------------------------------------------------------------
// Cases the layout does not expect: each gives finite, balanced results.

TEST(LeaftEdgeCases, SpeciesWithoutRootsLayerWithoutLeavesNoLeafArea) {
  {
    SCOPED_TRACE("transpiring species without roots");
    Column c = makeColumn(3);
    for (int K = 1; K <= c.m.soil.NS; ++K) c.m.canopyStructure.ROOTDN(1, K) = 0.0f;
    c = solved(c);
    EXPECT_EQ(c.TRNSP(1), 0.0f);
    EXPECT_EQ(sumXtract(c), 0.0f);
    for (int I = 1; I <= 3; ++I) EXPECT_TRUE(std::isfinite(c.m.canopy.TLCDT(1, I)));
  }
  {
    SCOPED_TRACE("a layer without leaves");
    Column c = makeColumn(3);
    c.m.canopyStructure.CANLAI(1, 2) = 0.0f;
    c.m.canopyStructure.RLEAF(1, 2) = 0.0f;
    c.m.canopyStructure.TOTLAI(1) = 2.0f;
    c.m.transmission.DIFKL(1, 2) = c.m.transmission.DIFKL(2, 2) = 0.0f;
    c = solved(c);
    EXPECT_EQ(c.ly.HEATC(2), 0.0f);
    EXPECT_EQ(c.ly.ETLYR(2), 0.0f);
    EXPECT_EQ(c.ly.DTLDTC(2), 1.0f);
    EXPECT_GT(c.TRNSP(1), 0.0f);
    EXPECT_NEAR(sumXtract(c), c.TRNSP(2), 1e-5f * c.TRNSP(2));
  }
  {
    SCOPED_TRACE("a species without leaf area");
    Column c = makeColumn(2, 2);
    c.m.canopyStructure.TOTLAI(2) = 0.0f;
    const Column one = solved(makeColumn(2, 1));
    c = solved(c);
    EXPECT_EQ(c.TRNSP(2), 0.0f);
    EXPECT_GT(c.TRNSP(1), 0.0f);
    for (int I = 1; I <= 2; ++I) EXPECT_TRUE(std::isfinite(c.ly.DTLDTC(I)));
    EXPECT_NEAR(c.TRNSP(3), one.TRNSP(2), 0.05f * one.TRNSP(2));
  }
  {
    SCOPED_TRACE("saturated soil, leaf potential starting at zero");
    Column c = makeColumn(2);
    for (int K = 1; K <= c.m.soil.NS; ++K) c.m.soil.MAT(K) = c.m.soil.MATDT(K) = 0.5f;
    c = solved(c);
    EXPECT_GT(c.TRNSP(1), 0.0f);
    EXPECT_TRUE(std::isfinite(c.leaf.PXYLEM(1)));
    EXPECT_NEAR(sumXtract(c), c.TRNSP(2), 1e-5f * c.TRNSP(2));
  }
}

// ---------------------------------------------------------------------------------------------
// Turbulent conductances in the canopy.

TEST(LeaftCantk, StabilityStillAirAndEqualWinds) {
  Column c = makeColumn(3);
  const Model& m = c.m;
  auto con = [&](const Array1<float, MXCAN + 1>& TC, const Turbulence& TB) {
    Array1<float, MXCAN> CON{};
    CantkSaved sv;
    CANTK(1, true, 3, CON, TC, m.canopy.ZC, m.roughness, TB, m.constn, sv);
    return CON;
  };
  Array1<float, MXCAN + 1> T = m.canopy.TCDT;
  const Array1<float, MXCAN> neutral = con(T, m.turbulence);
  T(1) = 22.0f;  // warm air above: stable top segment
  const Array1<float, MXCAN> stable = con(T, m.turbulence);
  T(1) = 18.0f;  // cool air above: unstable
  const Array1<float, MXCAN> unstable = con(T, m.turbulence);
  EXPECT_LT(stable(1), neutral(1));
  EXPECT_GT(unstable(1), neutral(1));
  EXPECT_EQ(stable(2), neutral(2));
  // A very stable segment takes the stability bound: a larger inversion changes nothing.
  T(1) = 60.0f;
  const Array1<float, MXCAN> bound1 = con(T, m.turbulence);
  T(1) = 80.0f;
  EXPECT_NEAR(con(T, m.turbulence)(1), bound1(1), 1e-6f * bound1(1));
  // Equal winds at neighbouring nodes: the limit of vanishing shear.
  Turbulence tb = m.turbulence;
  tb.WINDC(2) = tb.WINDC(1);
  T(1) = 80.0f;
  EXPECT_NEAR(con(T, tb)(1), bound1(1), 1e-6f * bound1(1));
  T(1) = m.canopy.TCDT(1);
  const float iso = con(T, tb)(1);
  EXPECT_TRUE(std::isfinite(iso));
  EXPECT_NEAR(iso, neutral(1), 1e-6f * neutral(1));
  // No wind: still-air conduction.
  tb = m.turbulence;
  tb.USTAR = 0.0f;
  tb.WINDC.fill(0.0f);
  const Array1<float, MXCAN> still = con(T, tb);
  for (int I = 1; I <= 3; ++I) EXPECT_NEAR(still(I), 0.025f / 0.25f, 1e-6f);
  for (int I = 1; I <= 3; ++I) EXPECT_GT(neutral(I), 0.025f / 0.25f);
}

// Within the iterations of a sub-step the stability of a segment follows the temperatures by
// moves that are halved on every overshoot: temperatures swinging about the isothermal state,
// which make the stability jump between its bounds, leave a conductance that settles between
// the stable and the unstable one; the next sub-steps double the moves again, so that steady
// temperatures bring back the conductance that goes with them.
TEST(LeaftCantk, StabilitySettlesWhenTemperaturesSwing) {
  Column c = makeColumn(3);
  const Model& m = c.m;
  CantkSaved sv;
  Array1<float, MXCAN> CON{};
  Array1<float, MXCAN + 1> warm = m.canopy.TCDT, cool = m.canopy.TCDT;
  warm(1) += 40.0f;  // stable top segment, at the bound
  cool(1) -= 40.0f;  // unstable
  Array1<float, MXCAN> stable{}, unstable{};
  CANTK(1, true, 3, stable, warm, m.canopy.ZC, m.roughness, m.turbulence, m.constn, sv);
  CANTK(1, true, 3, unstable, cool, m.canopy.ZC, m.roughness, m.turbulence, m.constn, sv);
  ASSERT_LT(stable(1), unstable(1));
  std::vector<float> seen;
  for (int ITER = 2; ITER <= 12; ++ITER) {
    CANTK(ITER, false, 3, CON, ITER % 2 == 0 ? warm : cool, m.canopy.ZC, m.roughness, m.turbulence, m.constn, sv);
    seen.push_back(CON(1));
  }
  for (const float v : seen) {
    EXPECT_GE(v, stable(1) * (1.0f - 1e-5f));
    EXPECT_LE(v, unstable(1) * (1.0f + 1e-5f));
  }
  const float lastSwing = std::fabs(seen[10] - seen[9]);
  EXPECT_LT(lastSwing, 0.01f * (unstable(1) - stable(1)));
  for (int step = 1; step <= 12; ++step) {
    CANTK(1, true, 3, CON, warm, m.canopy.ZC, m.roughness, m.turbulence, m.constn, sv);
  }
  EXPECT_NEAR(CON(1), stable(1), 1e-5f * stable(1));
}

}  // namespace
}  // namespace talm
