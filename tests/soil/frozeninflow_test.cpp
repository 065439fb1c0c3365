// A frozen soil node takes in no more liquid water in a step than the pore space it had free at
// the start of the step, in the energy and in the water balance alike.
#include <gtest/gtest.h>

#include <cmath>

#include "columns.h"

namespace talm {
namespace {

using testcolumns::Column;

// Five-node column of permeable soil, node 3 frozen; the neighbours' potentials set where the
// water comes from.
struct InflowCase {
  const char* name;
  float matAbove;  // potential of nodes 1, 2 (m)
  float matBelow;  // potential of nodes 4, 5 (m)
  float ice3;      // ice content of node 3 (m3/m3)
  int cut;         // interface whose conductance is cut (0 = the inflow fits)
};

class FrozenInflow : public ::testing::TestWithParam<InflowCase> {};

TEST_P(FrozenInflow, FrozenNodeReceivesAtMostItsFreePoreSpace) {
  const auto& c = GetParam();
  Column col(5);
  for (int I = 1; I <= 5; ++I) {
    col.SL.SATK(I) = 1.0e-4f;
    col.setNode(I, I <= 2 ? c.matAbove : c.matBelow, 5.0f);
  }
  col.setNode(3, -5.0f, -0.5f);
  col.S.VLC(3) = col.S.VLCDT(3) = 0.12f;
  col.S.VIC(3) = col.S.VICDT(3) = c.ice3;
  col.S.ICES(3) = col.S.ICESDT(3) = 1;
  const float QMAX = 0.1f * (0.5f - 0.12f - c.ice3) / col.SC.W.DT;

  Column eb = col;
  eb.energy();
  Column wb = col;
  wb.water();
  for (const Column* run : {&eb, &wb}) {
    const auto& QSL = run->FX.QSL;
    const auto& CON = run == &eb ? eb.EB.CONH : wb.WB.CON;
    const auto& QSLDT = run == &eb ? eb.EB.QSLDT : wb.WB.QSLDT;
    const float inflow = QSL(2) - QSL(3);
    if (c.cut == 0) {
      EXPECT_LT(inflow, QMAX);
      for (int I = 1; I <= 4; ++I) EXPECT_EQ(QSL(I), QSLDT(I));
    } else {
      EXPECT_GT(QSLDT(2) - QSLDT(3), 10.0f * QMAX);  // the limit matters
      EXPECT_NEAR(inflow, QMAX, 1.0e-4f * QMAX);
      EXPECT_EQ(CON(c.cut), 0.0f);
      EXPECT_GT(CON(5 - c.cut), 0.0f);  // the other side of node 3 keeps its conductance
    }
  }
  // The frozen node's water row holds only its ice storage, and its neighbours lose their links
  // to its unknown.
  EXPECT_NEAR(wb.SYS.B2(3), -0.1f / col.SC.W.DT * 0.92f, 1.0e-9f);
  EXPECT_EQ(wb.SYS.C2(2), 0.0f);
  EXPECT_EQ(wb.SYS.A2(4), 0.0f);
  // Its energy row carries the apparent heat capacity of freezing.
  Column thawed = col;
  thawed.S.ICESDT(3) = 0;
  thawed.energy();
  EXPECT_LT(eb.SYS.B1(3), thawed.SYS.B1(3));
}

INSTANTIATE_TEST_SUITE_P(
    Soil, FrozenInflow,
    ::testing::Values(InflowCase{"fromAbove", -0.1f, -5.0f, 0.36f, 2},
                      InflowCase{"fromBelow", -6.0f, -0.1f, 0.36f, 3},
                      InflowCase{"fits", -5.0f, -5.0f, 0.1f, 0}),
    testcolumns::CaseName());

}  // namespace
}  // namespace talm
