// The soil property cache reuses a node's properties only while the state they depend on is
// bitwise the same: after any one state value of a node changes, every property evaluated
// through a cache that has seen earlier states must equal, bit for bit, the property evaluated
// afresh.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "control/model.h"
#include "properties/matvl.h"
#include "properties/soilhk.h"
#include "properties/soilht.h"
#include "properties/soiltk.h"
#include "properties/soils.h"
#include "soil/propertycache.h"
#include "soil/qvsoil.h"

namespace talm {
namespace {

// Runs one long-lived cache and the uncached property routines side by side over a six-node column
// and compares their outputs bit for bit. A list of small edits is applied to a single state in
// turn, so the cache meets each edit while still holding values from the states before it. A
// second test swaps the soil under unchanged states and resets the cache in between.
constexpr int NS = 6;

struct State {
  Array1<float, MXSOIL> TS{}, MAT{}, VLC{}, VIC{};
  Array2<float, MXSALT, MXSOIL> CONC{};
};

// One change of node 3's state, and of node 5's ice (which also moves the thermal conductivity).
struct Change {
  const char* name;
  void (*apply)(State&);
};
// The edits accumulate: the state is not restored between entries, so the order matters. The
// negative zero entry turns node 2's ice from 0.0 into -0.0, which compares equal as a float but
// differs in its bits. The last entry takes the 0.37 off node 3's temperature again while the
// other edits stay.
constexpr Change CHANGES[] = {
    {"temperature", [](State& s) { s.TS(3) += 0.37f; }},
    {"potential", [](State& s) { s.MAT(3) *= 1.5f; }},
    {"liquid", [](State& s) { s.VLC(3) -= 0.02f; }},
    {"ice", [](State& s) { s.VIC(5) += 0.05f; }},
    {"solute", [](State& s) { s.CONC(1, 3) += 0.01f; }},
    {"negative zero", [](State& s) { s.VIC(2) = -0.0f; }},
    {"back", [](State& s) { s.TS(3) -= 0.37f; }},
};

// Potential and liquid content are set independently, not through a retention curve, since they
// serve only as inputs. Node 3 starts at 5 C, -2.9 m and 0.21 m3/m3; node 4 alone holds ice, and
// even nodes alone hold solute.
State initialState() {
  State s;
  for (int I = 1; I <= NS; ++I) {
    s.TS(I) = 2.0f + static_cast<float>(I);
    s.MAT(I) = -0.8f - 0.7f * static_cast<float>(I);
    s.VLC(I) = 0.12f + 0.03f * static_cast<float>(I);
    s.VIC(I) = I == 4 ? 0.1f : 0.0f;
    s.CONC(1, I) = I % 2 == 0 ? 0.02f : 0.0f;
  }
  return s;
}

// Comparing bit patterns tells 0.0 from -0.0, which a float comparison would accept as equal.
// Entries beyond upTo are not checked.
void expectSameBits(const Array1<float, MXSOIL>& cached, const Array1<float, MXSOIL>& fresh, const char* what,
                    int upTo) {
  for (int I = 1; I <= upTo; ++I)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(cached(I)), std::bit_cast<std::uint32_t>(fresh(I)))
        << what << " of node " << I << ": " << cached(I) << " against " << fresh(I);
}

class PropertyCache : public ::testing::TestWithParam<testsoils::NamedSoil> {};

TEST_P(PropertyCache, EveryPropertyMatchesAFreshEvaluationAfterEachChange) {
  SLPARM SL = GetParam().make(NS);
  SL.NSALT = 1;
  CONSTN CN;
  CN.PRESUR = 95000.0f;
  Array1<float, MXSOIL> ZS{};
  for (int I = 1; I <= NS; ++I) {
    ZS(I) = 0.1f * static_cast<float>(I - 1);
    SL.SAND(I) = 0.5f - 0.05f * static_cast<float>(I);
    SL.CLAY(I) = 0.1f + 0.04f * static_cast<float>(I);
    // Silt closes the texture to 1: node 1 has 0.45 sand, 0.14 clay and 0.41 silt. Texture differs
    // from node to node, so a value taken from the wrong node is likely to show.
    SL.SILT(I) = 1.0f - SL.SAND(I) - SL.CLAY(I);
    SL.OM(I) = 0.01f * static_cast<float>(I);
  }
  // Declared outside the loop so that it carries its entries from one change to the next; a cache
  // made per change would have nothing old to reuse.
  SoilPropertyCache cache;
  SoilTkSaved tk;
  State s = initialState();
  for (const Change& change : CHANGES) {
    change.apply(s);
    SCOPED_TRACE(change.name);
    // Twice through the cache (the second all reused), once afresh.
    for (int pass = 1; pass <= 2; ++pass) {
      // Zeroed on each pass, so a reused value must still be written to the output and cannot be
      // left over from the first pass.
      Array1<float, MXSOIL> HK{}, HK0{}, TK{}, TK0{}, CS{}, CS0{}, QSV{}, QSV0{}, DCONVP{}, DCONVP0{};
      QvsoilSaved qv, qv0;
      SOILHK(NS, HK, s.MAT, s.VIC, cache, SL, CN);
      SOILHK(NS, HK0, s.MAT, s.VIC, SL, CN);
      expectSameBits(HK, HK0, "hydraulic conductivity", NS);
      Array1<float, MXSOIL> VL{}, VL0{};
      for (int I = 1; I <= NS; ++I) {
        VL(I) = cache.liquidContent(I, s.MAT(I), SL);
        MATVL2(I, s.MAT(I), VL0(I), SL);
      }
      expectSameBits(VL, VL0, "liquid content", NS);
      SOILTK(NS, TK, s.VLC, s.VIC, cache, SL, CN);
      SOILTK(NS, TK0, s.VLC, s.VIC, tk, SL, CN);
      expectSameBits(TK, TK0, "thermal conductivity", NS);
      QVSOIL(NS, QSV, ZS, s.TS, s.MAT, s.VLC, s.VIC, s.CONC, &DCONVP, qv, cache, SL, CN);
      QVSOIL(NS, QSV0, ZS, s.TS, s.MAT, s.VLC, s.VIC, s.CONC, &DCONVP0, qv0, SL, CN);
      // Fluxes belong to the gaps between nodes, so six nodes give five values.
      expectSameBits(QSV, QSV0, "vapour flux", NS - 1);
      expectSameBits(DCONVP, DCONVP0, "vapour flux slope", NS - 1);
      expectSameBits(qv.HUMID, qv0.HUMID, "humidity", NS);
      SOILHT(NS, CS, s.VLC, s.VIC, s.TS, s.MAT, s.CONC, cache, SL, CN);
      SOILHT(NS, CS0, s.VLC, s.VIC, s.TS, s.MAT, s.CONC, SL, CN);
      expectSameBits(CS, CS0, "heat capacity", NS);
    }
  }
}

TEST(PropertyCacheReset, ASoilChangedAndResetIsEvaluatedAfresh) {
  SLPARM SL = testsoils::campbell(NS);
  CONSTN CN;
  SoilPropertyCache cache;
  const State s = initialState();
  Array1<float, MXSOIL> HK{}, HK0{}, TK{}, TK0{};
  SoilTkSaved tk;
  SOILHK(NS, HK, s.MAT, s.VIC, cache, SL, CN);
  SOILTK(NS, TK, s.VLC, s.VIC, cache, SL, CN);
  // Another soil at the same states: denser, more conductive, with clay.
  for (int I = 1; I <= NS; ++I) {
    SL.SATK(I) *= 3.0f;
    SL.RHOB(I) += 100.0f;
    SL.CLAY(I) = 0.3f;
  }
  // The states passed before and after are identical, so nothing in them reveals the new soil; the
  // reset has to come between the parameter change and the next evaluation.
  cache.reset();
  SOILHK(NS, HK, s.MAT, s.VIC, cache, SL, CN);
  SOILHK(NS, HK0, s.MAT, s.VIC, SL, CN);
  expectSameBits(HK, HK0, "hydraulic conductivity", NS);
  SOILTK(NS, TK, s.VLC, s.VIC, cache, SL, CN);
  SOILTK(NS, TK0, s.VLC, s.VIC, tk, SL, CN);
  expectSameBits(TK, TK0, "thermal conductivity", NS);
}

INSTANTIATE_TEST_SUITE_P(RetentionModels, PropertyCache, ::testing::ValuesIn(testsoils::ALL_MODELS),
                         [](const ::testing::TestParamInfo<testsoils::NamedSoil>& soil) { return std::string(soil.param.name); });

}  // namespace
}  // namespace talm
