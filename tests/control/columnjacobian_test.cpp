// The Jacobian of the whole column's systems against finite differences of their residuals, with
// canopy, snow, residue and soil rows together: each row's derivatives with respect to the
// unknowns of its own node and of the nodes above and below, across the joins of the materials
// too, and no dependence on any other unknown (the systems are tridiagonal).
//
// The column is the Finnish example's grass with a residue layer added under it, taken from the
// run at the first hour when grass stands above the first snow; the canopy is then made leafless
// (the leaves' own terms are checked in the canopy's tests) and the unknowns set away from the
// phase limits: a dry snow layer below 0 C over one holding melt water at 0 C, soil above 0 C.
// What the rows take as given within an iteration is held still, as in the tests of each
// material (the stability of the canopy air, the residue's convection and water exchange, the
// soil's vapour flux). Two entries of the snow's top row differ from the derivatives by design;
// the test states by how much (EnergyRowsMatchFiniteDifferences).
//
// The energy rows are those the iteration assembles (solveColumn, whose elimination leaves the
// sub-diagonal as it was and the elimination values from which the rows are recovered). The
// water rows are assembled at the state the energy corrections leave, so they cannot be taken
// from the iteration for a perturbed water unknown alone; they are assembled here by the layer
// operations in the iteration's order, with the interface values the iteration gives them, and
// the energy rows assembled alike are checked to be the iteration's.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "canopy/ebcan.h"
#include "canopy/wbcan.h"
#include "control/newtoniteration.h"
#include "properties/matvl.h"
#include "properties/tdma.h"
#include "properties/vslope.h"
#include "residue/ebres.h"
#include "residue/wbres.h"
#include "snow/ebsnow.h"
#include "snow/snowbc.h"
#include "soil/ebsoil.h"
#include "soil/wbsoil.h"
#include "support/examplerun.h"
#include "support/observedrun.h"
#include "support/records.h"
#include "support/tempdir.h"
#include "textio/streams.h"

namespace talm {
namespace {

using talm::testing::TempDir;

// The Finnish example with a 2 cm residue layer of two nodes, run to the first hour with grass
// above snow over the residue.
std::unique_ptr<Model> capturedColumn() {
  TempDir dir;
  talm::testing::copyExample("jokioinen-snow", dir);
  std::vector<std::string> site = talm::testing::lines(dir.read("site.inp"));
  std::vector<std::string> period = talm::testing::fields(site[1]);
  period[3] = "297";
  period[4] = "2013";
  site[1] = talm::testing::record(period);
  std::vector<std::string> counts = talm::testing::fields(site[3]);  // NPLANT NSP NR NS ...
  counts[2] = "2";
  site[3] = talm::testing::record(counts);
  // After the snow record: residue fixed in time, its thickness, load, cover, albedo, and
  // transfer coefficients.
  site.insert(site.begin() + 9, {"0 0.3", "2.0 4000 0.60 0.40 1000 4.0"});
  dir.write("site.inp", talm::testing::joined(site));
  std::unique_ptr<Model> found;
  talm::testing::runObserved(dir, [&](const Model& m) {
    if (!found && m.canopy.NC > 0 && m.snow.NSP > 1 && m.residue.NR > 0) found = std::make_unique<Model>(m);
  });
  return found;
}

// A row of a tridiagonal system: A(K) x(K-1) + B(K) x(K) + C(K) x(K+1) = D(K).
struct Rows {
  std::vector<float> A, B, C, D;  // entry K-1 for row K
  int N = 0;
};

Rows copyRows(int N, const Array1<float, MXSYS>& A, const Array1<float, MXSYS>& B, const Array1<float, MXSYS>& C,
              const Array1<float, MXSYS>& D) {
  Rows r;
  r.N = N;
  for (int K = 1; K <= N; ++K) {
    r.A.push_back(A(K));
    r.B.push_back(B(K));
    r.C.push_back(C(K));
    r.D.push_back(D(K));
  }
  return r;
}

// Rows 1 .. N of a system that TDMA has eliminated, recovered from what it leaves: A as it was,
// the pivots in B, C and D divided by the pivots (D(N) not divided).
Rows recovered(int N, const Systems& y) {
  Rows e = copyRows(N, y.A1, y.B1, y.C1, y.D1);
  Rows r = e;
  for (int K = 1; K <= N; ++K) {
    const std::size_t k = static_cast<std::size_t>(K - 1);
    if (K > 1) r.B[k] = e.B[k] + e.A[k] * e.C[k - 1];
    if (K < N) r.C[k] = e.C[k] * e.B[k];
    const float eliminated = K < N ? e.D[k] * e.B[k] : e.D[k];
    r.D[k] = K > 1 ? eliminated + e.A[k] * e.D[k - 1] : eliminated;
  }
  return r;
}

// The top rows started with nothing: the column closed at its top, no long-wave terms.
void startRows(Model& m) {
  Systems& y = m.systems;
  for (auto* v : {&y.A1, &y.B1, &y.C1, &y.D1, &y.A2, &y.B2, &y.C2, &y.D2}) v->fill(0.0f);
}

// The energy rows the iteration assembles at the state of m (a copy: the iteration goes on to
// correct it).
Rows energyRows(Model m) {
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io(keyboard, screen);
  startRows(m);
  solveColumn(m, io);
  return recovered(rowLayout(m.canopy.NC, m.snow.NSP, m.residue.NR, m.soil.NS).lastEnergy, m.systems);
}

// Vapour density in equilibrium with the water of soil node 1 at its end state (kg/m3).
float soilSurfaceVapour(const Model& m) {
  const Soil& s = m.soil;
  float conc = 0.0f;
  for (int J = 1; J <= m.slparm.NSALT; ++J) conc += s.CONCDT(J, 1);
  const float T = s.TSDT(1) + TKELVIN;
  float slope = 0.0f, SATV = 0.0f;
  VSLOPE(slope, SATV, s.TSDT(1), m.constn);
  return SATV * kelvinHumidity(s.MATDT(1) - T * conc * m.constn.UGAS / m.constn.G, T, m.constn);
}

// The energy rows by the layer operations in the iteration's order, each lowest node seeing the
// top of the material beneath: canopy over snow, snow over residue, residue over soil.
void assembleEnergy(Model& m) {
  Canopy& c = m.canopy;
  Snow& p = m.snow;
  Residue& r = m.residue;
  Soil& s = m.soil;
  const float VAPDT = soilSurfaceVapour(m);
  c.TC(c.NC + 1) = p.TSP(1);
  c.TCDT(c.NC + 1) = p.TSPDT(1);
  c.VAPC(c.NC + 1) = iceVapour(p.TSP(1), m.constn);
  c.VAPCDT(c.NC + 1) = iceVapour(p.TSPDT(1), m.constn);
  const CanopyEnvironment env{m.step,       m.plants,    m.canopyStructure, m.roughness, m.transmission, m.lwrbalSaved,
                              m.turbulence, m.radiation, m.soil,            m.constn,    m.lwrcof};
  int N = 1;
  EBCAN(N, env, p.NSP, r.NR, c, m.leaftSaved, m.cantkSaved, m.ebcanSaved, m.systems);
  p.TSP(p.NSP + 1) = r.TR(1);
  p.TSPDT(p.NSP + 1) = r.TRDT(1);
  EBSNOW(N, m.step, p, r.NR, r.VAPR(1), r.VAPRDT(1), m.radiation, m.spprop, m.constn, m.fluxes, m.systems,
         m.ebsnowSaved);
  r.TR(r.NR + 1) = s.TS(1);
  r.TRDT(r.NR + 1) = s.TSDT(1);
  r.VAPRDT(r.NR + 1) = VAPDT;
  EBRES(N, m.step, r, p, m.radiation, m.turbulence, m.rsparm, m.spprop, m.constn, m.fluxes, m.systems, m.residueSaved);
  EBSOIL(N, m.step, s, m.radiation, m.slparm, m.constn, m.soiltkSaved, m.fluxes, m.systems, m.ebsoilSaved);
}

// The energy rows of the layer operations as assembleEnergy joins them.
Rows joinedEnergyRows(Model m) {
  startRows(m);
  assembleEnergy(m);
  const Systems& y = m.systems;
  return copyRows(rowLayout(m.canopy.NC, m.snow.NSP, m.residue.NR, m.soil.NS).lastEnergy, y.A1, y.B1, y.C1, y.D1);
}

// The water rows at the state of m, by the layer operations in the iteration's order, after the
// energy rows, which give the water rows the fluxes they take as given (the pack's bottom
// vapour flux, the residue's exchange with its water): the canopy, whose lowest layer sees the
// snow surface; the coupling of the pack's bottom to the residue; the residue, whose lowest node
// sees the soil surface; the soil.
Rows waterRows(Model m) {
  startRows(m);
  assembleEnergy(m);
  startRows(m);
  Canopy& c = m.canopy;
  Snow& p = m.snow;
  Residue& r = m.residue;
  const CanopyEnvironment env{m.step,       m.plants,    m.canopyStructure, m.roughness, m.transmission, m.lwrbalSaved,
                              m.turbulence, m.radiation, m.soil,            m.constn,    m.lwrcof};
  int N = 1;
  m.wbcanSaved.CONVTOP = 0.0f;
  WBCAN(N, env, p.NSP, r.NR, c, m.leaftSaved, m.cantkSaved, m.wbcanSaved, m.fluxes, m.systems);
  SNOWBC(N, m.step, p, r.NR, r.VAPRDT(1), m.soil, m.fluxes, m.spprop, m.constn, m.systems);
  WBRES(N, m.step, r, p, m.soil, m.turbulence, m.rsparm, m.spprop, m.constn, m.residueSaved, m.fluxes, m.systems);
  WBSOIL(N, m.step, m.soil, m.radiation, m.site, m.slparm, m.constn, m.fluxes, m.systems, m.wbsoilSaved,
         &m.ebsoilSaved);
  const Systems& y = m.systems;
  return copyRows(N, y.A2, y.B2, y.C2, y.D2);
}

// An unknown of a system: its name, and the change that perturbs it.
struct Unknown {
  std::string name;
  float step;
  std::function<void(Model&, float)> change;
};

// Central differences of the residuals of every row by every unknown against the rows' entries:
// the row of the unknown and the rows beside it by their coefficients, every other row by zero.
// What a row's entry for an unknown is, beyond the derivative of the row's residual: a term the
// row adds by design, and the share of the row's own derivative it is allowed to be off.
struct Design {
  float added = 0.0f;
  float relative = 2.0e-3f;
};

// `design` gives the entries that differ by design from the derivatives.
void expectJacobian(const Model& base, const std::vector<Unknown>& unknowns, Rows (*rows)(Model),
                    const std::function<Design(int, int)>& design = [](int, int) { return Design{}; }) {
  const Rows J = rows(base);
  ASSERT_EQ(J.N, static_cast<int>(unknowns.size()));
  auto up = std::make_unique<Model>(), down = std::make_unique<Model>();
  for (int X = 1; X <= J.N; ++X) {
    const Unknown& u = unknowns[static_cast<std::size_t>(X - 1)];
    *up = base;
    *down = base;
    u.change(*up, u.step);
    u.change(*down, -u.step);
    const Rows ru = rows(*up), rd = rows(*down);
    for (int K = 1; K <= J.N; ++K) {
      const std::size_t k = static_cast<std::size_t>(K - 1);
      const Design d = design(K, X);
      const float FD = (ru.D[k] - rd.D[k]) / (2.0f * u.step) + d.added;
      const float entry = K == X - 1 ? J.C[k] : K == X ? J.B[k] : K == X + 1 ? J.A[k] : 0.0f;
      // The row's own derivative, brought to the unknown's scale by the steps of the two unknowns.
      const float scale = std::fabs(J.B[k]) * unknowns[k].step / u.step + std::fabs(entry);
      EXPECT_NEAR(FD, entry, d.relative * scale) << "row " << K << " (" << unknowns[k].name << "), unknown "
                                                          << X << " (" << u.name << ")";
    }
  }
}
TEST(RecoveredRows, AreTheRowsBeforeElimination) {
  Systems y;
  const int N = 6;
  for (int K = 1; K <= N; ++K) {
    const float k = static_cast<float>(K);
    y.A1(K) = 0.5f + 0.1f * k;
    y.B1(K) = -4.0f - k;
    y.C1(K) = 0.7f - 0.05f * k;
    y.D1(K) = 3.0f * std::sin(k);
  }
  const Rows before = copyRows(N, y.A1, y.B1, y.C1, y.D1);
  TDMA(N, y.A1, y.B1, y.C1, y.D1, y.DELTA);
  const Rows r = recovered(N, y);
  for (std::size_t k = 0; k < static_cast<std::size_t>(N); ++k) {
    EXPECT_NEAR(r.A[k], before.A[k], 1e-6f);
    EXPECT_NEAR(r.B[k], before.B[k], 1e-5f);
    if (k + 1 < static_cast<std::size_t>(N)) {
      EXPECT_NEAR(r.C[k], before.C[k], 1e-6f);
    }
    EXPECT_NEAR(r.D[k], before.D[k], 1e-5f);
  }
}

// The captured column, leafless, with the unknowns away from the phase limits.
class CombinedColumn : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    base = capturedColumn().release();
    ASSERT_NE(base, nullptr) << "no hour with grass above snow over residue";
    Model& m = *base;
    m.step.ITER = 2;  // the begin-of-step values the rows keep are those of the run's last sub-step
    m.clock.LEVEL(1) = 0;
    for (int J = 1; J <= m.canopy.NPLANT; ++J) {
      m.canopyStructure.TOTLAI(J) = 0.0f;
      for (int I = 1; I <= m.canopy.NC; ++I) m.canopyStructure.CANLAI(J, I) = m.canopyStructure.DRYCAN(J, I) = 0.0f;
    }
    Snow& p = m.snow;
    p.ICESPT(1) = 0;
    p.TSPDT(1) = -1.0f;
    p.DLWDT(1) = 0.0f;
    p.ICESPT(2) = 1;
    p.TSPDT(2) = 0.0f;
    p.DLWDT(2) = 0.0005f;
    for (int I = 3; I <= p.NSP; ++I) p.TSPDT(I) = -0.5f;
    Soil& s = m.soil;
    for (int I = 1; I <= s.NS; ++I) {
      if (s.ICESDT(I) == 1 || s.TSDT(I) < 0.5f) {
        s.VICDT(I) = 0.0f;
        s.ICESDT(I) = 0;
        s.TSDT(I) = std::fmax(s.TSDT(I), 0.5f);
      }
    }
    for (int I = 1; I <= m.residue.NR; ++I) m.residue.TRDT(I) = 0.2f + 0.3f * static_cast<float>(I);
    // What the rows take as given within an iteration is held still, as in the tests of each
    // material: the stability of the canopy air (isothermal with the snow surface, at its
    // vapour density, the step fully implicit), the residue's convection coefficient of
    // temperature and its water exchange with its air, the soil's vapour flux.
    m.step.W.WDT = 1.0f;
    m.step.W.WT = 0.0f;
    for (int I = 1; I <= m.canopy.NC; ++I) {
      m.canopy.TCDT(I) = p.TSPDT(1);
      m.canopy.VAPCDT(I) = iceVapour(p.TSPDT(1), m.constn);
    }
    m.rsparm.RESTKA = 0.0f;
    m.residue.RESCOF = 1.0e20f;
    for (int I = 1; I <= m.residue.NR; ++I) m.residueSaved.EVAPK(I) = 0.0f;
    for (int I = 1; I <= s.NS; ++I) m.slparm.VAPCOF(I) = 0.0f;
  }
  static void TearDownTestSuite() { delete base; }
  static Model* base;
};

Model* CombinedColumn::base = nullptr;

TEST_F(CombinedColumn, EnergyRowsMatchFiniteDifferences) {
  const Model& m = *base;
  std::vector<Unknown> x;
  for (int I = 1; I <= m.canopy.NC; ++I)
    x.push_back({"canopy air " + std::to_string(I), 0.01f, [I](Model& v, float h) { v.canopy.TCDT(I) += h; }});
  for (int I = 1; I <= m.snow.NSP; ++I) {
    if (m.snow.ICESPT(I) == 0)
      x.push_back({"snow " + std::to_string(I), 0.01f, [I](Model& v, float h) { v.snow.TSPDT(I) += h; }});
    else
      x.push_back({"melt water " + std::to_string(I), 1.0e-5f, [I](Model& v, float h) { v.snow.DLWDT(I) += h; }});
  }
  for (int I = 1; I <= m.residue.NR; ++I)
    x.push_back({"residue " + std::to_string(I), 0.01f, [I](Model& v, float h) { v.residue.TRDT(I) += h; }});
  for (int I = 1; I <= m.soil.NS - 1; ++I)
    x.push_back({"soil " + std::to_string(I), 0.01f, [I](Model& v, float h) { v.soil.TSDT(I) += h; }});
  // The row under the canopy takes the latent heat the lowest canopy node exchanges with the
  // snow surface as if the canopy air kept its humidity when its temperature moves, and the
  // surface's vapour density as moving with the slope over water at the begin temperature;
  // its residual holds the canopy air's vapour density still and takes the density over ice.
  Model after = m;
  startRows(after);
  assembleEnergy(after);
  const CONSTN& cn = m.constn;
  const Canopy& c = m.canopy;
  const int NC = c.NC;
  const float CONV = after.ebcanSaved.CON(NC) / (cn.RHOA * cn.CA);
  float SLPNC = 0.0f, SATV = 0.0f, SLPNC1 = 0.0f, SATV1 = 0.0f;
  VSLOPE(SLPNC, SATV, c.TC(NC), cn);
  VSLOPE(SLPNC1, SATV1, after.canopy.TC(NC + 1), cn);
  const float T = m.snow.TSPDT(1);
  const float iceSlope = (iceVapour(T + 0.01f, cn) - iceVapour(T - 0.01f, cn)) / 0.02f;
  const float HUMNC1 = iceVapour(T, cn) / SATV1;
  const int surface = NC + 1;  // the snow's top row
  // The vapour diffusivity of the pack moves with its temperature, which the snow rows hold
  // still: the top snow row's own derivative is within 1 % (here the top layer at -1 C over one
  // at 0 C).
  expectJacobian(m, x, energyRows, [&](int K, int X) {
    if (K == surface && X == NC) return Design{CONV * cn.LS * SLPNC * c.VAPCDT(NC) / SATV};
    if (K == surface && X == surface) return Design{CONV * cn.LS * (iceSlope - SLPNC1 * HUMNC1), 1.0e-2f};
    return Design{};
  });
}

// The water rows below are assembled by the layer operations as the iteration joins them; their
// energy rows, assembled alike, are those of the iteration.
TEST_F(CombinedColumn, LayerOperationsJoinedAsTheIterationJoinsThem) {
  const Rows program = energyRows(*base), joined = joinedEnergyRows(*base);
  ASSERT_EQ(program.N, joined.N);
  for (std::size_t k = 0; k < static_cast<std::size_t>(program.N); ++k) {
    const float scale = 1.0e-5f * (std::fabs(program.B[k]) + std::fabs(program.A[k]) + std::fabs(program.C[k]));
    EXPECT_NEAR(joined.A[k], program.A[k], scale) << "row " << k + 1;
    EXPECT_NEAR(joined.B[k], program.B[k], scale) << "row " << k + 1;
    EXPECT_NEAR(joined.C[k], program.C[k], scale) << "row " << k + 1;
    EXPECT_NEAR(joined.D[k], program.D[k], scale + 1.0e-5f * std::fabs(program.D[k])) << "row " << k + 1;
  }
}

TEST_F(CombinedColumn, WaterRowsMatchFiniteDifferences) {
  const Model& m = *base;
  std::vector<Unknown> x;
  for (int I = 1; I <= m.canopy.NC; ++I)
    x.push_back({"canopy vapour " + std::to_string(I), 1.0e-5f * m.canopy.VAPCDT(I),
                 [I](Model& v, float h) { v.canopy.VAPCDT(I) += h; }});
  for (int I = 1; I <= m.residue.NR; ++I)
    x.push_back({"residue vapour " + std::to_string(I), 1.0e-5f * m.residue.VAPRDT(I),
                 [I](Model& v, float h) { v.residue.VAPRDT(I) += h; }});
  for (int I = 1; I <= m.soil.NS - 1; ++I)
    x.push_back({"soil potential " + std::to_string(I), 1.0e-3f * std::fabs(m.soil.MATDT(I)),
                 [I](Model& v, float h) {
                   v.soil.MATDT(I) += h;
                   MATVL2(I, v.soil.MATDT(I), v.soil.VLCDT(I), v.slparm);
                 }});
  expectJacobian(m, x, waterRows);
}

}  // namespace
}  // namespace talm
