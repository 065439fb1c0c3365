// Level solver: eliminates level by level down the stack, so that each equation is left with
// its own flux and the flux below, then substitutes back from the bottom.
#include "radiation/solvrad.h"

namespace talm {

void SOLVRAD(int NLAYR, RadEquations& A, RadEquations& B, RadEquations& C, RadEquations& D,
             RadLevels& RD, RadLevels& RU) {
  // 1. Forward elimination, level by level.
  for (int n = 1; n <= NLAYR; ++n) {
    float q = A(2 * n) / B(2 * n - 1);
    B(2 * n) = B(2 * n) - q * C(2 * n - 1);
    D(2 * n) = D(2 * n) - q * D(2 * n - 1);
    A(2 * n) = 0.0f;

    q = A(2 * n + 1) / B(2 * n - 1);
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
    RD(n + 1) = (D(2 * n + 1) - C(2 * n + 1) * RU(n + 1)) / B(2 * n + 1);
    RU(n) = (D(2 * n) - C(2 * n) * RU(n + 1)) / B(2 * n);
  }
  RD(1) = D(1) / B(1);
}

}  // namespace talm
