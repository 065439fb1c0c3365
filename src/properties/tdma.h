// Tridiagonal solver for the node systems of the energy, water and solute balances: Thomas
// algorithm (forward elimination, back substitution) without pivoting. Row I reads
// A(I) X(I-1) + B(I) X(I) + C(I) X(I+1) = D(I).
#pragma once

#include "model/array.h"

namespace talm {

// Solves rows 1 .. N (N >= 1) for X(1 .. N); A(1) and C(N) are not used. On return B, C and D
// hold elimination values, A is unchanged. X may be the same array as D. Every pivot must be
// non-zero; its sign does not matter (the column's energy and water rows have negative diagonals).
template <int CAP>
void TDMA(int N, const Array1<float, CAP>& A,  // sub-diagonal (unit of D per unit of X)
          Array1<float, CAP>& B,               // diagonal
          Array1<float, CAP>& C,               // super-diagonal
          Array1<float, CAP>& D,               // right-hand side (residual)
          Array1<float, CAP>& X) {             // solution
  // 1. Forward elimination: scale row I-1 by its pivot and remove it from row I. The pivot and
  // right-hand side of the row above are carried in locals: the arrays may not be held in
  // registers across the stores to each other.
  float BUP = B(1);
  float DUP = D(1);
  for (int I = 2; I <= N; ++I) {
    const float CI = C(I - 1) / BUP;
    const float DI = DUP / BUP;
    C(I - 1) = CI;
    D(I - 1) = DI;
    BUP = B(I) - A(I) * CI;
    DUP = D(I) - A(I) * DI;
    B(I) = BUP;
    D(I) = DUP;
  }
  // 2. Last row.
  float XDOWN = DUP / BUP;
  X(N) = XDOWN;
  // 3. Back substitution.
  for (int I = N - 1; I >= 1; --I) {
    XDOWN = D(I) - C(I) * XDOWN;
    X(I) = XDOWN;
  }
}

}  // namespace talm
