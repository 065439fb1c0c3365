// Solute transport in the soil: the worked cases of degradation, storage and upstream transport,
// the mass balance over a sequence of sub-steps, the travel speed of a pulse with and without
// adsorption, its spreading and decay against the advection-dispersion equation, and the
// transfer coefficients.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "columns.h"
#include "control/model.h"
#include "output/solutedebug.h"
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
// Spreading of a pulse under steady flow at constant water content, against the
// advection-dispersion equation theta R dc/dt = d/dz(theta D dc/dz) - q dc/dz with
// theta D = theta Dm tau + DISPER |q|: with u = q / (theta R) the pulse moves at u, its variance
// grows at 2 D / R and its amount decays as exp(-DGRADE t).
//
// The scheme adds its own spreading, found exactly from the rows of a uniform column. A row reads
// S (c'(I) - c(I)) = w L c' + (1 - w) L c, with S = theta R dz / DT, w = WDT and, for downward
// q (upward flow mirrors it), (L c)(I) = (q + C) c(I-1) - (q + 2 C) c(I) + C c(I+1), C = theta D
// / dz. In the transform c^(s) = sum c(I) exp(s I) a sub-step multiplies c^ by
// G = (1 + (1 - w) x) / (1 - w x), x(s) = ((q + C) exp(s) - (q + 2 C) + C exp(-s)) / S, so each
// sub-step adds log G = x + (2 w - 1) x^2 / 2 + (w^3 + (1 - w)^3) x^3 / 3 + ... to the cumulant
// generating function of the pulse (in node spacings). With a = q / S, b = C / S and
// x = a s + (a / 2 + b) s^2 + (a / 6) s^3 + ..., the cumulants of one sub-step are
//   k1 = a (the mean moves at u exactly),
//   k2 = a + 2 b + (2 w - 1) a^2, that is d(sigma^2)/dt = 2 D / R + |u| dz + (2 w - 1) u^2 DT,
//   k3 = a + 6 (2 w - 1) a (a / 2 + b) + 2 (w^3 + (1 - w)^3) a^3.
// The terms |u| dz (upstream weighting) and (2 w - 1) u^2 DT (time weighting, none for w = 1/2)
// are the scheme's numerical dispersion. The skewness k3 puts the concentration peak
// k3 / (2 k2) node spacings behind the mean (first term of the Edgeworth series), so the peak
// passes a depth as that of a Gaussian pulse would pass a point that much further on. The pulse
// starts on one node far enough from both ends of the column that neither holds back a
// measurable share of it, and the sub-steps are short enough that the begin share of no node's
// outflow exceeds what it holds, so w is WDT throughout.

struct SpreadCase {
  const char* name;
  float q;       // liquid flux of every interface (m/s, downward)
  float wdt;     // weight of the end state (-)
  float dt;      // sub-step (s)
  float disper;  // dispersivity (m)
  float asalt;   // coefficient of the soil diffusion (-), with SLTDIF 2e-9 m2/s
  float retard;  // retardation R (-)
  float dgrade;  // degradation rate (1/day)
  int start;     // node of the initial pulse
  int steps;     // sub-steps
  int detector;  // node where the passage of the peak is timed
};

const SpreadCase SPREAD[] = {
    {"DispersionImplicit", 1.0e-6f, 1.0f, 900.0f, 0.01f, 0.0f, 1.0f, 0.0f, 12, 50, 22},
    {"DispersionCrankNicolson", 1.0e-6f, 0.5f, 900.0f, 0.01f, 0.0f, 1.0f, 0.0f, 12, 50, 22},
    {"LongerDispersivity", 1.0e-6f, 1.0f, 900.0f, 0.02f, 0.0f, 1.0f, 0.0f, 14, 30, 20},
    {"UpwardWithDiffusion", -1.0e-6f, 1.0f, 900.0f, 0.01f, 50.0f, 1.0f, 0.0f, 33, 40, 27},
    {"RetardedDecaying", 1.0e-6f, 1.0f, 1800.0f, 0.01f, 50.0f, 2.0f, 0.5f, 13, 40, 21},
    {"RetardedDecayingCrankNicolson", 1.0e-6f, 0.5f, 1800.0f, 0.01f, 50.0f, 2.0f, 0.5f, 13, 40, 21},
};

class SoluteSpread : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(SoluteSpread, FollowsAdvectionDispersion) {
  const SpreadCase& c = GetParam();
  constexpr int NS = 50;
  constexpr float DZ = 0.01f, THETA = 0.377f, TEMP = 10.0f, SLTDIF = 2.0e-9f;
  Profile p(NS, DZ, THETA, 1);
  p.setWeights(c.wdt, c.dt);
  p.SO.SLTDIF(1) = SLTDIF;
  p.SO.DGRADE(1) = c.dgrade;
  const float kq = (c.retard - 1.0f) * THETA * p.CN.RHOL / RHOB;
  for (int I = 1; I <= NS; ++I) {
    p.S.TS(I) = p.S.TSDT(I) = TEMP;
    p.SO.DISPER(I) = c.disper;
    p.SO.ASALT(I) = c.asalt;
    p.SL.SALTKQ(1, I) = kq;
    p.FX.QSL(I) = c.q;
  }
  p.setConc(1, c.start, 1.0f);
  const double mass0 = static_cast<double>(p.amount(1, p.S.SALT));

  // The concentration at the detector after each sub-step, for the time of its peak.
  int peakStep = 0;
  float peakConc = 0.0f, before = 0.0f, after = 0.0f, last = 0.0f;
  for (int step = 1; step <= c.steps; ++step) {
    p.solute();
    p.accept();
    const float now = p.S.CONC(1, c.detector);
    if (now > peakConc) {
      peakStep = step;
      peakConc = now;
      before = last;
    }
    if (step == peakStep + 1) after = now;
    last = now;
  }
  ASSERT_GT(peakStep, 1);
  ASSERT_LT(peakStep, c.steps);

  // Amount, mean depth and variance of the pulse over nodes 1 .. NS-1.
  double mass = 0.0, mean = 0.0, var = 0.0;
  for (int I = 1; I <= NS - 1; ++I) {
    const double m = static_cast<double>(p.S.SALT(1, I) * RHOB * soilNodeThickness(I, p.S.ZS));
    const double z = static_cast<double>(p.S.ZS(I));
    mass += m;
    mean += m * z;
    var += m * z * z;
  }
  mean /= mass;
  var = var / mass - mean * mean;

  // The advection-dispersion equation, and the spreading of the scheme itself.
  const double q = static_cast<double>(c.q), theta = static_cast<double>(THETA);
  const double dz = static_cast<double>(DZ), dt = static_cast<double>(c.dt);
  const double w = static_cast<double>(c.wdt), R = static_cast<double>(c.retard);
  const double t = dt * c.steps;
  const double u = q / (theta * R);  // speed of the pulse (m/s)
  const double thetaDm = static_cast<double>(((TEMP + TKELVIN) / TKELVIN) * THETA * THETA * THETA *
                                             SLTDIF * c.asalt);  // theta Dm tau (m2/s)
  const double D = (thetaDm + static_cast<double>(c.disper) * std::fabs(q)) / theta;
  const double rateAde = 2.0 * D / R;                                  // m2/s
  const double rateScheme = std::fabs(u) * dz + (2.0 * w - 1.0) * u * u * dt;  // m2/s
  const double decay = static_cast<double>(c.dgrade) / 86400.0;       // 1/s
  const double a = std::fabs(u) * dt / dz;                             // q / S
  const double b = D * dt / (R * dz * dz);                             // C / S
  const double k2 = a + 2.0 * b + (2.0 * w - 1.0) * a * a;
  const double k3 = a + 6.0 * (2.0 * w - 1.0) * a * (a / 2.0 + b) +
                    2.0 * (w * w * w + (1.0 - w) * (1.0 - w) * (1.0 - w)) * a * a * a;
  const double lag = k3 / (2.0 * k2) * dz;  // peak behind the mean (m)

  const double z0 = static_cast<double>(p.S.ZS(c.start));
  EXPECT_NEAR(mass, mass0 * std::exp(-decay * t), 5.0e-4 * mass);
  EXPECT_NEAR(mean - z0, u * t, 0.005 * std::fabs(u) * t);
  EXPECT_NEAR(var / t, rateAde + rateScheme, 0.03 * (rateAde + rateScheme))
      << "advection-dispersion alone " << rateAde << " m2/s";

  // Where the peak stands at the end (parabola through the highest node and its neighbours).
  int top = 2;
  for (int I = 2; I <= NS - 2; ++I)
    if (p.S.CONC(1, I) > p.S.CONC(1, top)) top = I;
  const double cm = static_cast<double>(p.S.CONC(1, top - 1));
  const double c0 = static_cast<double>(p.S.CONC(1, top));
  const double cp = static_cast<double>(p.S.CONC(1, top + 1));
  const double peakAt =
      static_cast<double>(p.S.ZS(top)) + dz * 0.5 * (cm - cp) / (cm - 2.0 * c0 + cp);
  EXPECT_NEAR(std::fabs(peakAt - z0), std::fabs(u) * t - lag, 0.05 * dz);

  // When the peak passed the detector. A Gaussian pulse of spreading K (half its rate of
  // variance), exp(-(X - u t)^2 / (4 K t) - decay t) / sqrt(t), peaks at distance X at the root
  // t of (u^2 + 4 K decay) t^2 + 2 K t - X^2 = 0.
  const double K = 0.5 * (rateAde + rateScheme);
  const double X = std::fabs(static_cast<double>(p.S.ZS(c.detector)) - z0) + lag;
  const double e = u * u + 4.0 * K * decay;
  const double arrival = (-K + std::sqrt(K * K + e * X * X)) / e;
  const double bf = static_cast<double>(before), pk = static_cast<double>(peakConc);
  const double af = static_cast<double>(after);
  const double passed = dt * (peakStep + 0.5 * (bf - af) / (bf - 2.0 * pk + af));
  EXPECT_NEAR(passed, arrival, 0.02 * arrival);
}

INSTANTIATE_TEST_SUITE_P(Solute, SoluteSpread, ::testing::ValuesIn(SPREAD),
                         testcolumns::CaseName());

// ---------------------------------------------------------------------------------------------
// Transfer coefficients: diffusion with the cube of the liquid content and the absolute
// temperature; dispersion with the magnitude of the flux, the same upward and downward.

TEST(SoluteCoefficients, DiffusionFollowsContentAndTemperature) {
  Profile p(3, 0.1f, 0.5f, 1);
  p.SO.SLTDIF(1) = 2.0e-9f;
  p.SO.ASALT(1) = p.SO.ASALT(2) = p.SO.ASALT(3) = 4.0f;
  p.S.TS(1) = 0.0f;
  p.S.TS(2) = 27.316f;  // 1.1 times the kelvin temperature of 0 C
  p.S.VLC(3) = 0.2f;
  p.S.TS(3) = 0.0f;
  Array1<float, MXSOIL> film;
  SALTFILM(3, film, p.S.VLC, p.S.TS);
  SALTK1(3, 1, p.SV.DIFF, film, p.SO);
  EXPECT_NEAR(p.SV.DIFF(1), 0.125f * 8.0e-9f, 1.0e-15f);
  EXPECT_NEAR(p.SV.DIFF(2), 1.1f * 0.125f * 8.0e-9f, 1.0e-15f);
  EXPECT_NEAR(p.SV.DIFF(3), 0.008f * 8.0e-9f, 1.0e-16f);
}

// The dispersive flux DISPER |v| theta dc/dz is DISPER |QSL| dc/dz: the conductance does not
// depend on the water content of the interface, nor on the direction of the flux.
TEST(SoluteCoefficients, DispersionFollowsFluxMagnitude) {
  Profile p(3, 0.1f, 0.3f, 1);
  p.S.VLCDT(1) = p.S.VLCDT(2) = 0.5f;
  p.SO.DISPER(1) = p.SO.DISPER(2) = 0.04f;
  p.FX.QSL(1) = -1.0e-6f;
  p.FX.QSL(2) = 1.0e-6f;
  Array1<float, MXSOIL> disp;
  SALTK2(disp, p.S, p.FX.QSL, p.SO);
  EXPECT_NEAR(disp(1), 1.0e-6f * 0.04f / 0.1f, 1.0e-12f);
  EXPECT_NEAR(disp(2), 1.0e-6f * 0.04f / 0.1f, 1.0e-12f);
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
