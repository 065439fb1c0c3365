// Short-wave through the residue: the direct beam passes each sub-layer through its gaps and
// what is intercepted is absorbed or reflected upward; diffuse radiation is solved as a
// two-stream level system with the surface beneath as the bottom boundary.
#include "radiation/swrcan.h"

#include <cmath>

#include "radiation/solvrad.h"
#include "radiation/transr.h"

namespace talm {

void SWRCAN(int NSP, int NR, Radiation& R, TransmissionState& T, float& DIRECT, float& DIFFUS,
            float SUNSLP, float ALBNXT, float ALBNXTDIR, const Residue& res, float DIRRES,
            const SWRCOE& SW) {
  const float ALBRES = res.ALBRES;

  // 1. Residue transmissivities; a single node is treated as two equal halves.
  TRANSR(NR, T.TDIREC, T.TDIFFU, res, SUNSLP, DIRRES, SW);
  int NR1 = NR;
  if (NR == 1) {
    NR1 = 2;
    T.TDIREC(1) = std::sqrt(T.TDIREC(1));
    T.TDIFFU(1) = std::sqrt(T.TDIFFU(1));
    T.TDIREC(2) = T.TDIREC(1);
    T.TDIFFU(2) = T.TDIFFU(1);
  }
  const int NLAYR = NR1;

  // 2. Level system: top row, then per sub-layer its upward row at its top level and its
  //    downward row at its bottom level, then the surface beneath.
  RadEquations A{}, B{}, C{}, D{};
  RadLevels DIR{}, DOWN{}, UP{};
  A(1) = 0.0f;
  B(1) = 1.0f;
  C(1) = 0.0f;
  D(1) = DIFFUS;
  DIR(1) = DIRECT;
  for (int k = 1; k <= NR1; ++k) {
    const float tau = T.TDIFFU(k);
    A(2 * k) = -(1.0f - tau) * ALBRES;
    B(2 * k) = 1.0f;
    C(2 * k) = -tau;
    D(2 * k) = (1.0f - T.TDIREC(k)) * ALBRES * DIR(k);
    A(2 * k + 1) = -tau;
    B(2 * k + 1) = 1.0f;
    C(2 * k + 1) = -(1.0f - tau) * ALBRES;
    D(2 * k + 1) = 0.0f;
    DIR(k + 1) = DIR(k) * T.TDIREC(k);
  }
  const int last = 2 * NLAYR + 2;
  A(last) = -ALBNXT;
  B(last) = 1.0f;
  C(last) = 0.0f;
  D(last) = ALBNXTDIR * DIR(NLAYR + 1);

  // 3. Solve for the diffuse fluxes at every level.
  SOLVRAD(NLAYR, A, B, C, D, DOWN, UP);

  // 4. The residue is the top of the column.
  if (NSP == 0) R.SWUP(1) = UP(1);

  // 5. Absorption of each sub-layer: the net flux into it.
  float ABSORB = 0.0f;
  for (int k = 1; k <= NR1; ++k) {
    R.SWRES(k) = DIR(k) + DOWN(k) + UP(k + 1) - UP(k) - DOWN(k + 1) - DIR(k + 1);
    ABSORB += R.SWRES(k);
  }
  if (NR == 1) {
    R.SWRES(1) = R.SWRES(1) + R.SWRES(2);
    R.SWRES(2) = 0.0f;
  }

  // 6. Under snow, what the residue sends back up stays in the residue.
  if (NSP > 0 && ABSORB > 0.0f) {
    for (int I = 1; I <= NR; ++I) R.SWRES(I) = R.SWRES(I) + UP(1) * R.SWRES(I) / ABSORB;
  }

  // 7. What reaches the surface beneath.
  DIRECT = DIR(NLAYR + 1);
  DIFFUS = DOWN(NLAYR + 1);
}

}  // namespace talm
