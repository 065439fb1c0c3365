// Long-wave through canopy and residue: each layer intercepts the share 1 - transmissivity of
// the diffuse radiation, absorbs the emissivity of that and scatters the rest, and emits from
// both faces; the leaves emit at their current temperature, the residue over the step.
#include "radiation/lwrcan.h"

#include <bit>
#include <cstdint>

#include "radiation/solvrad.h"

namespace talm {

namespace {

bool sameFloat(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Whether S was made for this layout, transmission state and these emissivities.
bool fixedPartHolds(const LwrcanSaved& S, int NC, int NR, int NPLANT, bool SNOW, const TransmissionState& T,
                    const LWRCOF& LW) {
  return S.SET && S.NC == NC && S.NR == NR && S.NPLANT == NPLANT && S.SNOW == SNOW &&
         sameFloat(S.EMITC, LW.EMITC) && sameFloat(S.EMITR, LW.EMITR) && sameFloat(S.EMITS, LW.EMITS) &&
         sameFloat(S.EMITSP, LW.EMITSP) && sameBits(S.DIFKL, T.DIFKL) && sameBits(S.TDIFFC, T.TDIFFC) &&
         sameBits(S.FDDU, T.FDDU) && sameBits(S.TDIFFU, T.TDIFFU);
}

// The shares of the species in the leaf emission of each layer and the coefficients of the
// level system, eliminated.
void makeFixedPart(LwrcanSaved& S, int NC, int NR, int NPLANT, bool SNOW, const TransmissionState& T,
                   const LWRCOF& LW) {
  S.NC = NC;
  S.NR = NR;
  S.NPLANT = NPLANT;
  S.SNOW = SNOW;
  S.EMITC = LW.EMITC;
  S.EMITR = LW.EMITR;
  S.EMITS = LW.EMITS;
  S.EMITSP = LW.EMITSP;
  S.DIFKL = T.DIFKL;
  S.TDIFFC = T.TDIFFC;
  S.FDDU = T.FDDU;
  S.TDIFFU = T.TDIFFU;
  const int NLAYR = NC + NR;
  RadEquations A{}, B{}, C{};

  // 1. Top: the incoming long-wave.
  A(1) = 0.0f;
  B(1) = 1.0f;
  C(1) = 0.0f;

  // 2. Canopy layers: leaf emission shared among the species by their interception.
  for (int I = 1; I <= NC; ++I) {
    const float total = T.DIFKL(NPLANT + 1, I);
    const float gi = 1.0f - T.TDIFFC(I);
    float DDU = 0.0f;
    for (int J = 1; J <= NPLANT; ++J) {
      S.FRACTN(J, I) = total > 0.0f ? gi * T.DIFKL(J, I) / total : 0.0f;
      DDU += T.FDDU(J) * T.DIFKL(J, I);
    }
    DDU = total > 0.0f ? DDU / total : 0.0f;
    const float scatter = gi * (1.0f - LW.EMITC);
    A(2 * I) = -scatter * DDU;
    B(2 * I) = 1.0f;
    C(2 * I) = -(scatter * (1.0f - DDU) + T.TDIFFC(I));
    A(2 * I + 1) = C(2 * I);
    B(2 * I + 1) = 1.0f;
    C(2 * I + 1) = A(2 * I);
  }

  // 3. Residue nodes.
  for (int I = 1; I <= NR; ++I) {
    const int k = NC + I;
    const float tau = T.TDIFFU(I);
    const float scatter = (1.0f - tau) * (1.0f - LW.EMITR);
    A(2 * k) = -scatter;
    B(2 * k) = 1.0f;
    C(2 * k) = -tau;
    A(2 * k + 1) = -tau;
    B(2 * k + 1) = 1.0f;
    C(2 * k + 1) = -scatter;
  }

  // 4. Bottom: reflection of the surface beneath.
  const int last = 2 * NLAYR + 2;
  A(last) = -(1.0f - (SNOW ? LW.EMITSP : LW.EMITS));
  B(last) = 1.0f;
  C(last) = 0.0f;

  factorRadLevels(NLAYR, A, B, C, S.F);
  S.SET = true;
}

}  // namespace

void LWRCAN(int NC, int NR, int NSP, float& ABOVE, float EMITSFC, Radiation& R,
            const Canopy& can, const Residue& res, const TransmissionState& T,
            const LWRCOF& LW, const TimeWeights& TW, LwrcanSaved& S) {
  const int NPLANT = can.NPLANT;
  const int NLAYR = NC + NR;
  if (!fixedPartHolds(S, NC, NR, NPLANT, NSP > 0, T, LW)) makeFixedPart(S, NC, NR, NPLANT, NSP > 0, T, LW);
  RadEquations D{};
  RadLevels RD{}, RU{};

  // 1. Top: the incoming long-wave.
  D(1) = ABOVE;

  // 2. Canopy layers: leaf emission shared among the species by their interception.
  for (int I = 1; I <= NC; ++I) {
    float emitted = 0.0f;
    for (int J = 1; J <= NPLANT; ++J) {
      const float EMIT = linearEmission(LW.EMITC, can.TLC(J, I), can.TLCDT(J, I), 1.0f, LW.STEFAN);
      const float FRACTN = S.FRACTN(J, I);
      R.LWCAN(J, I) = -2.0f * FRACTN * EMIT;
      emitted += FRACTN * EMIT;
    }
    D(2 * I) = emitted;
    D(2 * I + 1) = emitted;
  }

  // 3. Residue nodes.
  for (int I = 1; I <= NR; ++I) {
    const int k = NC + I;
    const float tau = T.TDIFFU(I);
    const float EMIT =
        (1.0f - tau) * linearEmission(LW.EMITR, res.TR(I), res.TRDT(I), TW.WDT, LW.STEFAN);
    R.LWRES(I) = -2.0f * EMIT;
    D(2 * k) = EMIT;
    D(2 * k + 1) = EMIT;
  }

  // 4. Bottom: emission of the surface beneath.
  const int last = 2 * NLAYR + 2;
  D(last) = EMITSFC;

  // 5. Fluxes at every level.
  solveRadLevels(S.F, D, RD, RU);

  // 6. Canopy absorption, shared among the species by their interception.
  for (int I = 1; I <= NC; ++I) {
    const float total = T.DIFKL(NPLANT + 1, I);
    const float ABSORB = (RD(I) + RU(I + 1)) * (1.0f - T.TDIFFC(I)) * LW.EMITC;
    float sum = 0.0f;
    for (int J = 1; J <= NPLANT; ++J) {
      if (total > 0.0f) R.LWCAN(J, I) += ABSORB * T.DIFKL(J, I) / total;
      sum += R.LWCAN(J, I);
    }
    R.LWCAN(NPLANT + 1, I) = sum;
    R.LWDOWN(I) = RD(I);
    R.LWUP(I) = RU(I);
  }

  // 7. Fluxes under the canopy, or above the residue when it is the top of the column.
  if (NC > 0) {
    R.LWDOWN(NC + 1) = RD(NC + 1);
    R.LWUP(NC + 1) = RU(NC + 1);
  } else if (NSP <= 0) {
    R.LWUP(1) = RU(1);
  }

  // 8. Residue absorption.
  for (int I = 1; I <= NR; ++I) {
    const int k = NC + I;
    R.LWRES(I) += (RD(k) + RU(k + 1)) * (1.0f - T.TDIFFU(I)) * LW.EMITR;
  }

  // 9. What reaches the surface beneath.
  ABOVE = RD(NLAYR + 1);
}

}  // namespace talm
