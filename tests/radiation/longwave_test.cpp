// Long-wave balance, its Jacobian terms and the node sources.
#include <gtest/gtest.h>

#include <cmath>

#include "radiation/lwratm.h"
#include "radiation/lwrbal.h"
#include "radiation/lwrmat.h"
#include "radiation/source.h"

namespace talm {
namespace {

// Checks the long-wave side of the radiation code against hand-worked values, energy closure and
// finite differences. An LwColumn holds a whole column with its start and end temperatures; the
// setters and with... methods lay it out, run() passes it to LWRBAL, and the tests read the fluxes
// and gains back from R. LWRATM, LWRMAT and SOURCE are called directly on the parts of such a
// column. L carries state from one run() to the next, so a copied column takes that state along
// unless the test resets it.
constexpr float SIGMA = 5.6697e-8f;
// Black-body emission in W/m2 for a temperature in Celsius. The expected kelvin values in the
// tests use the same 273.16 offset: 10 C is 283.16 K and gives 364.49 W/m2.
float black(float tc) {
  const float tk = tc + 273.16f;
  return SIGMA * tk * tk * tk * tk;
}

// A column of soil with optional snow, residue and canopy, its iterate and the air above.
struct LwColumn {
  Canopy can;
  Snow snow;
  Residue res;
  Soil soil;
  StepControl step;
  TransmissionState T;
  Radiation R;
  // State that LWRBAL keeps between calls; assigning LwrbalSaved{} makes the next run a first
  // balance again.
  LwrbalSaved L;
  float CLOUDS = 0.0f;

  // Air and soil get equal start and end values, so the time weights have no effect until a test
  // separates the two. WDT and WT must add up to 1.
  LwColumn() {
    soil.NS = 6;
    step.TA = step.TADT = 20.0f;
    step.VAPA = step.VAPADT = 0.01f;
    step.W.WDT = 0.6f;
    step.W.WT = 0.4f;
    setSoil(20.0f, 20.0f);
  }
  void setSoil(float t, float tdt) {
    soil.TS(1) = t;
    soil.TSDT(1) = tdt;
  }
  // Needs n of at least 1, because node 1 is written whatever n is. The end temperature of the top
  // node is set after the loop, which would otherwise overwrite it; the deeper nodes keep t at
  // both ends of the step.
  void withSnow(int n, float t, float tdt) {
    snow.NSP = n;
    for (int I = 1; I <= n; ++I) snow.TSP(I) = snow.TSPDT(I) = t;
    snow.TSPDT(1) = tdt;
  }
  // TDIFFU is filled by hand (0.4, 0.5, 0.6 for three nodes) because no short-wave balance runs
  // here to set it. Temperatures and transmissivities differ from node to node, so a mixed-up
  // index changes the result.
  void withResidue(int n, float t) {
    res.NR = n;
    for (int I = 1; I <= n; ++I) {
      res.TR(I) = res.TRDT(I) = t + static_cast<float>(I);
      T.TDIFFU(I) = 0.3f + 0.1f * static_cast<float>(I);
    }
  }
  // Two species in NC layers with a hand-made diffuse transmission state.
  void withCanopy(int nc) {
    can.NC = nc;
    can.NPLANT = 2;
    for (int I = 1; I <= nc; ++I) {
      // Row 3 must stay the sum of the species and TDIFFC must be exp(-sum), or the layers would
      // not be consistent. In layer 1 that is 0.6 + 0.3 = 0.9 and a transmissivity of 0.407.
      T.DIFKL(1, I) = 0.4f + 0.2f * static_cast<float>(I);
      T.DIFKL(2, I) = 0.3f;
      T.DIFKL(3, I) = T.DIFKL(1, I) + T.DIFKL(2, I);
      T.TDIFFC(I) = std::exp(-T.DIFKL(3, I));
      for (int J = 1; J <= 2; ++J) {
        can.TLC(J, I) = 18.0f + static_cast<float>(J + I);
        // Ending one degree above the start makes it visible which of the two leaf temperatures
        // the balance uses.
        can.TLCDT(J, I) = can.TLC(J, I) + 1.0f;
      }
    }
    T.FDDU(1) = 0.667f;
    T.FDDU(2) = 0.5f;
  }
  void run() { LWRBAL(R, L, can, snow, res, soil, step, CLOUDS, T, LWRCOF{}); }
  // Canopy gains are taken from the row NPLANT + 1, which holds the layer totals; adding the
  // species rows as well would count them twice. LWSNOW counts only when there is snow.
  float absorbedBelowTop() const {
    float sum = R.LWSOIL + (snow.NSP > 0 ? R.LWSNOW : 0.0f);
    for (int I = 1; I <= res.NR; ++I) sum += R.LWRES(I);
    for (int I = 1; I <= can.NC; ++I) sum += R.LWCAN(can.NPLANT + 1, I);
    return sum;
  }
};

// Sky radiation at 20 C with 0.01 kg/m3 of vapour: vapour pressure 1.3541 kPa, clear-sky
// 322.99 W/m2 (emissivity 0.7713 of the black body's 418.77 W/m2).
TEST(SkyRadiation, ClearAndCloudyWorkedCase) {
  struct Case {
    float clouds, above;
  };
  // Partial cloud is interpolated linearly between the clear and the overcast sky, so half cover
  // gives 363.22. The overcast value is 0.84 x 418.77 + 0.16 x 322.99 = 403.45.
  const Case cases[] = {{0.0f, 322.986f}, {0.5f, 0.5f * (322.986f + 403.447f)}, {1.0f, 403.447f}};
  for (const Case& c : cases) {
    LwColumn col;
    float above = 0.0f;
    LWRATM(above, c.clouds, col.step, LWRCOF{});
    EXPECT_NEAR(above, c.above, 0.02f) << c.clouds;
  }
}

// Column a reaches the same weighted air as b from different ends. Using only the end values would
// give 20 C, and a plain mean 15 C, instead of 16 C, and the two skies would differ.
TEST(SkyRadiation, UsesTheTimeWeightedAir) {
  LwColumn a, b;
  a.step.TA = 10.0f;
  a.step.TADT = 20.0f;
  a.step.VAPA = 0.006f;
  a.step.VAPADT = 0.01f;
  b.step.TA = b.step.TADT = 16.0f;             // 0.6 x 20 + 0.4 x 10
  b.step.VAPA = b.step.VAPADT = 0.0084f;       // 0.6 x 0.01 + 0.4 x 0.006
  float ea = 0.0f, eb = 0.0f;
  LWRATM(ea, 0.3f, a.step, LWRCOF{});
  LWRATM(eb, 0.3f, b.step, LWRCOF{});
  EXPECT_NEAR(ea, eb, 1e-3f);
}

// A bare surface at the air temperature loses long-wave; cloud cuts the loss, and full cloud
// leaves 0.16 of the clear-sky loss: the sky then radiates 0.84 sigma Ta^4 + 0.16 CLEAR.
TEST(BareSurface, LongWaveBalanceUnderCloud) {
  for (float ta : {-10.0f, 5.0f, 20.0f}) {
    // The cloud values must run upwards from 0: the first pass stores clearLoss for the check at
    // full cover, and each later one must lose less than the one before.
    float clearLoss = 0.0f, last = -1.0e9f;
    for (float clouds : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
      LwColumn c;
      c.step.TA = c.step.TADT = ta;
      c.step.VAPA = c.step.VAPADT = 0.003f;
      c.setSoil(ta, ta);
      c.CLOUDS = clouds;
      c.run();
      EXPECT_LT(c.R.LWSOIL, 0.0f) << ta << " " << clouds;
      EXPECT_GT(c.R.LWSOIL, last) << ta << " " << clouds;
      last = c.R.LWSOIL;
      if (clouds == 0.0f) clearLoss = c.R.LWSOIL;
      // Bare soil: the surface takes 0.95 of the sky and emits; the rest is reflected.
      EXPECT_NEAR(c.R.LWSOIL, 0.95f * (c.R.LWDOWN(1) - black(ta)), 1e-3f);
      EXPECT_NEAR(c.R.LWUP(1), 0.05f * c.R.LWDOWN(1) + 0.95f * black(ta), 1e-3f);
      EXPECT_NEAR(c.R.LWDOWN(1) - c.R.LWUP(1), c.R.LWSOIL, 1e-3f);
      if (clouds == 1.0f) {
        EXPECT_NEAR(c.R.LWSOIL, 0.16f * clearLoss, 1e-3f);
        // Inverts sigma T^4 to get the temperature of a black sky with the same flux. Even an
        // overcast sky stays colder than the air, since only the 0.84 share radiates at the full
        // black-body rate.
        const float tsky = std::pow(c.R.LWDOWN(1) / SIGMA, 0.25f) - 273.16f;
        EXPECT_LT(tsky, ta);
      }
    }
  }
}

// The two columns differ only by one degree in the end temperature, so the difference of their
// balances isolates the linear term 4 x WDT x T^3, taken at the start temperature. For a weight of
// 0.6 at 10 C that is about 2.93 W/m2.
TEST(BareSurface, EmissionIsLinearisedWithTheEndWeight) {
  for (float wdt : {0.5f, 0.6f, 1.0f}) {
    LwColumn same, warmer;
    same.step.W = {wdt, 1.0f - wdt, 3600.0f};
    warmer.step.W = same.step.W;
    same.setSoil(10.0f, 10.0f);
    warmer.setSoil(10.0f, 11.0f);
    same.run();
    warmer.run();
    const float tk = 283.16f;
    // Unchanged temperature: exactly emissivity x sigma T^4, whatever the weight.
    EXPECT_NEAR(same.R.LWDOWN(1) * 0.95f - same.R.LWSOIL, 0.95f * black(10.0f), 1e-3f);
    EXPECT_NEAR(same.R.LWSOIL - warmer.R.LWSOIL, 0.95f * SIGMA * 4.0f * wdt * tk * tk * tk,
                2e-3f);
  }
}

TEST(Snow, OnlyTheTopNodeExchangesAndBuriedResidueIsSilent) {
  LwColumn c;
  c.withSnow(3, -5.0f, -4.0f);
  c.withResidue(2, 0.0f);
  // Stale values show that the balance itself zeroes buried residue rather than merely skipping
  // it.
  c.R.LWRES(1) = c.R.LWRES(2) = 99.0f;
  c.run();
  // This is T^4 + 4 T^3 x WDT x dT with T^3 factored out: the top node warms by 1 degree at weight
  // 0.6, so the bracket is 268.16 + 2.4.
  const float emit = 0.9f * SIGMA * std::pow(268.16f, 3.0f) * (268.16f + 4.0f * 0.6f);
  EXPECT_NEAR(c.R.LWSNOW, 0.9f * c.R.LWDOWN(1) - emit, 2e-3f);
  EXPECT_NEAR(c.R.LWUP(1), 0.1f * c.R.LWDOWN(1) + emit, 2e-3f);
  EXPECT_FLOAT_EQ(c.R.LWSOIL, 0.0f);
  EXPECT_FLOAT_EQ(c.R.LWRES(1), 0.0f);
  EXPECT_FLOAT_EQ(c.R.LWRES(2), 0.0f);
}

// Net long-wave into the column at its top equals what its materials gain.
struct LwCase {
  const char* name;
  int nc, nsp, nr;
};
class LongWaveClosure : public ::testing::TestWithParam<LwCase> {};

TEST_P(LongWaveClosure, NetAtTheTopEqualsTheGains) {
  const LwCase& k = GetParam();
  for (float clouds : {0.0f, 1.0f}) {
    LwColumn c;
    c.CLOUDS = clouds;
    // Start and end differ so that the linearised part of the emission also has to close.
    c.setSoil(14.0f, 15.5f);
    if (k.nc > 0) c.withCanopy(k.nc);
    if (k.nsp > 0) c.withSnow(k.nsp, -2.0f, -1.0f);
    if (k.nr > 0) c.withResidue(k.nr, 12.0f);
    c.run();
    EXPECT_NEAR(c.R.LWDOWN(1) - c.R.LWUP(1), c.absorbedBelowTop(), 2e-3f) << k.name;
    for (int I = 1; I <= k.nc; ++I) {
      const float net = c.R.LWDOWN(I) + c.R.LWUP(I + 1) - c.R.LWDOWN(I + 1) - c.R.LWUP(I);
      EXPECT_NEAR(net, c.R.LWCAN(3, I), 2e-3f) << k.name << " layer " << I;
      EXPECT_NEAR(c.R.LWCAN(1, I) + c.R.LWCAN(2, I), c.R.LWCAN(3, I), 1e-3f);
      // After a run TLCLWR must hold the end leaf temperatures; the start ones are a degree lower
      // and would fail here.
      for (int J = 1; J <= 2; ++J) EXPECT_FLOAT_EQ(c.L.TLCLWR(J, I), c.can.TLCDT(J, I));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Columns, LongWaveClosure,
                         ::testing::Values(LwCase{"bare soil", 0, 0, 0},
                                           LwCase{"residue over soil", 0, 0, 3},
                                           LwCase{"one residue node", 0, 0, 1},
                                           LwCase{"snow over residue", 0, 2, 2},
                                           LwCase{"canopy over soil", 2, 0, 0},
                                           LwCase{"canopy over residue", 3, 0, 2},
                                           LwCase{"canopy over snow", 2, 3, 0}));

// Air and soil have equal start and end temperatures in both columns, so the weight could only act
// through the leaves, whose two temperatures differ. Equal gains therefore show that leaf emission
// does not use it.
TEST(Canopy, LeafEmissionIgnoresTheTimeWeightAndBareLayersAreTransparent) {
  LwColumn a, b;
  for (LwColumn* c : {&a, &b}) {
    c->withCanopy(3);
    // An empty layer needs both settings: zero interception in every row and the matching
    // transmissivity exp(0) = 1.
    c->T.DIFKL(1, 2) = c->T.DIFKL(2, 2) = c->T.DIFKL(3, 2) = 0.0f;  // layer 2 without leaves
    c->T.TDIFFC(2) = 1.0f;
  }
  b.step.W = {1.0f, 0.0f, 3600.0f};
  a.run();
  b.run();
  for (int I = 1; I <= 3; ++I)
    for (int J = 1; J <= 3; ++J) EXPECT_FLOAT_EQ(a.R.LWCAN(J, I), b.R.LWCAN(J, I));
  EXPECT_FLOAT_EQ(a.R.LWCAN(3, 2), 0.0f);
  // Levels 2 and 3 enclose the empty layer, so both fluxes must cross it unchanged.
  EXPECT_FLOAT_EQ(a.R.LWDOWN(2), a.R.LWDOWN(3));
  EXPECT_FLOAT_EQ(a.R.LWUP(2), a.R.LWUP(3));
}


// The long-wave balance keeps the part of its system that does not depend on the temperatures
// from one iteration to the next. After any of its inputs changes (a new step's transmission,
// another layout, snow beneath) a balance that kept it must give what a first balance gives.
TEST(Canopy, TheKeptSystemFollowsEveryChangeOfItsInputs) {
  struct Change {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything and change
    // only the column they are given.
    void (*apply)(LwColumn&);
  };
  const Change changes[] = {
      {"interception of one species", [](LwColumn& c) { c.T.DIFKL(2, 2) = 0.1f; }},
      {"layer sum of the interception", [](LwColumn& c) { c.T.DIFKL(3, 1) = 1.5f; }},
      {"gap transmissivity", [](LwColumn& c) { c.T.TDIFFC(2) = 0.2f; }},
      {"back-scattered share", [](LwColumn& c) { c.T.FDDU(1) = 0.9f; }},
      {"residue transmissivity", [](LwColumn& c) { c.T.TDIFFU(1) = 0.8f; }},
      {"one layer fewer", [](LwColumn& c) { c.can.NC = 2; }},
      {"one residue node fewer", [](LwColumn& c) { c.res.NR = 1; }},
      {"snow beneath the canopy", [](LwColumn& c) { c.withSnow(2, -1.0f, -0.5f); }},
  };
  for (const Change& k : changes) {
    LwColumn kept;
    kept.withCanopy(3);
    kept.withResidue(2, 5.0f);
    // This first run fills L before the change; without it the second run would have nothing kept
    // to go stale.
    kept.run();
    k.apply(kept);
    // The copy is taken after the change and before the second run, so both columns have identical
    // inputs and differ only in L. R is copied too, so entries that a smaller layout no longer
    // writes still match. The comparison is exact, without a tolerance.
    LwColumn fresh = kept;
    fresh.L = LwrbalSaved{};
    kept.run();
    fresh.run();
    EXPECT_EQ(kept.R.LWCAN, fresh.R.LWCAN) << k.what;
    EXPECT_EQ(kept.R.LWRES, fresh.R.LWRES) << k.what;
    EXPECT_EQ(kept.R.LWDOWN, fresh.R.LWDOWN) << k.what;
    EXPECT_EQ(kept.R.LWUP, fresh.R.LWUP) << k.what;
    EXPECT_EQ(kept.R.LWSOIL, fresh.R.LWSOIL) << k.what;
  }
}

// Gain of node "gain" after warming node "warm" by dT; nodes are identified by a small enum.
enum class Node { Soil, SnowTop, Res1, Res2 };
// Returns a reference so that difference() can shift the temperature in place. It is the end
// temperature because the Jacobian is taken with respect to the end of the step. A new Node needs
// a case here and in gainOf().
float& endTemp(LwColumn& c, Node n) {
  switch (n) {
    case Node::Soil: return c.soil.TSDT(1);
    case Node::SnowTop: return c.snow.TSPDT(1);
    case Node::Res1: return c.res.TRDT(1);
    case Node::Res2: return c.res.TRDT(2);
  }
  return c.soil.TSDT(1);
}
float gainOf(const LwColumn& c, Node n) {
  switch (n) {
    case Node::Soil: return c.R.LWSOIL;
    case Node::SnowTop: return c.R.LWSNOW;
    case Node::Res1: return c.R.LWRES(1);
    case Node::Res2: return c.R.LWRES(2);
  }
  return 0.0f;
}
// Central difference over plus and minus 0.5 degrees, run on copies so that base is unchanged. For
// soil and snow the emission is linear in the end temperature, so the step width adds no
// truncation error there.
float difference(const LwColumn& base, Node gain, Node warm) {
  const float h = 0.5f;
  LwColumn up = base, down = base;
  endTemp(up, warm) += h;
  endTemp(down, warm) -= h;
  up.run();
  down.run();
  return (gainOf(up, gain) - gainOf(down, gain)) / (2.0f * h);
}

struct JacCase {
  const char* name;
  int nsp, nr;
  Node gain, warm;
  char entry;     // 'A', 'B' or 'C' of the gaining node's row
  // Rows count the nodes from the top down: with two residue nodes they are rows 1 and 2 and the
  // soil surface is row 3.
  int row;
  float relTol;   // the coupling terms leave out multiple reflections between the layers
};
class LongWaveJacobian : public ::testing::TestWithParam<JacCase> {};

TEST_P(LongWaveJacobian, MatchesFiniteDifferences) {
  const JacCase& k = GetParam();
  for (float wdt : {0.6f, 1.0f}) {
    LwColumn c;
    // LWRMAT and run() must see the same weights, since the derivative with respect to an end
    // temperature scales with WDT.
    c.step.W = {wdt, 1.0f - wdt, 3600.0f};
    c.setSoil(8.0f, 9.0f);
    if (k.nsp > 0) c.withSnow(k.nsp, -6.0f, -5.0f);
    if (k.nr > 0) c.withResidue(k.nr, 10.0f);
    Systems S;
    LWRMAT(S, c.can, c.snow, c.res, c.soil, c.T, LWRCOF{}, c.step.W);
    // A couples a row to the node above, B is its own term and C couples it to the node below.
    // Residue 2 thus finds residue 1 in A and the soil in C.
    const float term = k.entry == 'A' ? S.A1(k.row) : k.entry == 'B' ? S.B1(k.row) : S.C1(k.row);
    const float fd = difference(c, k.gain, k.warm);
    EXPECT_NEAR(term, fd, k.relTol * std::fabs(fd) + 1e-4f) << k.name << " WDT " << wdt;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LongWaveJacobian,
    ::testing::Values(
        JacCase{"bare soil: own term", 0, 0, Node::Soil, Node::Soil, 'B', 1, 1e-3f},
        JacCase{"snow top: own term", 2, 0, Node::SnowTop, Node::SnowTop, 'B', 1, 1e-3f},
        JacCase{"residue 1: own term", 0, 2, Node::Res1, Node::Res1, 'B', 1, 0.05f},
        JacCase{"residue 2: own term", 0, 2, Node::Res2, Node::Res2, 'B', 2, 0.05f},
        JacCase{"residue 1 from residue 2", 0, 2, Node::Res1, Node::Res2, 'C', 1, 0.05f},
        JacCase{"residue 2 from residue 1", 0, 2, Node::Res2, Node::Res1, 'A', 2, 0.05f},
        JacCase{"residue 2 from soil", 0, 2, Node::Res2, Node::Soil, 'C', 2, 0.05f},
        JacCase{"soil from residue 2", 0, 2, Node::Soil, Node::Res2, 'A', 3, 0.05f},
        JacCase{"soil under residue: own term", 0, 2, Node::Soil, Node::Soil, 'B', 3, 0.05f}));

TEST(LongWaveJacobianRows, AssignedRowsClearThePreviousIteration) {
  struct Case {
    const char* name;
    // Copied to ICESPT(1); when it is 1, the own term of the top snow node is expected to be zero.
    int nc, nsp, nr, liquidTop;
  };
  const Case cases[] = {{"snow over residue", 0, 3, 2, 0},
                        {"wet snow over residue", 0, 3, 2, 1},
                        {"canopy over bare soil", 2, 0, 0, 0},
                        {"canopy over snow", 2, 1, 1, 0}};
  for (const Case& k : cases) {
    LwColumn c;
    if (k.nc > 0) c.withCanopy(k.nc);
    if (k.nsp > 0) c.withSnow(k.nsp, -3.0f, -3.0f);
    if (k.nr > 0) c.withResidue(k.nr, 0.0f);
    c.snow.ICESPT(1) = k.liquidTop;
    Systems S;
    // The marker 99 tells a row that LWRMAT assigned from one that it left alone.
    S.A1.fill(99.0f);
    S.B1.fill(99.0f);
    S.C1.fill(99.0f);
    LWRMAT(S, c.can, c.snow, c.res, c.soil, c.T, LWRCOF{}, c.step.W);
    const LWRCOF lw;
    for (int I = 1; I <= k.nc; ++I) {
      EXPECT_FLOAT_EQ(S.B1(I), 0.0f) << k.name;
      EXPECT_FLOAT_EQ(S.C1(I), 0.0f) << k.name;
      EXPECT_FLOAT_EQ(S.A1(I + 1), 0.0f) << k.name;
    }
    // The canopy layers take rows 1 to nc, so this is the first row beneath them, for instance row
    // 3 under two layers.
    const int top = k.nc + 1;
    if (k.nsp > 0) {
      const float tk = 270.16f;
      const float own = k.liquidTop ? 0.0f : -lw.EMITSP * 4.0f * SIGMA * 0.6f * tk * tk * tk;
      EXPECT_NEAR(S.B1(top), own, 1e-6f) << k.name;
      // With a single snow node the bottom row is also the top row and holds the own term, so the
      // zero check must be skipped. The interior check needs three nodes or more: with two, top +
      // 1 is the bottom row.
      if (k.nsp > 1) {
        EXPECT_FLOAT_EQ(S.B1(top + k.nsp - 1), 0.0f) << k.name;
        EXPECT_FLOAT_EQ(S.B1(top + 1), 99.0f) << k.name;  // interior snow rows are left alone
      }
      EXPECT_FLOAT_EQ(S.C1(top + k.nsp - 1), 0.0f) << k.name;
      // The upper bound includes the soil surface row, which follows the last residue node;
      // beneath snow it gets no long-wave terms either.
      for (int N = top + k.nsp; N <= top + k.nsp + k.nr; ++N) {
        EXPECT_FLOAT_EQ(S.A1(N), 0.0f) << k.name;
        EXPECT_FLOAT_EQ(S.B1(N), 0.0f) << k.name;
        EXPECT_FLOAT_EQ(S.C1(N), 0.0f) << k.name;
      }
    } else {
      const float tk = 293.16f;
      // This branch takes the first row as soil, so a case without snow must also have no residue.
      // The soil keeps the constructor's 20 C.
      EXPECT_NEAR(S.B1(top), -lw.EMITS * 4.0f * SIGMA * 0.6f * tk * tk * tk, 1e-6f) << k.name;
      EXPECT_FLOAT_EQ(S.A1(top), 0.0f) << k.name;
    }
  }
}

TEST(Sources, RadiationGoesToTheNodesThatTakeItUp) {
  struct Case {
    const char* name;
    int nsp, nr, nsalt;
  };
  const Case cases[] = {{"bare soil", 0, 0, 2}, {"snow over soil", 3, 0, 0},
                        {"residue over soil", 0, 2, 1}};
  for (const Case& k : cases) {
    LwColumn c;
    c.snow.NSP = k.nsp;
    c.res.NR = k.nr;
    Radiation& R = c.R;
    R.SWSOIL = 300.0f;
    R.LWSOIL = -80.0f;
    R.LWSNOW = -60.0f;
    for (int I = 1; I <= k.nsp; ++I) R.SWSNOW(I) = 100.0f / static_cast<float>(I);
    for (int I = 1; I <= k.nr; ++I) {
      R.SWRES(I) = 40.0f;
      R.LWRES(I) = -10.0f * static_cast<float>(I);
      R.UR(I) = 5.0f;
    }
    // SS, UR and SINK start from nonzero values so that the zeros checked below must have been
    // written by SOURCE.
    R.SS.fill(7.0f);
    Array1<float, MXSOIL> SOILXT{};
    for (int I = 1; I <= c.soil.NS; ++I) SOILXT(I) = 1.0e-8f * static_cast<float>(I);
    Array2<float, MXSALT, MXSOIL> SINK{};
    SINK.fill(3.0f);
    SOURCE(R, SINK, c.snow, c.res, c.soil, k.nsalt, SOILXT);
    // The top soil node takes both kinds of radiation, 300 - 80 = 220, whatever lies above it; the
    // deeper nodes get none.
    EXPECT_FLOAT_EQ(R.SS(1), 220.0f) << k.name;
    for (int I = 2; I <= c.soil.NS; ++I) EXPECT_FLOAT_EQ(R.SS(I), 0.0f) << k.name;
    for (int I = 1; I <= c.soil.NS; ++I) {
      // Water extracted from a layer is a loss, hence the sign; the amounts differ by layer to
      // expose a shifted index.
      EXPECT_FLOAT_EQ(R.US(I), -SOILXT(I)) << k.name;
      for (int K = 1; K <= k.nsalt; ++K) EXPECT_FLOAT_EQ(SINK(K, I), 0.0f) << k.name;
    }
    if (k.nsp > 0) {
      // Long-wave reaches only the top snow node, 100 - 60 = 40; node 2 keeps its short-wave 50
      // alone.
      EXPECT_FLOAT_EQ(R.SSP(1), 40.0f) << k.name;
      for (int I = 2; I <= k.nsp; ++I) EXPECT_FLOAT_EQ(R.SSP(I), R.SWSNOW(I)) << k.name;
    }
    for (int I = 1; I <= k.nr; ++I) {
      // Every residue node takes its own long-wave as well: 40 - 10 = 30 for the first and 40 - 20
      // = 20 for the second.
      EXPECT_FLOAT_EQ(R.SR(I), 40.0f - 10.0f * static_cast<float>(I)) << k.name;
      EXPECT_FLOAT_EQ(R.UR(I), 0.0f) << k.name;
    }
  }
}

}  // namespace
}  // namespace talm
