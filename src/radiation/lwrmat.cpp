// Long-wave Jacobian: each radiating surface loses d(emission)/dT = emissivity x T3 per kelvin
// of its own warming (twice for a residue node, which emits from both faces) and gains the
// product of both emissivities and T3 of a radiating neighbour when that neighbour warms.
#include "radiation/lwrmat.h"

#include "model/topmaterial.h"

namespace talm {

void LWRMAT(Systems& S, const Canopy& can, const Snow& snow, const Residue& res,
            const Soil& soil, const TransmissionState& T, const LWRCOF& LW,
            const TimeWeights& TW) {
  auto& A1 = S.A1;
  auto& B1 = S.B1;
  auto& C1 = S.C1;
  const int NC = can.NC;
  const int NSP = snow.NSP;
  const int NR = res.NR;
  // Derivative of the linearised black-body emission with respect to the end temperature.
  auto T3 = [&](float TBEGIN) {
    const float TK = TBEGIN + TKELVIN;
    return 4.0f * LW.STEFAN * TW.WDT * TK * TK * TK;
  };

  // 1. Start of the system.
  int N = 1;
  int MATERL = 2;
  B1(1) = 0.0f;

  // 2. Canopy rows carry no long-wave terms and no coupling to the node below.
  if (NC > 0) {
    for (int I = 1; I <= NC; ++I) {
      B1(I) = 0.0f;
      C1(I) = 0.0f;
      A1(I + 1) = 0.0f;
    }
    N = NC + 1;
    MATERL = 3;
  }

  const TopMaterial GROUND = topMaterial(NSP, NR);  // the top of the ground, beneath any canopy
  if (GROUND != TopMaterial::Snow) {
    // 3.1 Residue nodes; C1(N) and A1(N+1) are provisional factors completed by the node below.
    if (GROUND == TopMaterial::Residue) {
      for (int I = 1; I <= NR; ++I) {
        const float EMITNC = (1.0f - T.TDIFFU(I)) * LW.EMITR;
        const float t3 = T3(res.TR(I));
        if (MATERL > 2 || I > 1) {
          A1(N) = A1(N) * EMITNC;
          C1(N - 1) = C1(N - 1) * EMITNC * t3;
        }
        B1(N) = -2.0f * EMITNC * t3;
        C1(N) = EMITNC;
        A1(N + 1) = EMITNC * t3;
        N = N + 1;
      }
      MATERL = MATERL + 1;
    }
    // 3.2 Soil surface.
    const float t3 = T3(soil.TS(1));
    if (MATERL > 2) {
      A1(N) = A1(N) * LW.EMITS;
      C1(N - 1) = C1(N - 1) * LW.EMITS * t3;
    }
    B1(N) = -LW.EMITS * t3;
  } else {
    // 4.1 - 4.2 Top snow node; at 0 C with liquid water its temperature is not an unknown.
    if (snow.ICESPT(1) < 1) {
      const float t3 = T3(snow.TSP(1));
      if (MATERL > 2) {
        A1(N) = A1(N) * LW.EMITSP;
        C1(N - 1) = C1(N - 1) * LW.EMITSP * t3;
      }
      B1(N) = -LW.EMITSP * t3;
    } else {
      if (MATERL > 2) {
        A1(N) = A1(N) * LW.EMITSP;
        C1(N - 1) = 0.0f;
      }
      B1(N) = 0.0f;
    }
    // 4.3 Bottom snow node.
    N = N + NSP;
    MATERL = MATERL + 1;
    if (NSP > 1) B1(N - 1) = 0.0f;
    C1(N - 1) = 0.0f;
    // 4.4 Residue and soil surface under the snow exchange no long-wave.
    for (int I = 1; I <= NR + 1; ++I) {
      A1(N) = 0.0f;
      B1(N) = 0.0f;
      C1(N) = 0.0f;
      N = N + 1;
    }
  }
}

}  // namespace talm
