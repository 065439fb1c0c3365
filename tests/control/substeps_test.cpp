// Sub-step control: division on failure, restart from the begin values, coarsening, the give-up
// at the finest division with its messages, the debugging stop and the solute re-solutions,
// driven by a scripted iteration.
#include "control/substeps.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "support/tempdir.h"
#include "textio/runstop.h"

namespace talm {
namespace {

struct Accepted {
  int NDT, NTIMES;
  bool operator==(const Accepted&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Accepted& a) { return os << a.NTIMES << "/" << a.NDT; }

// An iteration that fails while `fails` says so; every iteration moves the end state, so a
// restart that did not restore it would show.
class Script : public SubStepOperations {
 public:
  explicit Script(std::function<bool(const StepControl&)> fails) : fails_(std::move(fails)) {}
  void iterate(Model& m) override {
    if (m.step.ITER == 1) startValues.push_back(m.soil.TSDT(1) - m.soil.TS(1));
    m.soil.TSDT(1) += 1.0f;
    const bool failed = fails_(m.step);
    m.step.IEFLAG = failed ? 1 : 0;
    m.step.IWFLAG = 0;
    ++iterations;
  }
  void solute(Model&) override { ++solutes; }
  void sum(Model& m) override {
    accepted.push_back({m.step.NDT, m.step.NTIMES});
    total += m.step.W.DT;
  }
  std::vector<Accepted> accepted;
  std::vector<float> startValues;  // end minus begin value at the first iteration of each try
  float total = 0.0f;
  int iterations = 0;
  int solutes = 0;

 private:
  std::function<bool(const StepControl&)> fails_;
};

class Substeps : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(io.openReplace(21, dir.file("main.out")));
    model->soil.NS = 2;
    setUpStep(1);
  }
  void setUpStep(int NHRPDT) {
    model->clock.NHRPDT = NHRPDT;
    model->clock.DTIME = 3600.0f * static_cast<float>(NHRPDT);
    StepControl& sc = model->step;
    sc.W = {1.0f, 0.0f, model->clock.DTIME};
    sc.NDT = sc.NTIMES = 1;
    sc.MAXNDT = 80 * NHRPDT;
    sc.MAXDBL = sc.MAXNDT;
  }
  std::string mainOutput() {
    io.closeAll();
    return dir.read("main.out");
  }
  talm::testing::TempDir dir;
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io{keyboard, screen};
  std::unique_ptr<Model> model = std::make_unique<Model>();
};

TEST_F(Substeps, StepThatConvergesAtOnceIsOneSubStep) {
  Script s([](const StepControl&) { return false; });
  SUBSTEPS(*model, io, s);
  EXPECT_EQ(s.accepted, (std::vector<Accepted>{{1, 1}}));
  EXPECT_EQ(s.iterations, 1);
  EXPECT_EQ(model->step.MINSTP, 1);
  EXPECT_EQ(model->step.MAXSTP, 1);
}

TEST_F(Substeps, FailedStepRunsAgainAsTwoHalves) {
  Script s([](const StepControl& sc) { return sc.NDT == 1; });
  SUBSTEPS(*model, io, s);
  EXPECT_EQ(s.accepted, (std::vector<Accepted>{{2, 1}, {2, 2}}));
  EXPECT_EQ(s.iterations, 11 + 1 + 1);  // eleven tries at the whole step, then one per half
  EXPECT_FLOAT_EQ(s.total, 3600.0f);
  // The first half starts again from the begin values of the failed sub-step.
  EXPECT_EQ(s.startValues, (std::vector<float>{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(model->step.MINSTP, 2);
  // The run's counts: every iteration, the failed ones too, and the two accepted halves.
  EXPECT_EQ(model->runStats.iterations, 13);
  EXPECT_EQ(model->runStats.subSteps, 2);
  EXPECT_EQ(model->runStats.givenUp, 0);
}

TEST_F(Substeps, DivisionInsideAStepAndCoarseningBack) {
  // Sub-steps longer than a quarter fail, and so does the third quarter.
  Script s([](const StepControl& sc) { return sc.NDT < 4 || (sc.NDT == 4 && sc.NTIMES == 3); });
  SUBSTEPS(*model, io, s);
  // 1/4 and 2/4 converge and coarsen to 1/2; the second half fails and is divided into 3/4,
  // which fails and gives 5/8 and 6/8; those coarsen back to 4/4.
  EXPECT_EQ(s.accepted, (std::vector<Accepted>{{4, 1}, {4, 2}, {8, 5}, {8, 6}, {4, 4}}));
  EXPECT_FLOAT_EQ(s.total, 3600.0f);
  EXPECT_EQ(model->step.MINSTP, 4);
  EXPECT_EQ(model->step.MAXSTP, 8);
}

TEST_F(Substeps, GiveUpAtTheFinestDivisionReportsAndGoesOn) {
  model->run.LVLOUT(20) = 1;
  model->clock.JULIAN = 100;
  model->clock.HOUR = 5;
  model->clock.YEAR = 2001;
  Script s([](const StepControl&) { return true; });
  SUBSTEPS(*model, io, s);
  // Halving from one sub-step stops at the first division beyond 80 per hour.
  ASSERT_EQ(s.accepted.size(), 128u);
  EXPECT_EQ(s.accepted.back(), (Accepted{128, 128}));
  EXPECT_FLOAT_EQ(s.total, 3600.0f);
  const std::string out = mainOutput();
  EXPECT_EQ(out.find("  CONVERGENCE PROBLEMS AT :          100           5        2001           1\r\n"
                     "  ENERGY BALANCE WILL NOT CONVERGE\r\n"),
            0u)
      << out.substr(0, 200);
  EXPECT_EQ(out.find("WATER BALANCE"), std::string::npos);
  EXPECT_NE(screen.str().find("\r Converg. Prob. :  100      5   2001        1       128"), std::string::npos)
      << screen.str().substr(0, 200);
  // Every sub-step of the finest division was given up; the first ones are kept with their time.
  const RunStats& run = model->runStats;
  EXPECT_EQ(run.givenUp, 128);
  EXPECT_EQ(run.subSteps, 128);
  EXPECT_EQ(run.iterations, s.iterations);
  for (int k = 1; k <= RunStats::MXGIVN; ++k) {
    const GivenUpSubStep& g = run.firstGivenUp(k);
    EXPECT_EQ((std::vector<int>{g.JULIAN, g.HOUR, g.YEAR, g.NTIMES, g.NDT}), (std::vector<int>{100, 5, 2001, k, 128}));
  }
}

TEST_F(Substeps, DebugLevelStopsAtTheLimit) {
  model->clock.LEVEL(1) = 1;
  Script s([](const StepControl&) { return true; });
  EXPECT_THROW(SUBSTEPS(*model, io, s), DebugStop);
  EXPECT_NE(screen.str().find(" ***  Debugging limit reached ***\n ===> Press Enter to end"), std::string::npos)
      << screen.str();
}

TEST_F(Substeps, DivergedIterateStopsTheRunInsteadOfReachingTheOutputs) {
  Script s([this](const StepControl&) {
    model->step.NONFIN = true;
    return true;
  });
  EXPECT_THROW(SUBSTEPS(*model, io, s), Abort);
  EXPECT_NE(screen.str().find("not a finite number"), std::string::npos);
}

// A jump asks for the division at the iteration it happens, however few iterations came before;
// the count that other parts of the iteration read goes on from 1 in the first half.
TEST_F(Substeps, JumpDividesAtOnceWhateverTheIterationCount) {
  for (const int at : {1, 2, 5}) {
    model = std::make_unique<Model>();
    model->soil.NS = 2;
    setUpStep(1);
    std::vector<int> counts;  // ITER of every iteration
    Script s([&](const StepControl& sc) {
      counts.push_back(sc.ITER);
      model->step.DIVIDE = sc.NDT == 1 && sc.ITER == at;
      return sc.NDT == 1;
    });
    SUBSTEPS(*model, io, s);
    EXPECT_EQ(s.accepted, (std::vector<Accepted>{{2, 1}, {2, 2}})) << at;
    std::vector<int> expected;
    for (int k = 1; k <= at; ++k) expected.push_back(k);
    expected.insert(expected.end(), {1, 1});
    EXPECT_EQ(counts, expected) << at;
  }
}

// At the finest division a sub-step cannot be divided: a jump there ends its tries at once.
TEST_F(Substeps, JumpAtTheFinestDivisionGivesUpTheSubStep) {
  model->step.MAXNDT = model->step.MAXDBL = 1;
  Script s([this](const StepControl& sc) {
    model->step.DIVIDE = sc.ITER == 2;
    return true;
  });
  SUBSTEPS(*model, io, s);
  EXPECT_EQ(s.accepted, (std::vector<Accepted>{{1, 1}}));
  EXPECT_EQ(s.iterations, 2);
  EXPECT_EQ(model->runStats.givenUp, 1);
}

TEST_F(Substeps, SolutesAreAcceptedAfterAOneIterationSolution) {
  model->slparm.NSALT = 1;
  // The balances need two iterations until the solutes have been moved once.
  Script s([](const StepControl& sc) { return sc.ITRSLT == 0 && sc.ITER == 1; });
  SUBSTEPS(*model, io, s);
  EXPECT_EQ(s.accepted, (std::vector<Accepted>{{1, 1}}));
  EXPECT_EQ(s.solutes, 2);     // once after the two-iteration solution, once to accept
  EXPECT_EQ(s.iterations, 3);  // two, then one re-solution
}

TEST_F(Substeps, SolutesThatKeepChangingTheBalancesDivideTheStep) {
  model->slparm.NSALT = 1;
  Script s([](const StepControl& sc) { return sc.NDT == 1 && sc.ITER == 1; });
  SUBSTEPS(*model, io, s);
  // Four re-solutions at the whole step, then halves that converge at once.
  EXPECT_EQ(s.accepted, (std::vector<Accepted>{{2, 1}, {2, 2}}));
  EXPECT_EQ(s.solutes, 5 + 2);
}

}  // namespace
}  // namespace talm
