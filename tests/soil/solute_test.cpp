// Solute transport in the soil: the worked cases of degradation, storage and upstream transport,
// the mass balance over a sequence of sub-steps, the travel speed of a pulse with and without
// adsorption, and the transfer coefficients.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "columns.h"
#include "model/model.h"
#include "soil/nodethickness.h"
#include "soil/saltk.h"
#include "soil/solute.h"
#include "support/tempdir.h"
#include "textio/streams.h"

namespace talm {
namespace {

constexpr float RHOB = 1300.0f;  // bulk density of every node (kg/m3)

// A soil profile of uniform nodes, without flow, diffusion or dispersion unless a test sets them.
struct Profile {
  Soil S;
  SLPARM SL;
  Solutes SO;
  Fluxes FX;
  TimeWeights W{1.0f, 0.0f, 3600.0f};
  CONSTN CN;
  SoluteSaved SV;

  Profile(int ns, float dz, float vlc, int nsalt) {
    S.NS = ns;
    SL.NSALT = nsalt;
    for (int I = 1; I <= ns; ++I) {
      S.ZS(I) = static_cast<float>(I - 1) * dz;
      S.VLC(I) = S.VLCDT(I) = vlc;
      S.TS(I) = S.TSDT(I) = 10.0f;
      SL.RHOB(I) = RHOB;
    }
  }
  void setWeights(float wdt, float dt) { W = TimeWeights{wdt, 1.0f - wdt, dt}; }
  float part(int J, int I, float vlc) const {
    return vlc * CN.RHOL / SL.RHOB(I) + SL.SALTKQ(J, I);
  }
  // Begin-of-sub-step concentration c (mol/kg water) of species J at node I, with its amount.
  void setConc(int J, int I, float c) {
    S.CONC(J, I) = c;
    S.SALT(J, I) = part(J, I, S.VLC(I)) * c;
  }
  // Solute of species J held by nodes 1 .. NS-1 (mol/m2) in the amounts SALT.
  float amount(int J, const Array2<float, MXSALT, MXSOIL>& SALT) const {
    float sum = 0.0f;
    for (int I = 1; I <= S.NS - 1; ++I) sum += SALT(J, I) * SL.RHOB(I) * soilNodeThickness(I, S.ZS);
    return sum;
  }
  // The accepted end of a sub-step is the begin of the next.
  void accept() {
    S.VLC = S.VLCDT;
    S.TS = S.TSDT;
    S.CONC = S.CONCDT;
    S.SALT = S.SALTDT;
  }
  void solute() { SOLUTE(S, SL, SO, FX, W, CN, SV); }
};

// ---------------------------------------------------------------------------------------------
// Worked cases without flow: the amount of every node changes only by degradation, and the
// concentration follows the amount and the liquid content at the end of the sub-step.

struct StillCase {
  const char* name;
  float dgrade;  // degradation rate (1/day)
  float dt;      // sub-step (s)
  float vlcEnd;  // end liquid content of every node (m3/m3); begin 0.30
  float kq;      // adsorption coefficient (kg/kg)
  float keep;    // expected SALTDT / SALT of every node
};

const StillCase STILL[] = {
    {"HalfLifeOneDayOver24Hours", 0.693147f, 86400.0f, 0.30f, 0.0f, 0.5f},
    {"HalfLifeOneDayOver6Hours", 0.693147f, 21600.0f, 0.30f, 0.0f, 0.840896f},
    {"NoDegradationLeavesIt", 0.0f, 86400.0f, 0.30f, 0.0f, 1.0f},
    {"DryingConcentratesSolution", 0.0f, 3600.0f, 0.20f, 0.0f, 1.0f},
    {"WettingWithAdsorption", 0.0f, 3600.0f, 0.40f, 0.5f, 1.0f},
    {"HalfLifeWhileDrying", 0.693147f, 86400.0f, 0.25f, 0.2f, 0.5f},
};

class SoluteStill : public ::testing::TestWithParam<StillCase> {};

TEST_P(SoluteStill, AmountChangesOnlyByDegradation) {
  const StillCase& c = GetParam();
  Profile p(8, 0.05f, 0.30f, 2);
  p.setWeights(0.5f, c.dt);
  for (int J = 1; J <= 2; ++J) {
    p.SO.DGRADE(J) = c.dgrade;
    for (int I = 1; I <= 8; ++I) {
      p.SL.SALTKQ(J, I) = c.kq;
      p.setConc(J, I, 0.01f * static_cast<float>(J * I));
    }
  }
  for (int I = 1; I <= 8; ++I) p.S.VLCDT(I) = c.vlcEnd;
  p.solute();
  for (int J = 1; J <= 2; ++J) {
    for (int I = 1; I <= 7; ++I) {
      EXPECT_NEAR(p.S.SALTDT(J, I), c.keep * p.S.SALT(J, I), 1.0e-5f * p.S.SALT(J, I))
          << "solute " << J << ", node " << I;
      EXPECT_NEAR(p.S.CONCDT(J, I), p.S.SALTDT(J, I) / p.part(J, I, c.vlcEnd),
                  1.0e-5f * p.S.CONCDT(J, I));
    }
    // The boundary node ends at the concentration of the node above.
    EXPECT_EQ(p.S.CONCDT(J, 8), p.S.CONCDT(J, 7));
    EXPECT_NEAR(p.SV.DEGRAD(J), (1.0f - c.keep) * p.amount(J, p.S.SALT),
                1.0e-4f * p.amount(J, p.S.SALT));
    EXPECT_EQ(p.SV.LEACH(J), 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Solute, SoluteStill, ::testing::ValuesIn(STILL),
                         testcolumns::CaseName());

// ---------------------------------------------------------------------------------------------
// Worked cases of upstream transport: solute at node 4 only, flow of one sign everywhere, no
// diffusion or dispersion. The flow carries it into the downstream neighbour and never upstream.

struct FlowCase {
  const char* name;
  float qsl;        // liquid flux of every interface (m/s, downward)
  float wdt;        // weight of the end state (-)
  int gains;        // node that gains solute
  int staysClean;   // node on the upstream side that must stay free of solute
};

const FlowCase FLOW[] = {
    {"DownwardImplicit", 2.0e-6f, 1.0f, 5, 3},
    {"DownwardWeighted", 2.0e-6f, 0.5f, 5, 3},
    {"UpwardImplicit", -2.0e-6f, 1.0f, 3, 5},
    {"UpwardWeighted", -2.0e-6f, 0.5f, 3, 5},
};

class SoluteFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(SoluteFlow, CarriesUpstreamConcentration) {
  const FlowCase& c = GetParam();
  Profile p(8, 0.05f, 0.30f, 1);
  p.setWeights(c.wdt, 1800.0f);
  p.setConc(1, 4, 0.1f);
  for (int I = 1; I <= 7; ++I) p.FX.QSL(I) = c.qsl;
  p.solute();
  EXPECT_GT(p.S.CONCDT(1, c.gains), 0.0f);
  EXPECT_EQ(p.S.CONCDT(1, c.staysClean), 0.0f);
  EXPECT_LT(p.S.CONCDT(1, 4), p.S.CONC(1, 4));
  EXPECT_EQ(p.S.CONCDT(1, 8), p.S.CONCDT(1, 7));
  // The profile keeps all of its solute but what left through the bottom.
  EXPECT_NEAR(p.amount(1, p.S.SALTDT) + p.SV.LEACH(1), p.amount(1, p.S.SALT),
              1.0e-5f * p.amount(1, p.S.SALT));
  if (c.qsl < 0.0f) {
    EXPECT_EQ(p.SV.LEACH(1), 0.0f);  // upward flow brings in the clean boundary water
  }
}

INSTANTIATE_TEST_SUITE_P(Solute, SoluteFlow, ::testing::ValuesIn(FLOW),
                         testcolumns::CaseName());

// ---------------------------------------------------------------------------------------------
// Mass balance over one day of sub-steps in a constructed field: fluxes changing with depth and
// time (upward near the surface, downward below), root extraction, water contents that follow the
// water fluxes, diffusion, dispersion, and two species, one adsorbed and degrading.

struct BalanceCase {
  const char* name;
  float wdt;  // weight of the end state (-)
  float dt;   // sub-step (s)
  float dz;   // node spacing (m)
  int steps;  // sub-steps, one day in all
};

const BalanceCase BALANCE[] = {
    {"CrankNicolson", 0.5f, 1800.0f, 0.05f, 48},
    {"Implicit", 1.0f, 1800.0f, 0.05f, 48},
    // Thin nodes and long sub-steps: the begin-of-step share of the outflow exceeds what a node
    // holds, so the concentrations are weighted to the end state to stay non-negative.
    {"ThinNodesLongSteps", 0.5f, 7200.0f, 0.005f, 12},
};

class SoluteBalance : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(SoluteBalance, ProfileLosesWhatLeavesIt) {
  const BalanceCase& c = GetParam();
  constexpr int NS = 14;
  Profile p(NS, c.dz, 0.30f, 2);
  p.setWeights(c.wdt, c.dt);
  p.SO.SLTDIF(1) = p.SO.SLTDIF(2) = 1.0e-9f;
  p.SO.DGRADE(2) = 0.3f;
  for (int I = 1; I <= NS; ++I) {
    p.SO.ASALT(I) = 10.0f;
    p.SO.DISPER(I) = 0.02f;
    p.SL.SALTKQ(2, I) = 0.3f;
    p.setConc(1, I, I <= 4 ? 0.05f : 0.005f);
    p.setConc(2, I, I == 2 ? 0.2f : 0.0f);
  }
  const float scale = c.dz / 0.05f;  // fluxes scale with the node size: contents stay in range
  const float start1 = p.amount(1, p.S.SALT);
  const float start2 = p.amount(2, p.S.SALT);
  float out1 = 0.0f;
  float out2 = 0.0f;
  float leach = 0.0f, uptake = 0.0f, degrad = 0.0f;
  for (int step = 0; step < c.steps; ++step) {
    const float wave = 1.0f + 0.5f * std::sin(0.4f * static_cast<float>(step));
    for (int I = 1; I <= NS - 1; ++I) {
      p.FX.QSL(I) = scale * wave * (-1.0e-7f + 3.0e-7f * static_cast<float>(I - 1) /
                                                     static_cast<float>(NS - 2));
      p.FX.XTRACT(I) = (I >= 3 && I <= 6) ? scale * 3.0e-5f : 0.0f;
    }
    for (int I = 1; I <= NS - 1; ++I) {
      // The surface node evaporates the water that rises into it, and keeps its solute.
      const float above = I == 1 ? p.FX.QSL(1) : p.FX.QSL(I - 1);
      const float gain = (above - p.FX.QSL(I) - p.FX.XTRACT(I) / p.CN.RHOL) * c.dt;
      p.S.VLCDT(I) = p.S.VLC(I) + gain / soilNodeThickness(I, p.S.ZS);
      p.S.TSDT(I) = 10.0f + 5.0f * std::sin(0.3f * static_cast<float>(step + I));
      ASSERT_GT(p.S.VLCDT(I), 0.15f);
      ASSERT_LT(p.S.VLCDT(I), 0.45f);
    }
    p.S.VLCDT(NS) = p.S.VLCDT(NS - 1);
    p.solute();
    for (int J = 1; J <= 2; ++J) {
      for (int I = 1; I <= NS; ++I) ASSERT_GE(p.S.CONCDT(J, I), 0.0f) << "step " << step;
    }
    out1 += p.SV.LEACH(1) + p.SV.UPTAKE(1) + p.SV.DEGRAD(1);
    out2 += p.SV.LEACH(2) + p.SV.UPTAKE(2) + p.SV.DEGRAD(2);
    leach += p.SV.LEACH(1);
    uptake += p.SV.UPTAKE(1);
    degrad += p.SV.DEGRAD(2);
    p.accept();
  }
  // Every way out carried a noticeable share, so the balance tests each of them.
  EXPECT_GT(leach, 0.01f * start1);
  EXPECT_GT(uptake, 0.01f * start1);
  EXPECT_GT(degrad, 0.01f * start2);
  EXPECT_NEAR(start1, p.amount(1, p.S.SALT) + out1, 1.0e-3f * start1);
  EXPECT_NEAR(start2, p.amount(2, p.S.SALT) + out2, 1.0e-3f * start2);
}

INSTANTIATE_TEST_SUITE_P(Solute, SoluteBalance, ::testing::ValuesIn(BALANCE),
                         testcolumns::CaseName());

// ---------------------------------------------------------------------------------------------
// A pulse under steady downward flow at constant water content moves at the pore-water speed
// QSL / theta, slowed by the retardation 1 + RHOB SALTKQ / (theta RHOL) when it is adsorbed.

struct PulseCase {
  const char* name;
  float kq;   // adsorption coefficient (kg/kg)
  float wdt;  // weight of the end state (-)
};

const PulseCase PULSE[] = {
    {"NotAdsorbedImplicit", 0.0f, 1.0f},
    {"NotAdsorbedWeighted", 0.0f, 0.5f},
    {"AdsorbedImplicit", 0.3f * 1000.0f / RHOB, 1.0f},  // retardation 2
    {"AdsorbedWeighted", 0.3f * 1000.0f / RHOB, 0.5f},
};

class SolutePulse : public ::testing::TestWithParam<PulseCase> {};

TEST_P(SolutePulse, MovesAtRetardedPoreWaterSpeed) {
  const PulseCase& c = GetParam();
  constexpr int NS = 50;
  constexpr float DZ = 0.01f, THETA = 0.3f, Q = 1.0e-6f, DT = 750.0f;
  constexpr int START = 3, STEPS = 100;  // 25 node spacings without adsorption
  Profile p(NS, DZ, THETA, 1);
  p.setWeights(c.wdt, DT);
  for (int I = 1; I <= NS; ++I) {
    p.SL.SALTKQ(1, I) = c.kq;
    p.FX.QSL(I) = Q;
  }
  p.setConc(1, START, 1.0f);
  for (int step = 0; step < STEPS; ++step) {
    p.solute();
    p.accept();
  }
  const float retard = 1.0f + RHOB * c.kq / (THETA * p.CN.RHOL);
  const float travel = Q / THETA / retard * DT * static_cast<float>(STEPS);  // expected (m)
  int peak = 1;
  float first = 0.0f, mass = 0.0f;
  for (int I = 1; I <= NS - 1; ++I) {
    ASSERT_GE(p.S.CONCDT(1, I), 0.0f);
    if (p.S.CONCDT(1, I) > p.S.CONCDT(1, peak)) peak = I;
    first += p.S.SALTDT(1, I) * p.S.ZS(I);
    mass += p.S.SALTDT(1, I);
  }
  const float z0 = p.S.ZS(START);
  EXPECT_NEAR(p.S.ZS(peak) - z0, travel, 0.1f * travel) << "peak at node " << peak;
  EXPECT_NEAR(first / mass - z0, travel, 0.02f * travel) << "centre of mass";
}

INSTANTIATE_TEST_SUITE_P(Solute, SolutePulse, ::testing::ValuesIn(PULSE),
                         testcolumns::CaseName());

// A sharp pulse under sub-steps so long that the begin-of-step share of a node's outflow exceeds
// what it holds: weighting half of the flux to the begin state would drive the concentrations
// below zero within a few sub-steps; they stay non-negative and the solute is kept.
TEST(SolutePulse, LongSubStepsStayNonNegative) {
  for (const float dt : {7200.0f, 14400.0f}) {
    Profile p(20, 0.01f, 0.3f, 1);
    p.setWeights(0.5f, dt);
    for (int I = 1; I <= 20; ++I) p.FX.QSL(I) = 1.0e-6f;
    p.setConc(1, 3, 1.0f);
    const float start = p.amount(1, p.S.SALT);
    float leached = 0.0f;
    for (int step = 0; step < 10; ++step) {
      p.solute();
      for (int I = 1; I <= 20; ++I) ASSERT_GE(p.S.CONCDT(1, I), 0.0f) << dt << " s, step " << step;
      leached += p.SV.LEACH(1);
      p.accept();
    }
    EXPECT_NEAR(p.amount(1, p.S.SALT) + leached, start, 1.0e-4f * start) << dt << " s";
  }
}

// ---------------------------------------------------------------------------------------------
// Transfer coefficients: diffusion with the cube of the liquid content and the absolute
// temperature; dispersion added to what is there, the same for upward and downward flux.

TEST(SoluteCoefficients, DiffusionFollowsContentAndTemperature) {
  Profile p(3, 0.1f, 0.5f, 1);
  p.SO.SLTDIF(1) = 2.0e-9f;
  p.SO.ASALT(1) = p.SO.ASALT(2) = p.SO.ASALT(3) = 4.0f;
  p.S.TS(1) = 0.0f;
  p.S.TS(2) = 27.316f;  // 1.1 times the kelvin temperature of 0 C
  p.S.VLC(3) = 0.2f;
  p.S.TS(3) = 0.0f;
  SALTK1(3, 1, p.SV.DIFF, p.S.VLC, p.S.TS, p.SO);
  EXPECT_NEAR(p.SV.DIFF(1), 0.125f * 8.0e-9f, 1.0e-15f);
  EXPECT_NEAR(p.SV.DIFF(2), 1.1f * 0.125f * 8.0e-9f, 1.0e-15f);
  EXPECT_NEAR(p.SV.DIFF(3), 0.008f * 8.0e-9f, 1.0e-16f);
}

TEST(SoluteCoefficients, DispersionAddsWithFluxMagnitude) {
  Profile p(3, 0.1f, 0.3f, 1);
  p.setWeights(0.5f, 3600.0f);
  p.S.VLCDT(1) = p.S.VLCDT(2) = 0.5f;  // interface 1: mean content 0.5 * 0.5 + 0.5 * 0.3 = 0.4
  p.SO.DISPER(1) = p.SO.DISPER(2) = 0.04f;
  p.FX.QSL(1) = -1.0e-6f;
  p.FX.QSL(2) = 1.0e-6f;
  p.SV.CON(1) = p.SV.CON(2) = 1.0e-8f;
  SALTK2(p.SV.CON, p.S, p.FX.QSL, p.SO, p.W);
  EXPECT_NEAR(p.SV.CON(1), 1.0e-8f + 1.0e-6f * 0.04f / 0.4f / 0.1f, 1.0e-12f);
  EXPECT_NEAR(p.SV.CON(2), 1.0e-8f + 1.0e-6f * 0.04f / 0.35f / 0.1f, 1.0e-12f);
}

// The debug record: one fixed-column record per soil node.
TEST(SoluteDebug, OneRecordPerNode) {
  talm::testing::TempDir dir;
  std::istringstream keyboard;
  std::ostringstream screen;
  {
    Streams io{keyboard, screen};
    ASSERT_TRUE(io.openReplace(21, dir.file("main.out")));
    Profile p(3, 0.1f, 0.25f, 1);
    for (int I = 1; I <= 3; ++I) {
      p.S.MATDT(I) = -2.5f;
      p.S.CONCDT(1, I) = 0.0125f;
      p.S.SALTDT(1, I) = 0.002f;
    }
    StepControl sc;
    sc.TA = 3.5f;
    sc.TADT = 4.25f;
    writeSoluteDebug(7, p.S, sc, io);
  }
  std::ifstream in(dir.file("main.out"));
  std::string line;
  int records = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++records;
    if (records == 2) {
      EXPECT_EQ(line,
                "    7 0.10  10.000 0.250 0.000   -2.50   0.12500E-01   3.500   4.250   0.20000E-02");
    }
  }
  EXPECT_EQ(records, 3);
}

}  // namespace
}  // namespace talm
