// Frozen-node inflow limit: a pass from the bottom up cuts the inflow of each frozen node on the
// side the water comes from; a second pass from the top down repeats the test, since a cut on one
// interface changes the net inflow of the node beside it.
#include "soil/frozeninflow.h"

#include "model/timeweights.h"
#include "soil/nodethickness.h"

namespace talm {

namespace {

void setFlags(int I, const Array1<float, MXSOIL>& QSL, UpstreamFlags* FLAGS) {
  if (FLAGS == nullptr) return;
  const bool DOWN = QSL(I) > 0.0f;
  FLAGS->DELTA(I) = DOWN ? 1.0f : 0.0f;
  FLAGS->EPSLON(I) = DOWN ? 0.0f : -1.0f;
}

}  // namespace

void limitFrozenInflow(int NS, const Soil& S, TimeWeights TW, Array1<float, MXSOIL>& QSL,
                       Array1<float, MXSOIL>& CON, UpstreamFlags* FLAGS, const SLPARM& SL) {
  // Free pore space at the start of the step, as a rate (m/s).
  auto QMAX = [&](int I) {
    const float Q = soilNodeThickness(I, S.ZS) * (SL.SOILWRC(I, 2) - S.VLC(I) - S.VIC(I)) / TW.DT;
    return Q > 0.0f ? Q : 0.0f;
  };
  bool IFLAG = false;
  // 1. Pass 1, bottom up, with the upstream flags.
  // The free pore space matters to frozen nodes only.
  for (int I = NS - 1; I >= 2; --I) {
    const float QM = S.VICDT(I) > 0.0f ? QMAX(I) : 0.0f;
    if (S.VICDT(I) > 0.0f && QM < QSL(I - 1) - QSL(I)) {
      IFLAG = true;
      if (QSL(I - 1) <= 0.0f) {
        // Water comes from below: cut the lower interface.
        CON(I) = 0.0f;
        QSL(I) = QSL(I - 1) - QM;
        if (QSL(I) > 0.0f) QSL(I) = 0.0f;
      } else {
        // Water comes from above: cut the upper interface.
        CON(I - 1) = 0.0f;
        QSL(I - 1) = QSL(I) + QM;
        if (QSL(I - 1) < 0.0f) {
          QSL(I - 1) = 0.0f;
          QSL(I) = QSL(I - 1) - QM;
          if (QSL(I) > 0.0f) QSL(I) = 0.0f;
        }
      }
    }
    setFlags(I, QSL, FLAGS);
  }
  // 2. Surface node: only upward inflow is possible.
  setFlags(1, QSL, FLAGS);
  const float QM1 = S.VICDT(1) > 0.0f ? QMAX(1) : 0.0f;
  if (S.VICDT(1) > 0.0f && QM1 < -QSL(1)) {
    IFLAG = true;
    CON(1) = 0.0f;
    QSL(1) = -QM1;
  }
  // 3. Pass 2, top down, when pass 1 cut anything; the flags stand.
  if (!IFLAG) return;
  for (int I = 2; I <= NS - 1; ++I) {
    const float QM = S.VICDT(I) > 0.0f ? QMAX(I) : 0.0f;
    if (S.VICDT(I) > 0.0f && QM < QSL(I - 1) - QSL(I)) {
      if (QSL(I) >= 0.0f) {
        CON(I - 1) = 0.0f;
        QSL(I - 1) = QSL(I) + QM;
        if (QSL(I - 1) < 0.0f) QSL(I - 1) = 0.0f;
      } else {
        CON(I) = 0.0f;
        QSL(I) = QSL(I - 1) - QM;
        if (QSL(I) > 0.0f) {
          QSL(I) = 0.0f;
          QSL(I - 1) = QSL(I) + QM;
          if (QSL(I - 1) < 0.0f) QSL(I - 1) = 0.0f;
        }
      }
    }
  }
}

}  // namespace talm
