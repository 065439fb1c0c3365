// The solver on a soil column whose top is closed (or held at a fixed temperature): heat is
// conserved and relaxes to a uniform temperature, a wet column drains at the conductivity of its
// water content, water is conserved through freezing and thawing, and a freezing front moves
// as the Neumann solution for the same properties says.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include "control/newtoniteration.h"
#include "control/soilboundary.h"
#include "control/substeps.h"
#include "control/sumdt.h"
#include "control/update.h"
#include "properties/frozen.h"
#include "properties/matvl.h"
#include "properties/soilhk.h"
#include "properties/soilht.h"
#include "properties/soiltk.h"
#include "soil/nodethickness.h"
#include "support/tempdir.h"

namespace talm {
namespace {

// A soil column of NS nodes DZ apart, stepped hour by hour with the real iteration below a top
// row that is either closed or tied to a fixed temperature through a large conductance.
class Column : public SubStepOperations {
 public:
  Column(int NS, float DZ, const SLPARM& sl) {
    EXPECT_TRUE(io.openReplace(21, dir.file("main.out")));
    Model& m = *model;
    m.slparm = sl;
    m.soil.NS = NS;
    m.site.TOLER = 0.001f;
    m.site.WDT = 1.0f;
    m.constn.PRESUR = m.constn.P0;
    m.clock.NHRPDT = 1;
    m.clock.DTIME = 3600.0f;
    for (int I = 1; I <= NS; ++I) m.soil.ZS(I) = DZ * static_cast<float>(I - 1);
  }
  void start() { initialSoilWater(*model, io); }


  // One step of an hour with the boundary temperature TBOTTOM (used when ITMPBC = 0).
  void step(float TBOTTOM) {
    Model& m = *model;
    StepControl& sc = m.step;
    sc.W = {m.site.WDT, 1.0f - m.site.WDT, m.clock.DTIME};
    sc.NTIMES = sc.NDT = 1;
    sc.MAXNDT = sc.MAXDBL = maxNDT;
    lowerBoundaryTemperature(m, io, TBOTTOM);
    lowerBoundaryWater(m, io, 0.0f);
    UPDATE(m, StateCopy::StepBegin);
    SUBSTEPS(m, io, *this);
    drained += static_cast<double>(m.sums.TOTFLO(m.soil.NS - 1));
    ++hours;
  }

  void iterate(Model& m) override {
    beginIteration(m);
    Systems& y = m.systems;
    y.A1(1) = y.B1(1) = y.C1(1) = y.D1(1) = 0.0f;
    y.A2(1) = y.B2(1) = y.D2(1) = 0.0f;
    if (!std::isnan(topTemperature)) {
      const TimeWeights& W = m.step.W;
      y.B1(1) = -TOPCON * W.WDT;
      y.D1(1) = TOPCON * (topTemperature - (W.WDT * m.soil.TSDT(1) + W.WT * m.soil.TS(1)));
    }
    const int ITER = m.step.ITER;
    const float T1 = m.soil.TSDT(1);
    solveColumn(m, io);
    tries.push_back({m.step.NDT, ITER, m.step.ITER, m.step.DIVIDE, m.soil.TSDT(1) - T1});
  }
  void solute(Model&) override {}
  void sum(Model& m) override {
    SUMDT(m);
    // Heat entering the column through the bottom of node NS-1 over the sub-step.
    const Soil& s = m.soil;
    const EbsoilSaved& e = m.ebsoilSaved;
    const CONSTN& cn = m.constn;
    const TimeWeights& W = m.step.W;
    const int K = s.NS - 1;
    const float H = cn.CV * m.fluxes.QSV(K) + cn.RHOL * cn.CL * m.fluxes.QSL(K);
    const float FOUT = e.FLAGS.EPSLON(K) * H + e.CON(K);
    const float dT = W.WDT * (s.TSDT(K) - s.TSDT(K + 1)) + W.WT * (s.TS(K) - s.TS(K + 1));
    bottomHeat += static_cast<double>((-FOUT * dT - cn.LV * m.fluxes.QSV(K)) * W.DT);
  }

  // Sensible heat of nodes 1 .. NS-1 above 0 C at the heat capacities CS (J/m2).
  double heat(const Array1<float, MXSOIL>& CS) const {
    const Soil& s = model->soil;
    double h = 0.0;
    for (int I = 1; I <= s.NS - 1; ++I)
      h += static_cast<double>(CS(I) * s.TSDT(I) * soilNodeThickness(I, s.ZS));
    return h;
  }
  Array1<float, MXSOIL> capacities() const {
    const Soil& s = model->soil;
    Array1<float, MXSOIL> CS;
    SOILHT(s.NS, CS, s.VLCDT, s.VICDT, s.TSDT, s.MATDT, s.CONCDT, model->slparm, model->constn);
    return CS;
  }
  // Liquid plus ice (as liquid) in nodes 1 .. NS-1 (m).
  double water() const {
    const Soil& s = model->soil;
    double w = 0.0;
    for (int I = 1; I <= s.NS - 1; ++I)
      w += static_cast<double>((s.VLCDT(I) + s.VICDT(I) * 0.92f) * soilNodeThickness(I, s.ZS));
    return w;
  }
  // Depth of the 0 C isotherm, interpolated between the nodes (m).
  float frostDepth() const {
    const Soil& s = model->soil;
    for (int I = 1; I < s.NS; ++I)
      if (s.TSDT(I) <= 0.0f && s.TSDT(I + 1) > 0.0f)
        return s.ZS(I) + (s.ZS(I + 1) - s.ZS(I)) * (0.0f - s.TSDT(I)) / (s.TSDT(I + 1) - s.TSDT(I));
    return 0.0f;
  }

  static constexpr float TOPCON = 2000.0f;  // conductance tying the surface to topTemperature (W/m2/K)
  talm::testing::TempDir dir;
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io{keyboard, screen};
  std::unique_ptr<Model> model = std::make_unique<Model>();
  float topTemperature = std::numeric_limits<float>::quiet_NaN();
  int maxNDT = 80;  // finest division of a step (-)
  // Every iteration: the division, the iteration count before and after it, whether it asked
  // for the division at once, and the change of the surface node's temperature (C).
  struct Try {
    int NDT, ITER, ITERAFTER;
    bool DIVIDE;
    float DT1;
  };
  std::vector<Try> tries;
  double bottomHeat = 0.0;  // J/m2
  double drained = 0.0;     // m
  int hours = 0;
};

// A loam-like soil with Campbell retention.
SLPARM loam(int NS, float SATK, float AIRENTRY, float B) {
  SLPARM sl;
  sl.IWRC = 1;
  for (int I = 1; I <= NS; ++I) {
    sl.SOILWRC(I, 1) = AIRENTRY;
    sl.SOILWRC(I, 2) = 0.45f;
    sl.SOILWRC(I, 3) = B;
    sl.SATK(I) = SATK;
    sl.RHOB(I) = 1400.0f;
    sl.SAND(I) = 0.4f;
    sl.SILT(I) = 0.4f;
    sl.CLAY(I) = 0.2f;
    sl.OM(I) = 0.02f;
  }
  return sl;
}

void uniform(Column& c, float T, float VLC) {
  Soil& s = c.model->soil;
  for (int I = 1; I <= s.NS; ++I) {
    s.TSDT(I) = T;
    s.VLCDT(I) = VLC;
  }
}

TEST(ClosedColumn, InsulatedColumnGainsWhatEntersAtTheBottom) {
  Column c(11, 0.05f, loam(11, 1.0e-7f, -0.5f, 5.0f));
  uniform(c, 15.0f, 0.2f);
  c.model->soil.IVLCBC = 1;
  c.start();
  const Array1<float, MXSOIL> CS0 = c.capacities();
  for (int h = 0; h < 72; ++h) c.step(5.0f);
  const Array1<float, MXSOIL> CS1 = c.capacities();
  Array1<float, MXSOIL> CS;
  for (int I = 1; I <= 11; ++I) CS(I) = (CS0(I) + CS1(I)) / 2.0f;
  // Heat content change at the mean capacities against the heat that entered at the bottom.
  double change = 0.0;
  const Soil& s = c.model->soil;
  for (int I = 1; I <= 10; ++I)
    change += static_cast<double>(CS(I) * (s.TSDT(I) - 15.0f) * soilNodeThickness(I, s.ZS));
  EXPECT_LT(c.bottomHeat, -1.0e6);  // the column has cooled substantially
  EXPECT_NEAR(change, c.bottomHeat, 0.01 * std::fabs(c.bottomHeat));
}

TEST(ClosedColumn, RelaxesToAUniformTemperatureKeepingItsHeat) {
  Column c(11, 0.05f, loam(11, 1.0e-7f, -0.5f, 5.0f));
  uniform(c, 0.0f, 0.2f);
  Soil& s = c.model->soil;
  for (int I = 1; I <= 11; ++I) s.TSDT(I) = 2.0f + 18.0f * static_cast<float>(I % 2);  // 2, 20, 2, 20, ...
  s.ITMPBC = 2;
  s.IVLCBC = 1;
  c.start();
  const double h0 = c.heat(c.capacities());
  for (int h = 0; h < 24 * 40; ++h) c.step(0.0f);
  float lo = 1e9f, hi = -1e9f;
  for (int I = 1; I <= 10; ++I) {
    lo = std::min(lo, s.TSDT(I));
    hi = std::max(hi, s.TSDT(I));
  }
  EXPECT_LT(hi - lo, 0.05f);
  EXPECT_NEAR(c.heat(c.capacities()), h0, 0.01 * h0);
}

TEST(ClosedColumn, WetColumnDrainsAtTheConductivityOfItsWaterContent) {
  const SLPARM sl = loam(11, 2.0e-7f, -0.5f, 5.0f);
  Column c(11, 0.05f, sl);
  uniform(c, 15.0f, 0.40f);
  Soil& s = c.model->soil;
  s.ITMPBC = 2;
  s.IVLCBC = 1;
  c.start();
  const double w0 = c.water();
  for (int h = 0; h < 24 * 10; ++h) {
    const double before = c.drained;
    c.step(15.0f);
    // Below the bottom node the gradient is one (its potential taken at the start of the step):
    // the flux is the node's conductivity.
    Array1<float, MXSOIL> HK;
    SOILHK(11, HK, s.MATDT, s.VICDT, sl, c.model->constn);
    EXPECT_NEAR((c.drained - before) / 3600.0, static_cast<double>(HK(10)), 0.1 * static_cast<double>(HK(10)))
        << "hour " << h;
  }
  EXPECT_GT(c.drained, 0.001);
  EXPECT_NEAR(w0 - c.water(), c.drained, 2.0e-5);
}

TEST(ClosedColumn, WaterIsConservedThroughFreezingAndThawing) {
  Column c(21, 0.05f, loam(21, 1.0e-7f, -0.5f, 5.0f));
  uniform(c, 3.0f, 0.30f);
  Soil& s = c.model->soil;
  s.ITMPBC = 2;
  s.IVLCBC = 1;
  c.start();
  const double w0 = c.water();
  c.topTemperature = -8.0f;
  float maxIce = 0.0f;
  for (int h = 0; h < 24 * 5; ++h) {
    c.step(0.0f);
    for (int I = 1; I <= 20; ++I) maxIce = std::max(maxIce, s.VICDT(I));
  }
  c.topTemperature = 8.0f;
  for (int h = 0; h < 24 * 15; ++h) c.step(0.0f);
  EXPECT_GT(maxIce, 0.1f);
  for (int I = 1; I <= 20; ++I) EXPECT_EQ(s.VICDT(I), 0.0f) << I;
  EXPECT_NEAR(c.water() + c.drained, w0, 1.0e-4);
}

// A correction of the surface temperature beyond the jump limit divides the sub-step at the
// iteration it happens, leaving the iteration count as it is; at the finest division, where the
// sub-step cannot be divided, the same correction is applied and iterated on.
TEST(ClosedColumn, TemperatureJumpDividesAtOnceUnlessAtTheFinestDivision) {
  for (const int maxNDT : {80, 1}) {
    Column c(11, 0.05f, loam(11, 1.0e-7f, -0.5f, 5.0f));
    uniform(c, 15.0f, 0.2f);
    Soil& s = c.model->soil;
    s.ITMPBC = 2;
    s.IVLCBC = 1;
    c.start();
    c.topTemperature = 75.0f;
    c.maxNDT = maxNDT;
    c.step(0.0f);
    ASSERT_GE(c.tries.size(), 2u);
    for (const Column::Try& t : c.tries) EXPECT_EQ(t.ITERAFTER, t.ITER) << "the count is not the signal";
    const Column::Try& first = c.tries.front();
    EXPECT_EQ(first.NDT, 1);
    EXPECT_EQ(first.ITER, 1);
    if (maxNDT > 1) {
      EXPECT_TRUE(first.DIVIDE);
      EXPECT_EQ(c.tries[1].NDT, 2);  // the next try is the first half, from its first iteration
      EXPECT_EQ(c.tries[1].ITER, 1);
    } else {
      EXPECT_FALSE(first.DIVIDE);
      EXPECT_GT(first.DT1, 25.0f);  // the whole correction was applied
      EXPECT_EQ(c.tries[1].NDT, 1);
      EXPECT_EQ(c.tries[1].ITER, 2);
    }
  }
}

// Two-phase Neumann solution: the frozen zone reaches X = 2 lambda sqrt(ALPHAF t), with lambda
// from the heat balance at the front: the latent heat of the front's advance equals the heat
// conducted away through the frozen zone less the heat conducted up from the unfrozen one.
double neumannLambda(double KF, double KU, double ALPHAF, double ALPHAU, double TSURF, double TINIT, double LATENT) {
  auto f = [&](double l) {
    const double frozen = KF * (-TSURF) * std::exp(-l * l) / (std::sqrt(ALPHAF) * std::erf(l));
    const double r = l * std::sqrt(ALPHAF / ALPHAU);
    const double unfrozen = KU * TINIT * std::exp(-r * r) / (std::sqrt(ALPHAU) * std::erfc(r));
    return frozen - unfrozen - l * LATENT * std::sqrt(M_PI * ALPHAF);
  };
  double a = 1e-4, b = 3.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = (a + b) / 2.0;
    (f(mid) > 0.0 ? a : b) = mid;
  }
  return (a + b) / 2.0;
}

TEST(ClosedColumn, FreezingFrontFollowsTheNeumannSolution) {
  // A coarse soil that gives up nearly all its water to ice just below 0 C, and conducts too
  // little water for suction towards the front to matter.
  const SLPARM sl = loam(50, 1.0e-10f, -0.05f, 2.0f);
  Column c(50, 0.02f, sl);
  const float TINIT = 2.0f, TSURF = -6.0f, THETA = 0.30f;
  uniform(c, TINIT, THETA);
  Soil& s = c.model->soil;
  s.ITMPBC = 2;
  s.IVLCBC = 1;
  c.start();
  c.topTemperature = TSURF;

  // The properties of the same soil, frozen at the mean frozen-zone temperature and unfrozen.
  const CONSTN& cn = c.model->constn;
  Array1<float, MXSOIL> VLC, VIC, TS, MAT, TK, CS;
  Array2<float, MXSALT, MXSOIL> CONC;
  Array1<int, MXSOIL> ICES;
  TS(1) = TSURF / 2.0f;
  VLC(1) = THETA;
  MATVL1(1, MAT(1), THETA, sl);
  FrozenFailure failure;
  ASSERT_EQ(FROZEN(1, VLC, VIC, MAT, CONC, TS, CONC, ICES, sl, cn, failure), FrozenStatus::Converged);
  const float unfrozenWater = VLC(1);
  TS(2) = TINIT;
  VLC(2) = THETA;
  MATVL1(2, MAT(2), THETA, sl);
  SoilTkSaved saved;
  SOILTK(2, TK, VLC, VIC, saved, sl, cn);
  SOILHT(2, CS, VLC, VIC, TS, MAT, CONC, sl, cn);
  const double KF = static_cast<double>(TK(1)), KU = static_cast<double>(TK(2)), ALPHAF = KF / static_cast<double>(CS(1)),
               ALPHAU = KU / static_cast<double>(CS(2));
  const double LATENT = static_cast<double>(cn.RHOL * cn.LF * (THETA - unfrozenWater));
  const double lambda =
      neumannLambda(KF, KU, ALPHAF, ALPHAU, static_cast<double>(TSURF), static_cast<double>(TINIT), LATENT);

  for (int day = 1; day <= 8; ++day) {
    for (int h = 0; h < 24; ++h) c.step(0.0f);
    const double expected = 2.0 * lambda * std::sqrt(ALPHAF * 86400.0 * day);
    if (expected < 0.1) continue;  // several nodes deep before it is compared
    EXPECT_NEAR(c.frostDepth(), expected, 0.1 * expected) << "day " << day;
  }
}

}  // namespace
}  // namespace talm
