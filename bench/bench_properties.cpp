// Cost per soil node of the property functions of the coupled iteration, over a 50-node profile.
// The counter "per_node" is the time per node.
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/capacities.h"
#include "model/constants.h"
#include "properties/matvl.h"
#include "properties/soilhk.h"
#include "properties/soilht.h"
#include "properties/soiltk.h"

namespace {

using namespace talm;

// Times four property functions on the same synthetic soil column. Each benchmark builds a Profile
// before its timing loop, so set-up is not measured, then recomputes the whole column into OUT on
// every iteration. The inputs are left as built, and perNode turns the total into a per-node time
// after the loop.
constexpr int NS = MXSOIL;

// A loam profile with the parameters of retention model IWRC, drying with depth, its lower
// third frozen, one solute.
struct Profile {
  SLPARM SL;
  CONSTN CN;
  Array1<float, MXSOIL> MAT, VLC, VIC, TS, OUT;
  Array2<float, MXSALT, MXSOIL> CONC;

  explicit Profile(int iwrc) {
    SL.IWRC = iwrc;
    SL.NSALT = 1;
    for (int I = 1; I <= NS; ++I) {
      SL.RHOB(I) = 1350.0f;
      SL.SATK(I) = 2.0e-6f;
      SL.SAND(I) = 0.4f;
      SL.SILT(I) = 0.4f;
      SL.CLAY(I) = 0.2f;
      SL.OM(I) = 0.02f;
      SL.ROCK(I) = 0.05f;
      SL.SOILWRC(I, 1) = iwrc == 3 ? -0.01f : -0.3f;
      SL.SOILWRC(I, 2) = 0.45f;
      SL.SOILWRC(I, 3) = iwrc == 1 ? 5.0f : (iwrc == 2 ? 0.4f : 1.6f);
      SL.SOILWRC(I, 4) = iwrc == 1 ? 0.0f : 0.05f;
      SL.SOILWRC(I, 5) = 0.5f;
      SL.SOILWRC(I, 6) = 2.0f;
      SL.SOILWRC(I, 7) = 1.0f - 1.0f / 1.6f;
      // Falls with the square of the depth index: -0.6 at node 1, -1250.1 at node 50.
      MAT(I) = -0.1f - 0.5f * static_cast<float>(I * I);  // from near saturation to dry (m)
      // Needs this node's SL entries and MAT already set; the resulting VLC feeds the SOILTK and
      // SOILHT benchmarks.
      MATVL2(I, MAT(I), VLC(I), SL);
      // Integer division gives 2 * 50 / 3 = 33, so ice starts at node 34.
      VIC(I) = I > 2 * NS / 3 ? 0.05f : 0.0f;
      TS(I) = 5.0f - 0.2f * static_cast<float>(I);
      CONC(1, I) = 0.01f;
    }
  }
};

void perNode(benchmark::State& state) {
  // kIsRate divides the node count by the elapsed time and kInvert flips it: 1000 iterations in 1
  // ms are 50000 nodes, or 20 ns each.
  state.counters["per_node"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * NS,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SOILHK(benchmark::State& state) {
  Profile p(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    SOILHK(NS, p.OUT, p.MAT, p.VIC, p.SL, p.CN);
    // Together with ClobberMemory, keeps the optimizer from dropping results that nothing reads.
    benchmark::DoNotOptimize(p.OUT);
    benchmark::ClobberMemory();
  }
  perNode(state);
}
// Each Arg reaches Profile through state.range(0) as the IWRC value.
BENCHMARK(BM_SOILHK)->Arg(1)->Arg(2)->Arg(3);

void BM_MATVL2(benchmark::State& state) {
  Profile p(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // MATVL2 handles one node per call, so this loop covers the NS nodes perNode counts.
    for (int I = 1; I <= NS; ++I) MATVL2(I, p.MAT(I), p.OUT(I), p.SL);
    benchmark::DoNotOptimize(p.OUT);
    benchmark::ClobberMemory();
  }
  perNode(state);
}
BENCHMARK(BM_MATVL2)->Arg(1)->Arg(2)->Arg(3);

void BM_SOILTK(benchmark::State& state) {
  Profile p(1);
  // Declared outside the loop, so one object serves all iterations.
  SoilTkSaved saved;
  for (auto _ : state) {
    SOILTK(NS, p.OUT, p.VLC, p.VIC, saved, p.SL, p.CN);
    benchmark::DoNotOptimize(p.OUT);
    benchmark::ClobberMemory();
  }
  perNode(state);
}
BENCHMARK(BM_SOILTK);

void BM_SOILHT(benchmark::State& state) {
  Profile p(1);
  for (auto _ : state) {
    SOILHT(NS, p.OUT, p.VLC, p.VIC, p.TS, p.MAT, p.CONC, p.SL, p.CN);
    benchmark::DoNotOptimize(p.OUT);
    benchmark::ClobberMemory();
  }
  perNode(state);
}
BENCHMARK(BM_SOILHT);

}  // namespace
