// Tridiagonal solver, time weighting, interface conductance and saturated vapour density.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/capacities.h"
#include "properties/conduc.h"
#include "properties/tdma.h"
#include "properties/vslope.h"
#include "properties/weight.h"

namespace talm {
namespace {

using Sys = Array1<float, MXSYS>;

struct TdmaCase {
  const char* name;
  std::vector<float> A, B, C, D, X;  // rows 1 .. N; A(1) and C(N) are ignored
};

class TdmaTest : public ::testing::TestWithParam<TdmaCase> {};

TEST_P(TdmaTest, SolvesTheSystemAndKeepsA) {
  const TdmaCase& c = GetParam();
  const int N = static_cast<int>(c.B.size());
  Sys A, B, C, D, X;
  for (int I = 1; I <= N; ++I) {
    A(I) = c.A[static_cast<std::size_t>(I - 1)];
    B(I) = c.B[static_cast<std::size_t>(I - 1)];
    C(I) = c.C[static_cast<std::size_t>(I - 1)];
    D(I) = c.D[static_cast<std::size_t>(I - 1)];
  }
  const Sys A0 = A;
  TDMA(N, A, B, C, D, X);
  for (int I = 1; I <= N; ++I)
    EXPECT_NEAR(X(I), c.X[static_cast<std::size_t>(I - 1)], 1e-5f) << "row " << I;
  EXPECT_EQ(A, A0);
}

// The energy and water rows of the column have negative diagonals (a node's residual falls as
// its own unknown rises); the solver must not depend on the sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, TdmaTest,
    ::testing::Values(
        TdmaCase{"one_row", {7.0f}, {4.0f}, {9.0f}, {2.0f}, {0.5f}},
        TdmaCase{"three_rows", {-1, -1, -1}, {2, 2, 2}, {-1, -1, -1}, {1, 0, 1}, {1, 1, 1}},
        TdmaCase{"negative_diagonal", {1, 1, 1}, {-2, -2, -2}, {1, 1, 1}, {-1, 0, -1}, {1, 1, 1}},
        // Rows like those of a heat balance: B = -(capacity + both conductances), X known.
        TdmaCase{"heat_rows",
                 {0.0f, 3.0f, 5.0f, 2.0f},
                 {-1004.0f, -3008.0f, -507.0f, -2002.0f},
                 {4.0f, 5.0f, 2.0f, 0.0f},
                 {-1004.0f * 0.5f + 4.0f * -1.25f, 3.0f * 0.5f - 3008.0f * -1.25f + 5.0f * 2.0f,
                  5.0f * -1.25f - 507.0f * 2.0f + 2.0f * 0.125f, 2.0f * 2.0f - 2002.0f * 0.125f},
                 {0.5f, -1.25f, 2.0f, 0.125f}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Weight, MixesBeginAndEndByTheTimeWeights) {
  Array1<float, MXSOIL> begin, end, avg;
  for (int I = 1; I <= 4; ++I) {
    begin(I) = static_cast<float>(I);
    end(I) = 10.0f * static_cast<float>(I);
  }
  avg(5) = -7.0f;  // beyond N: untouched
  struct Case {
    float WDT;
    float factor;  // avg(I) / I
  };
  for (const Case c : {Case{1.0f, 10.0f}, Case{0.5f, 5.5f}, Case{0.0f, 1.0f}}) {
    const TimeWeights tw{c.WDT, 1.0f - c.WDT, 3600.0f};
    WEIGHT(4, avg, begin, end, tw);
    for (int I = 1; I <= 4; ++I) EXPECT_FLOAT_EQ(avg(I), c.factor * static_cast<float>(I)) << c.WDT;
    EXPECT_EQ(avg(5), -7.0f);
  }
}

TEST(Conduc, GeometricMeanOverTheSpacing) {
  struct Case {
    float rk1, rk2, z1, z2, con;
  };
  const Case cases[] = {{1.0f, 4.0f, 0.0f, 0.5f, 4.0f},
                        {0.0f, 4.0f, 0.0f, 0.5f, 0.0f},
                        {4.0f, 0.0f, 0.0f, 0.5f, 0.0f},
                        {2.0f, 2.0f, 0.1f, 0.3f, 10.0f}};
  for (const Case& c : cases) {
    Array1<float, MXSOIL> Z, RK, CON;
    Z(1) = c.z1;
    Z(2) = c.z2;
    RK(1) = c.rk1;
    RK(2) = c.rk2;
    CON(2) = -1.0f;
    CONDUC(2, Z, RK, CON);
    EXPECT_FLOAT_EQ(CON(1), c.con);
    EXPECT_EQ(CON(2), -1.0f);  // the last node has no interface below it
  }
}

TEST(Vslope, WorkedValues) {
  const CONSTN CN{};
  struct Case {
    float T, satv, s;
  };
  // 0 C; 45 C with the approximate slope; just above 45 C with the exact derivative.
  const Case cases[] = {{0.0f, 4.84287e-3f, 3.37411e-4f},
                        {45.0f, 0.0652799f, 3.20513e-3f},
                        {std::nextafter(45.0f, 50.0f), 0.0652799f, 3.15185e-3f}};
  for (const Case& c : cases) {
    float S = 0.0f, SATV = 0.0f;
    VSLOPE(S, SATV, c.T, CN);
    EXPECT_NEAR(SATV, c.satv, 2e-5f * c.satv) << c.T;
    EXPECT_NEAR(S, c.s, 2e-5f * c.s) << c.T;
  }
}

TEST(Vslope, SlopeMatchesTheChangeOfSaturatedDensity) {
  const CONSTN CN{};
  // Above 45 C the slope is the exact derivative; from 0 to 40 C an approximation within 1.5 %.
  for (const float T : {0.0f, 10.0f, 25.0f, 40.0f, 50.0f, 60.0f}) {
    float S = 0.0f, lo = 0.0f, hi = 0.0f, dummy = 0.0f;
    VSLOPE(S, lo, T - 0.05f, CN);
    VSLOPE(dummy, hi, T + 0.05f, CN);
    const float fd = (hi - lo) / 0.1f;
    VSLOPE(S, dummy, T, CN);
    EXPECT_NEAR(S, fd, (T > 45.0f ? 2e-3f : 1.5e-2f) * fd) << T;
  }
}

}  // namespace
}  // namespace talm
