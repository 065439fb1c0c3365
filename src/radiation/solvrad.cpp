// Level solver: eliminates level by level down the stack, so that each equation is left with
// its own flux and the flux below, then substitutes back from the bottom.
#include "radiation/solvrad.h"

namespace talm {

// RD(n) is eliminated from equations 2n and 2n+1, then RU(n) from 2n+1, before the next level uses
// 2n+1 as its pivot row. Pivots are divided by unchecked, so none may be zero.
void SOLVRAD(int NLAYR, RadEquations& A, RadEquations& B, RadEquations& C, RadEquations& D,
             RadLevels& RD, RadLevels& RU) {
  // 1. Forward elimination, level by level.
  for (int n = 1; n <= NLAYR; ++n) {
    float q = A(2 * n) / B(2 * n - 1);
    B(2 * n) = B(2 * n) - q * C(2 * n - 1);
    D(2 * n) = D(2 * n) - q * D(2 * n - 1);
    A(2 * n) = 0.0f;

    q = A(2 * n + 1) / B(2 * n - 1);
    // Removing RD(n) brings RU(n) into this equation; A holds that fill-in until the next step
    // eliminates it through equation 2n.
    A(2 * n + 1) = -q * C(2 * n - 1);
    D(2 * n + 1) = D(2 * n + 1) - q * D(2 * n - 1);

    q = A(2 * n + 1) / B(2 * n);
    C(2 * n + 1) = C(2 * n + 1) - q * C(2 * n);
    D(2 * n + 1) = D(2 * n + 1) - q * D(2 * n);
    A(2 * n + 1) = 0.0f;
  }

  // 2. Last equation (upward flux at the bottom level).
  const int last = 2 * NLAYR + 2;
  const float q = A(last) / B(last - 1);
  B(last) = B(last) - q * C(last - 1);
  D(last) = D(last) - q * D(last - 1);
  A(last) = 0.0f;

  // 3. - 5. Back substitution.
  RU(NLAYR + 1) = D(last) / B(last);
  for (int n = NLAYR; n >= 1; --n) {
    // Both fluxes need only RU(n+1), already known from the level below.
    RD(n + 1) = (D(2 * n + 1) - C(2 * n + 1) * RU(n + 1)) / B(2 * n + 1);
    RU(n) = (D(2 * n) - C(2 * n) * RU(n + 1)) / B(2 * n);
  }
  // C(1) = 0, so the top flux needs no RU(1).
  RD(1) = D(1) / B(1);
}

// B and C stay intact, but the odd entries of A are overwritten with fill-in, so A must be rebuilt
// before reuse.
void factorRadLevels(int NLAYR, RadEquations& A, const RadEquations& B, const RadEquations& C,
                     RadFactors& F) {
  F.NLAYR = NLAYR;
  F.B = B;
  F.C = C;
  for (int n = 1; n <= NLAYR; ++n) {
    float q = A(2 * n) / F.B(2 * n - 1);
    F.B(2 * n) = F.B(2 * n) - q * F.C(2 * n - 1);
    F.Q1(n) = q;

    q = A(2 * n + 1) / F.B(2 * n - 1);
    A(2 * n + 1) = -q * F.C(2 * n - 1);
    F.Q2(n) = q;

    q = A(2 * n + 1) / F.B(2 * n);
    F.C(2 * n + 1) = F.C(2 * n + 1) - q * F.C(2 * n);
    F.Q3(n) = q;
  }
  const int last = 2 * NLAYR + 2;
  const float q = A(last) / F.B(last - 1);
  F.B(last) = F.B(last) - q * F.C(last - 1);
  F.Q1(NLAYR + 1) = q;
}

void solveRadLevels(const RadFactors& F, RadEquations& D, RadLevels& RD, RadLevels& RU) {
  const int NLAYR = F.NLAYR;
  for (int n = 1; n <= NLAYR; ++n) {
    D(2 * n) = D(2 * n) - F.Q1(n) * D(2 * n - 1);
    // Q2 must precede Q3, and D(2n) must already be reduced, to repeat SOLVRAD's rounding.
    D(2 * n + 1) = D(2 * n + 1) - F.Q2(n) * D(2 * n - 1);
    D(2 * n + 1) = D(2 * n + 1) - F.Q3(n) * D(2 * n);
  }
  const int last = 2 * NLAYR + 2;
  D(last) = D(last) - F.Q1(NLAYR + 1) * D(last - 1);
  // With one layer, D = 100, 10, 10, 20, A = 0, 0, -0.5, -0.2, C(2) = -0.5, other C zero and B =
  // 1, D(3) becomes 60 and D(4) 32, giving RU(2) = 32, RD(2) = 60, RU(1) = 26.
  RU(NLAYR + 1) = D(last) / F.B(last);
  for (int n = NLAYR; n >= 1; --n) {
    RD(n + 1) = (D(2 * n + 1) - F.C(2 * n + 1) * RU(n + 1)) / F.B(2 * n + 1);
    RU(n) = (D(2 * n) - F.C(2 * n) * RU(n + 1)) / F.B(2 * n);
  }
  RD(1) = D(1) / F.B(1);
}

}  // namespace talm
