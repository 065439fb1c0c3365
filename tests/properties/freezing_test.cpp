// Freezing equilibrium of soil nodes, the temperature correction of a node that starts to
// freeze, and the slope of liquid content with temperature.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "control/frozenfailure.h"
#include "properties/adjust.h"
#include "properties/frozen.h"
#include "properties/fslope.h"
#include "properties/matvl.h"
#include "soils.h"
#include "textio/runstop.h"
#include "textio/streams.h"

namespace talm {
namespace {

using namespace testsoils;

// One soil node (node 2 of a three-node profile, so that writes to its neighbours show).
struct Node {
  Array1<float, MXSOIL> VLC, VIC, MAT, TS;
  Array2<float, MXSALT, MXSOIL> CONC, SALT;
  Array1<int, MXSOIL> ICES;
};
constexpr int K = 2;

struct Freezer : ::testing::Test {
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io{keyboard, screen};
  FrozenFailure failure;
  const CONSTN CN{};

  Node node(float vlc, float vic, float ts, float salt = 0.0f) {
    Node n;
    for (int I = 1; I <= 3; ++I) {
      n.VLC(I) = -9.0f;
      n.VIC(I) = -9.0f;
      n.MAT(I) = -9.0f;
      n.ICES(I) = -9;
      n.CONC(1, I) = -9.0f;
    }
    n.VLC(K) = vlc;
    n.VIC(K) = vic;
    n.TS(K) = ts;
    n.SALT(1, K) = salt;
    return n;
  }
  // FROZEN as the run calls it: a failed iteration stops the run with its messages.
  void freeze(Node& n, const SLPARM& SL) {
    if (FROZEN(K, n.VLC, n.VIC, n.MAT, n.CONC, n.TS, n.SALT, n.ICES, SL, CN, failure) !=
        FrozenStatus::Converged)
      stopOnFrozenFailure(failure, io);
  }
  float total(const Node& n) const { return n.VLC(K) + n.VIC(K) * CN.RHOI / CN.RHOL; }
  float icePotential(float t) const { return CN.LF * t / (t + 273.16f) / CN.G; }
  static void neighboursUntouched(const Node& n) {
    for (const int I : {1, 3}) {
      EXPECT_EQ(n.VLC(I), -9.0f);
      EXPECT_EQ(n.VIC(I), -9.0f);
      EXPECT_EQ(n.MAT(I), -9.0f);
      EXPECT_EQ(n.ICES(I), -9);
      EXPECT_EQ(n.CONC(1, I), -9.0f);
    }
  }
};

SLPARM withSolute(SLPARM SL, float kq) {
  SL.NSALT = 1;
  for (int I = 1; I <= 3; ++I) SL.SALTKQ(1, I) = kq;
  return SL;
}

// Without solutes a node that holds enough water reaches the ice-equilibrium potential, keeps
// its total water and holds ice; -1 C gives about -125.5 m.
TEST_F(Freezer, ReachesIceEquilibriumAndConservesWater) {
  EXPECT_NEAR(icePotential(-1.0f), -125.47f, 0.01f);
  for (const NamedSoil& s : ALL_MODELS) {
    const SLPARM SL = s.make(3);
    for (const float t : {-0.05f, -0.5f, -1.0f, -5.0f, -20.0f}) {
      for (const float iceBefore : {0.0f, 0.1f}) {
        SCOPED_TRACE(::testing::Message() << s.name << " T " << t << " ice " << iceBefore);
        Node n = node(SL.SOILWRC(K, 2) - iceBefore, iceBefore, t);
        const float water = total(n);
        freeze(n, SL);
        EXPECT_NEAR(total(n), water, 1e-6f);
        EXPECT_EQ(n.ICES(K), 1);
        EXPECT_GT(n.VIC(K), 0.0f);
        EXPECT_NEAR(n.MAT(K), icePotential(t), 2e-3f * std::fabs(icePotential(t)));
        float eq = 0.0f;
        MATVL2(K, icePotential(t), eq, SL);
        EXPECT_NEAR(n.VLC(K), eq, 2e-5f);
        neighboursUntouched(n);
      }
    }
  }
}

// Solutes take part of the total potential: more liquid stays, and matric plus osmotic
// potential still equal the ice-equilibrium potential.
TEST_F(Freezer, SolutesKeepMoreLiquid) {
  for (const NamedSoil& s : ALL_MODELS) {
    for (const float kq : {0.0f, 0.2f}) {
      const SLPARM plain = s.make(3);
      const SLPARM salty = withSolute(s.make(3), kq);
      for (const float t : {-0.5f, -2.0f, -10.0f}) {
        SCOPED_TRACE(::testing::Message() << s.name << " KQ " << kq << " T " << t);
        const float vlc = plain.SOILWRC(K, 2);
        Node a = node(vlc, 0.0f, t);
        Node b = node(vlc, 0.0f, t, 0.02f);
        freeze(a, plain);
        freeze(b, salty);
        EXPECT_GT(b.VLC(K), a.VLC(K));
        EXPECT_NEAR(total(b), vlc, 1e-6f);
        const float conc = 0.02f / (b.VLC(K) * CN.RHOL / salty.RHOB(K) + kq);
        EXPECT_NEAR(b.CONC(1, K), conc, 1e-6f * conc);
        const float osmotic = -conc * CN.UGAS * (t + 273.16f) / CN.G;
        EXPECT_NEAR(b.MAT(K) + osmotic, icePotential(t), 3e-3f * std::fabs(icePotential(t)));
      }
    }
  }
}

// A node whose water is below the equilibrium liquid content stays unfrozen; a node holding
// ice that has warmed to where its water can all be liquid melts completely.
TEST_F(Freezer, TooLittleWaterStaysLiquid) {
  for (const NamedSoil& s : ALL_MODELS) {
    SCOPED_TRACE(s.name);
    const SLPARM SL = s.make(3);
    const float thetaR = SL.SOILWRC(K, 4);
    float eq = 0.0f;
    MATVL2(K, icePotential(-2.0f), eq, SL);
    const float water = thetaR + 0.9f * (eq - thetaR);
    // Its state stands as it was: near the residual content the potential is finer than the
    // content shows, so it is not taken back from the content.
    Node dry = node(water, 0.0f, -2.0f);
    MATVL1(K, dry.MAT(K), water, SL);
    dry.MAT(K) *= 1.0001f;
    const float mat = dry.MAT(K);
    freeze(dry, SL);
    EXPECT_EQ(dry.ICES(K), 0);
    EXPECT_EQ(dry.VIC(K), 0.0f);
    EXPECT_EQ(dry.VLC(K), water);
    EXPECT_EQ(dry.MAT(K), mat);

    Node thawing = node(0.1f, 0.1f, -0.001f);
    freeze(thawing, SL);
    EXPECT_EQ(thawing.ICES(K), 0);
    EXPECT_EQ(thawing.VIC(K), 0.0f);
    EXPECT_NEAR(thawing.VLC(K), 0.1f + 0.092f, 1e-6f);
  }
}

// At 0 C the ice-equilibrium potential is 0, at or above air entry for every model: the node's
// water is liquid up to saturation and only the excess is ice. For van Genuchten both slopes of
// the curve are zero there; the node must come out without a division by zero.
TEST_F(Freezer, AtZeroDegrees) {
  for (const NamedSoil& s : ALL_MODELS) {
    for (const float salt : {0.0f, 0.02f}) {
      SCOPED_TRACE(::testing::Message() << s.name << " salt " << salt);
      const SLPARM SL = withSolute(s.make(3), 0.0f);
      const float thetaS = SL.SOILWRC(K, 2);
      float psiSat = 0.0f;
      MATVL1(K, psiSat, thetaS, SL);

      std::feclearexcept(FE_ALL_EXCEPT);
      Node wet = node(thetaS, 0.05f, 0.0f, salt);
      const float water = total(wet);
      freeze(wet, SL);
      EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID));
      EXPECT_NEAR(wet.VLC(K), thetaS, 2e-5f);
      EXPECT_NEAR(total(wet), water, 1e-6f);
      EXPECT_EQ(wet.ICES(K), 1);
      EXPECT_NEAR(wet.MAT(K), psiSat, 1e-3f);

      Node part = node(thetaS - 0.1f, 0.0f, 0.0f, salt);
      freeze(part, SL);
      EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID));
      EXPECT_EQ(part.ICES(K), 0);
      EXPECT_EQ(part.VIC(K), 0.0f);
      EXPECT_FLOAT_EQ(part.VLC(K), thetaS - 0.1f);
    }
  }
}

// A node whose iteration cannot converge (here a temperature that is not a number) is reported
// to the main output file for each of its two attempts, the second with every Newton step, then
// on the screen, and the run stops. The screen takes the record's first character, a '*', as
// line control.
TEST_F(Freezer, StopsAfterTwoFailures) {
  const std::string message =
      "*****  PROGRAM WAS STOPPED IN SUBROUTINE FROZEN DUE    TO CONVERGENCE PROBLEMS *****";
  const std::string path = ::testing::TempDir() + "frozen_stop.out";
  for (const bool mainOpen : {false, true}) {
    SCOPED_TRACE(mainOpen ? "main output open" : "main output closed");
    screen.str("");
    if (mainOpen) {
      ASSERT_TRUE(io.openReplace(21, path));
    }
    Node n = node(0.4f, 0.0f, std::numeric_limits<float>::quiet_NaN());
    // FROZEN itself only reports: the node is left as it was, the failure holds the node's
    // state and the steps of the repeated iteration.
    const Node before = n;
    ASSERT_EQ(FROZEN(K, n.VLC, n.VIC, n.MAT, n.CONC, n.TS, n.SALT, n.ICES, campbell(3), CN,
                     failure),
              FrozenStatus::NotConverged);
    EXPECT_TRUE(screen.str().empty());
    EXPECT_EQ(failure.I, K);
    EXPECT_EQ(failure.VLC, 0.4f);
    EXPECT_EQ(failure.STEP.size(), static_cast<std::size_t>(FrozenFailure::MAXSTEP));
    EXPECT_EQ(n.VLC(K), before.VLC(K));
    EXPECT_EQ(n.ICES(K), before.ICES(K));
    EXPECT_THROW(freeze(n, campbell(3)), Abort);
    const std::string shown = screen.str();
    EXPECT_EQ(shown, "\n\n\n" + message.substr(1)) << shown;
    if (!mainOpen) continue;
    io.close(21);
    std::ifstream in(path);
    std::vector<std::string> records;
    for (std::string r; std::getline(in, r);) records.push_back(r);
    // Per failure: two empty records, the message, the node record. Between the two failures the
    // 31 Newton steps, each written on two lines (its seven items do not fit one).
    ASSERT_EQ(records.size(), 2u * 4u + 31u * 2u);
    EXPECT_EQ(records[4].substr(0, 13), "            1");
    EXPECT_EQ(records[4 + 30 * 2].substr(0, 13), "           31");
    for (const std::size_t at : {std::size_t{2}, std::size_t{2 + 4 + 31 * 2}}) {
      EXPECT_EQ(records[at], message + "\r");
      EXPECT_EQ(records[at + 1].substr(0, 13), "            2") << records[at + 1];
    }
  }
}

TEST_F(Freezer, FslopeIsTheSlopeOfTheEquilibrium) {
  for (const NamedSoil& s : ALL_MODELS) {
    for (const float salt : {0.0f, 0.02f}) {
      SCOPED_TRACE(::testing::Message() << s.name << " salt " << salt);
      const SLPARM SL = withSolute(s.make(3), 0.1f);
      const float t = -0.5f;
      const float dt = 0.01f;
      Node lo = node(0.4f, 0.0f, t - dt, salt);
      Node mid = node(0.4f, 0.0f, t, salt);
      Node hi = node(0.4f, 0.0f, t + dt, salt);
      freeze(lo, SL);
      freeze(mid, SL);
      freeze(hi, SL);
      float DLDT = -1.0f;
      FSLOPE(K, DLDT, t + 273.16f, mid.MAT, mid.CONC, mid.VLC, SL, CN);
      const float fd = (hi.VLC(K) - lo.VLC(K)) / (2.0f * dt);
      // The slope takes d(potential)/dT as LF / (G T), which differs from the exact derivative
      // of the equilibrium potential by the factor T / 273.16.
      EXPECT_NEAR(DLDT, fd, 5e-3f * fd);
    }
  }
}

TEST_F(Freezer, FslopeIsZeroAboveAirEntry) {
  for (const NamedSoil& s : ALL_MODELS) {
    const SLPARM SL = s.make(3);
    Node n = node(SL.SOILWRC(K, 2), 0.0f, 0.0f);
    n.MAT(K) = SL.SOILWRC(K, 1) / 2.0f;
    float DLDT = -1.0f;
    FSLOPE(K, DLDT, 273.16f, n.MAT, n.CONC, n.VLC, SL, CN);
    EXPECT_EQ(DLDT, 0.0f) << s.name;
  }
}

// The worked case: freezing point 0 C, node at -0.5 C, CS = 2e6 J/m3/K and d(theta)/dT = 0.01
// at the freezing point give -1e6 / 5.35e6 = -0.187 C. A Campbell curve with an air entry of
// -1 mm and an enormous b is flat enough near saturation to have that slope.
TEST_F(Freezer, AdjustWorkedCase) {
  const float vlc = 0.48f;
  const float vic = 0.03f;
  const float water = vlc + vic * CN.RHOI / CN.RHOL;  // all liquid once melted, above saturation
  SLPARM SL = campbell(3);
  SL.SOILWRC(K, 1) = -0.001f;
  SL.SOILWRC(K, 3) = CN.LF * water / (0.01f * CN.G * 273.16f * 0.001f);
  Node n = node(vlc, vic, -0.5f);
  Array1<float, MXSOIL> CS;
  CS(K) = 2.0e6f;
  ASSERT_EQ(ADJUST(K, n.VIC, n.VLC, n.MAT, n.CONC, n.TS, n.SALT, n.ICES, CS, SL, CN, failure),
            FrozenStatus::Converged);
  EXPECT_NEAR(n.TS(K), -1.0e6f / 5.35e6f, 2e-4f);
  EXPECT_NEAR(total(n), water, 1e-6f);
  EXPECT_EQ(n.ICES(K), 1);
}

// The correction warms the node by as much sensible heat as the ice it then holds released as
// latent heat, to within the curvature of the equilibrium over that interval.
TEST_F(Freezer, AdjustBalancesSensibleAndLatentHeat) {
  for (const NamedSoil& s : ALL_MODELS) {
    const SLPARM SL = s.make(3);
    SCOPED_TRACE(s.name);
    Node n = node(0.4f, 0.0f, -0.3f);
    freeze(n, SL);  // the iteration's freezing call that found the node newly frozen
    ASSERT_EQ(n.ICES(K), 1);
    Array1<float, MXSOIL> CS;
    CS(K) = 2.5e6f;
    ASSERT_EQ(ADJUST(K, n.VIC, n.VLC, n.MAT, n.CONC, n.TS, n.SALT, n.ICES, CS, SL, CN, failure),
              FrozenStatus::Converged);
    EXPECT_GT(n.TS(K), -0.3f);
    EXPECT_LT(n.TS(K), 0.0f);
    EXPECT_NEAR(total(n), 0.4f, 1e-6f);
    const float warming = CS(K) * (n.TS(K) + 0.3f);
    const float latent = CN.RHOI * CN.LF * n.VIC(K);
    EXPECT_NEAR(latent, warming, 0.03f * warming);
  }
}

}  // namespace
}  // namespace talm
