// Freezing equilibrium of a soil node: the liquid water left beside ice has a total potential,
// matric plus osmotic, equal to that of water in contact with ice at the node's temperature,
// LF T / (T + 273.16) / G. A Newton iteration on the liquid content finds it; the rest of the
// node's water is ice, and the solutes concentrate in the remaining liquid.
#include "properties/frozen.h"

#include <cmath>

#include "properties/matvl.h"
#include "properties/soluteconc.h"

namespace talm {

namespace {

constexpr int MAXITER = 30;  // Newton steps are repeated while the count is at most this
constexpr float CONVERGED =
    1.0E-5f;                 // change of the liquid content that ends the iteration (m3/m3)
static_assert(FrozenFailure::MAXSTEP == MAXITER + 1, "a failed iteration takes MAXITER + 1 steps");

}  // namespace

FrozenStatus FROZEN(int I, Array1<float, MXSOIL>& VLC, Array1<float, MXSOIL>& VIC,
                    Array1<float, MXSOIL>& MAT, Array2<float, MXSALT, MXSOIL>& CONC,
                    const Array1<float, MXSOIL>& TS, const Array2<float, MXSALT, MXSOIL>& SALT,
                    Array1<int, MXSOIL>& ICES, const SLPARM& SL, const CONSTN& CN,
                    FrozenFailure& FAIL) {
  const float THETAS = SL.SOILWRC(I, 2);  // saturated content (m3/m3)
  const float THETAR = SL.SOILWRC(I, 4);  // residual content (m3/m3)
  const float RB = CN.RHOL / SL.RHOB(I);  // water mass per soil mass per unit content (kg/kg)
  const float TMP = TS(I) + TKELVIN;      // node temperature (K)
  const float TOTPOT =
      CN.LF * TS(I) / TMP / CN.G;  // potential of water in equilibrium with ice (m)

  // 1. Count of failed iterations.
  int ICONV = 0;
  float VLC1 = 0.0f;    // liquid content of the current iterate (m3/m3)
  float VLC2 = 0.0f;    // liquid content of the next iterate (m3/m3)
  float OSMPOT = 0.0f;  // osmotic potential at VLC1 (m)
  for (;;) {
    // 2. First guess: the liquid content if all of the potential were matric.
    MATVL2(I, TOTPOT, VLC1, SL);
    bool converged = false;
    int ITER = 0;
    do {
      // 3.1 Osmotic potential and its derivative with respect to the liquid content.
      float SUMTRM = 0.0f;
      float SUMDRV = 0.0f;
      for (int J = 1; J <= SL.NSALT; ++J) {
        const float DKQ = VLC1 * RB + SL.SALTKQ(J, I);
        const float TERM = SALT(J, I) * CN.UGAS * TMP / DKQ;
        SUMTRM += TERM;
        SUMDRV += TERM * RB / DKQ;
      }
      OSMPOT = -SUMTRM / CN.G;
      const float DERIV = SUMDRV / CN.G;
      // 3.2 Keep the content above the residual.
      if (VLC1 <= THETAR) VLC1 = VLC1 + 1.0E-6f;
      // 3.3 Matric potential and slope of the retention curve.
      float MAT1 = 0.0f;
      float DLDM = 0.0f;
      MATVL1(I, MAT1, VLC1, SL);
      MATVL3(I, MAT1, VLC1, DLDM, SL);
      if (DLDM == 0.0f) MATVL3(I, TOTPOT, VLC1, DLDM, SL);
      if (DLDM <= 0.0f) {
        // The curve is flat here (a van Genuchten node at or above air entry, for a node at
        // 0 C): the content cannot rise above saturation, and the iterate stands.
        VLC2 = VLC1;
        converged = true;
        break;
      }
      // 3.4 Newton step on the potential balance.
      const float ERROR = TOTPOT - MAT1 - OSMPOT;
      VLC2 = VLC1 + ERROR / (1.0f / DLDM + DERIV);
      // 3.5 Limits: no more than saturation, at most half way down to the residual.
      if (VLC2 > THETAS) VLC2 = THETAS;
      if (VLC2 <= (VLC1 + THETAR) / 2.0f) VLC2 = (VLC1 + THETAR) / 2.0f;
      // 3.6, 3.7 Take the step; a change below the limit ends the iteration.
      const float DELTA = VLC2 - VLC1;
      VLC1 = VLC2;
      if (std::fabs(DELTA) < CONVERGED) {
        converged = true;
        break;
      }
      // 3.8 Count the step; the repeated iteration keeps it for the messages.
      ++ITER;
      if (ICONV > 0) FAIL.STEP.push_back({ITER, OSMPOT, MAT1, VLC1, DERIV, 1.0f / DLDM, ERROR});
    } while (ITER <= MAXITER);
    if (converged) break;

    // 4. No convergence: once more with the steps kept for the messages, then give up.
    ++ICONV;
    if (ICONV >= 2) return FrozenStatus::NotConverged;
    FAIL.I = I;
    FAIL.TS = TS(I);
    FAIL.VLC = VLC(I);
    FAIL.VIC = VIC(I);
    FAIL.TOTPOT = TOTPOT;
    FAIL.STEP.clear();
  }

  // 5. Split the node's water at the converged liquid content VLC2.
  if (VLC2 <= VLC(I) + VIC(I) * CN.RHOI / CN.RHOL) {
    // 5.1 Enough water for ice to exist.
    VIC(I) = VIC(I) + (VLC(I) - VLC2) * CN.RHOL / CN.RHOI;
    VLC(I) = VLC2;
    if (VIC(I) <= 0.0f) {
      VIC(I) = 0.0f;
      ICES(I) = 0;
    } else {
      ICES(I) = 1;
      if (VLC1 <= THETAR) {
        MAT(I) = TOTPOT - OSMPOT;
      } else {
        MATVL1(I, MAT(I), VLC(I), SL);
      }
    }
  } else {
    // 5.2 Too little water to freeze at this temperature: all of it is liquid. A node that held
    // no ice keeps its state: near the residual content its potential is finer than its
    // content can show, and taking it back from the content would undo the water balance's
    // corrections.
    ICES(I) = 0;
    if (VIC(I) > 0.0f) {
      VLC(I) = VLC(I) + VIC(I) * CN.RHOI / CN.RHOL;
      VIC(I) = 0.0f;
      if (VLC(I) > THETAR) MATVL1(I, MAT(I), VLC(I), SL);
    }
  }
  // 5.3 Solutes in the remaining liquid.
  soluteConcentrations(I, VLC(I), CONC, SALT, SL, CN);
  return FrozenStatus::Converged;
}

}  // namespace talm
