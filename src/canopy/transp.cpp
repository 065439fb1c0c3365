// Transpiration of a living species: water flows from every rooted soil node wetter than the
// xylem into the xylem, from the xylem to the leaves of each layer, and through the stomata to
// the layer's air. A whole-plant estimate starts a Newton solution of the leaf potential and
// temperature of every layer together with the xylem potential.
#include "canopy/transp.h"

#include <cmath>

#include "properties/vslope.h"

namespace talm {

namespace {

constexpr int MXEST = 20;        // whole-plant Newton steps beyond the first two
constexpr int MXPASS = 20;       // passes of the full solution
constexpr float TOLEST = 0.01f;  // relative change of the whole-plant leaf potential (-)
constexpr float TOLTMP = 0.01f;  // leaf temperature correction that ends the passes (C)
constexpr float RSHUT = 1.0e20f; // stomatal resistance of shut stomata (s/m)

// Root sums over the rooted nodes not drier than the xylem: RSOIL = sum RROOT x AVGMAT and
// SRROOT = sum RROOT (kg/m2/s per m); IROOT = 1 when some rooted node is drier than the xylem.
struct RootSums {
  float RSOIL = 0.0f;
  float SRROOT = 0.0f;
  int IROOT = 0;
};

RootSums rootSums(const CanopyEnvironment& E, const LeaftSaved& SV, const LeafWork& WORK, int J, float PXYLEM) {
  RootSums R;
  for (int N = 1; N <= SV.NROOTED(J); ++N) {
    const int K = SV.ROOTED(N, J);
    if (WORK.AVGMAT(K) < PXYLEM) {
      R.IROOT = 1;
    } else {
      R.RSOIL += E.CS.RROOT(J, K) * WORK.AVGMAT(K);
      R.SRROOT += E.CS.RROOT(J, K);
    }
  }
  return R;
}

// Shut stomata: no water is transpired and the leaves take the temperature of what they give.
void shut(const CanopyEnvironment& E, Canopy& CAN, LeaftSaved& SV, LeafWork& WORK, int J) {
  WORK.SUMET = 0.0f;
  for (int I = 1; I <= CAN.NC; ++I) {
    if (E.CS.CANLAI(J, I) <= 0.0f) continue;
    WORK.HUMID(I) = 0.0f;
    WORK.RSTOM(I) = RSHUT;
    SV.ETCAN(J, I) = 0.0f;
    // Leaves whose water ran out within the step still pay the latent heat of what they held.
    CAN.TLCDT(J, I) = givenLeafTemperature(E, CAN, SV, WORK, J, I, E.CN.LV * WORK.PEVAP(I));
  }
}

// The driest rooted node MIN and the node MAX of largest potential per root conductance; false
// when the plant has no rooted node.
bool rootedNodes(const CanopyEnvironment& E, const LeaftSaved& SV, const LeafWork& WORK, int J, int& MIN,
                 int& MAX) {
  MIN = MAX = 0;
  float QMAX = 0.0f;  // AVGMAT(MAX) / RROOT(J, MAX)
  for (int N = 1; N <= SV.NROOTED(J); ++N) {
    const int K = SV.ROOTED(N, J);
    const float Q = WORK.AVGMAT(K) / E.CS.RROOT(J, K);
    if (MIN == 0) {
      MIN = MAX = K;
      QMAX = Q;
      continue;
    }
    if (WORK.AVGMAT(K) < WORK.AVGMAT(MIN)) MIN = K;
    if (Q > QMAX) {
      MAX = K;
      QMAX = Q;
    }
  }
  return MIN != 0;
}

// Whole-plant vapour deficit VAPDEF (kg/m3, at least 0) and harmonic mean vapour resistance
// RVAVG (s/m) of the leaves, by leaf area.
void plantDeficit(const CanopyEnvironment& E, const Canopy& CAN, const LeaftSaved& SV, LeafWork& WORK, int J,
                  float& VAPDEF, float& RVAVG) {
  const float TOTLAI = E.CS.TOTLAI(J);
  VAPDEF = 0.0f;
  RVAVG = 0.0f;
  for (int I = 1; I <= CAN.NC; ++I) {
    const float L = E.CS.CANLAI(J, I);
    if (L <= 0.0f) continue;
    if (WORK.FRACTN > 0.999f) WORK.PEVAP(I) = 0.0f;
    WORK.HUMID(I) = 1.0f;
    VSLOPE(WORK.VTSLOP(I), WORK.SATV(I), CAN.TLCDT(J, I), E.CN);
    VAPDEF += (WORK.SATV(I) - WORK.AVGVAP(I)) * L;
    RVAVG += L / SV.RVCAN(J, I);
  }
  VAPDEF = VAPDEF / TOTLAI;
  if (VAPDEF < 0.0f) VAPDEF = 0.0f;
  RVAVG = TOTLAI / RVAVG;
}

// The whole-plant estimate of the transpiration and the xylem potential, spread over the layers
// by leaf area, unless a solution of an earlier call still draws water; R the root sums at the
// xylem potential. False when the stomata shut at once.
bool wholePlantEstimate(const CanopyEnvironment& E, Canopy& CAN, LeaftSaved& SV, LeafWork& WORK, int J, int MIN,
                        int MAX, float STOM1, float VAPDEF, float RVAVG, RootSums& R) {
  const Plants& PL = E.PL;
  const CanopyStructure& CS = E.CS;
  const float TOTLAI = CS.TOTLAI(J);
  float& PXYLEM = SV.PXYLEM(J);
  while (true) {
    if (SV.INIT(J) == 1) PXYLEM = 2.0f * WORK.AVGMAT(MAX);
    R = rootSums(E, SV, WORK, J, PXYLEM);
    if (SV.INIT(J) < 2) break;
    WORK.SUMET = R.RSOIL - PXYLEM * R.SRROOT;
    if (WORK.SUMET * R.SRROOT > 0.0f) return true;
    SV.INIT(J) = 1;
  }
  float SOIMAT = 0.0f, RESIST = 0.0f;
  auto plantResistance = [&]() {
    if (R.SRROOT == 0.0f) {
      R.RSOIL = CS.RROOT(J, MAX) * WORK.AVGMAT(MAX);
      R.SRROOT = CS.RROOT(J, MAX);
    }
    SOIMAT = R.RSOIL / R.SRROOT;
    RESIST = 1.0f / PL.RLEAF0(J) + 1.0f / R.SRROOT;
  };
  plantResistance();
  // Shut when the resistance at the xylem potential would exceed 1E20 s/m.
  float PLEAF1 = PXYLEM;
  if (PLEAF1 / PL.PLEAF0(J) > 40.0f) {
    const float RSLOG = std::log10(PL.RSTOM0(J)) + PL.RSTEXP(J) * std::log10(PLEAF1 / PL.PLEAF0(J));
    if (RSLOG > 20.0f) {
      shut(E, CAN, SV, WORK, J);
      return false;
    }
  }
  float RSTOM1 = 0.0f, DRSDPLF = 0.0f;
  stomatalResistance(J, STOM1, RSTOM1, DRSDPLF, PLEAF1, PL);
  WORK.SUMET = TOTLAI * VAPDEF / (RSTOM1 + RVAVG);
  PLEAF1 = SOIMAT - WORK.SUMET * RESIST / 2.0f;
  // Newton steps on the whole-plant leaf potential.
  for (int ITER0 = 0;; ++ITER0) {
    stomatalResistance(J, STOM1, RSTOM1, DRSDPLF, PLEAF1, PL);
    const float EP = TOTLAI * VAPDEF / (RSTOM1 + RVAVG);
    const float ERROR = (SOIMAT - PLEAF1) / RESIST - EP;
    const float DERIV = EP * DRSDPLF / (RSTOM1 + RVAVG) - 1.0f / RESIST;
    const float DELTA = ERROR / DERIV;
    const float ANEG = (PLEAF1 - DELTA - PL.PLEAF0(J)) * (PLEAF1 - PL.PLEAF0(J));
    PLEAF1 = ANEG < 0.0f ? PLEAF1 - DELTA / 2.0f : PLEAF1 - DELTA;
    WORK.SUMET = (SOIMAT - PLEAF1) / RESIST;
    PXYLEM = (R.RSOIL - WORK.SUMET) / R.SRROOT;
    const float COMPAR = std::fabs(PLEAF1) >= 1.0f ? PLEAF1 : 1.0f;
    if (ITER0 > MXEST || std::fabs(DELTA / COMPAR) <= TOLEST) break;
    if (WORK.AVGMAT(MIN) < PXYLEM || R.IROOT > 0) {
      R = rootSums(E, SV, WORK, J, PXYLEM);
      plantResistance();
    }
  }
  // The estimate spread over the layers by leaf area.
  for (int I = 1; I <= CAN.NC; ++I) SV.ETCAN(J, I) = CS.CANLAI(J, I) * WORK.SUMET / TOTLAI;
  SV.INIT(J) = 2;
  return true;
}

// The full solution: the leaf potential and temperature of each layer and the xylem potential,
// by Newton passes eliminating layer by layer. False when the stomata shut (no transpiration).
bool fullSolution(const CanopyEnvironment& E, Canopy& CAN, LeaftSaved& SV, LeafWork& WORK, int J,
                  const Array1<float, MXCAN>& FSTOM, const RootSums& R) {
  const CONSTN& CN = E.CN;
  const CanopyStructure& CS = E.CS;
  const int NC = CAN.NC;
  float& PXYLEM = SV.PXYLEM(J);
  Array1<float, MXCAN> F1{}, F2{}, DF1DP{}, DF1DT{}, DF1DX{}, DF2DP{}, DF2DT{}, DF2DX{}, DF3DP{};
  // The radiation the leaves absorb stays through the passes.
  Array1<float, MXCAN> Q{};
  for (int I = 1; I <= NC; ++I) {
    if (CS.CANLAI(J, I) <= 0.0f) continue;
    WORK.PLEAF(I) = PXYLEM - SV.ETCAN(J, I) / CS.RLEAF(J, I);
    DF1DX(I) = -CS.RLEAF(J, I);
    DF2DT(I) = -leafCS(SV, J, I) - WORK.A1LWR(J, I) - leafGH(SV, J, I);
    Q(I) = leafQ(E, J, I);
  }
  const float LV = CN.LV;
  const float FRACTN = WORK.FRACTN;
  const float LVFRACTN = LV * FRACTN;
  const float RSTOM0 = E.PL.RSTOM0(J), RSTEXP = E.PL.RSTEXP(J), PLEAF0 = E.PL.PLEAF0(J);
  // Each pass sets the eliminated rows of every layer with leaves before it reads them.
  Array1<float, MXCAN> AA1{}, CC1{};
  for (int PASS = 1; PASS <= MXPASS; ++PASS) {
    int IFLAG = 0;
    const float PX = PXYLEM;
    float SUMET = 0.0f;
    float DF3DX = 0.0f;
    for (int I = 1; I <= NC; ++I) {
      const float L = CS.CANLAI(J, I);
      if (L <= 0.0f) continue;
      const float RLEAF = CS.RLEAF(J, I);
      // The first pass starts from the leaf temperatures of the whole-plant deficit, whose
      // saturated vapour densities and slopes are at hand.
      float DRSDPLF = 0.0f;
      if (PASS > 1) VSLOPE(WORK.VTSLOP(I), WORK.SATV(I), CAN.TLCDT(J, I), CN);
      const float SATV = WORK.SATV(I);
      stomatalResistance(RSTOM0, RSTEXP, PLEAF0, FSTOM(I), WORK.RSTOM(I), DRSDPLF, WORK.PLEAF(I));
      const float RT = WORK.RSTOM(I) + SV.RVCAN(J, I);
      float F1I = (SATV - WORK.AVGVAP(I)) * L / RT;
      float ET = 0.0f;
      if (F1I >= 0.0f) {
        ET = (PX - WORK.PLEAF(I)) * RLEAF;
        SUMET += ET;
        DF1DP(I) = RLEAF - F1I * DRSDPLF / RT;
        DF1DT(I) = L * WORK.VTSLOP(I) / RT;
        DF2DP(I) = LVFRACTN * RLEAF;
        DF2DX(I) = -DF2DP(I);
        DF3DP(I) = RLEAF;
        DF3DX -= RLEAF;
        F1I -= ET;
      } else {
        // The layer's air is saturated at the leaf temperature: no water leaves it.
        WORK.VTSLOP(I) = 0.0f;
        DF1DP(I) = RLEAF;
        DF1DT(I) = DF2DP(I) = DF2DX(I) = DF3DP(I) = 0.0f;
        F1I = 0.0f;
        WORK.PLEAF(I) = PX;
      }
      SV.ETCAN(J, I) = ET;
      // The leaves' water over the step: what they transpire during the part FRACTN of it,
      // and the water they held and gave (PEVAP) before it ran out.
      const float TL = CAN.TLCDT(J, I);
      const float F2I = -(TL - CAN.TLC(J, I)) * leafCS(SV, J, I) - (TL - WORK.AVGTMP(I)) * leafGH(SV, J, I) -
                        (TL - E.LWS.TLCLWR(J, I)) * WORK.A1LWR(J, I) - LV * (FRACTN * ET + WORK.PEVAP(I)) + Q(I);
      F2(I) = F2I;
      // The layer's elimination of the leaf temperature, which needs only its own rows.
      const float r = DF1DT(I) / DF2DT(I);
      AA1(I) = DF1DP(I) - r * DF2DP(I);
      CC1(I) = DF1DX(I) - r * DF2DX(I);
      F1(I) = F1I - r * F2I;
    }
    WORK.SUMET = SUMET;
    // The water balance of the plant.
    float F3 = R.RSOIL - PXYLEM * R.SRROOT - WORK.SUMET;
    DF3DX -= R.SRROOT;
    float CC3 = DF3DX;
    if (WORK.SUMET <= 0.0f) {
      shut(E, CAN, SV, WORK, J);
      SV.INIT(J) = 1;
      return false;
    }
    // Elimination of the leaf potentials by layers, the xylem correction, back substitution.
    for (int I = 1; I <= NC; ++I) {
      if (CS.CANLAI(J, I) <= 0.0f) continue;
      CC3 -= DF3DP(I) / AA1(I) * CC1(I);
      F3 -= DF3DP(I) / AA1(I) * F1(I);
    }
    const float DX = F3 / CC3;
    PXYLEM -= DX;
    for (int I = 1; I <= NC; ++I) {
      if (CS.CANLAI(J, I) <= 0.0f) continue;
      const float DP = (F1(I) - CC1(I) * DX) / AA1(I);
      const float DTLC = (F2(I) - DF2DP(I) * DP - DF2DX(I) * DX) / DF2DT(I);
      WORK.PLEAF(I) -= DP;
      if (WORK.PLEAF(I) > PXYLEM + 1.0e-5f) WORK.PLEAF(I) = (WORK.PLEAF(I) + DP + PXYLEM) / 2.0f;
      CAN.TLCDT(J, I) -= DTLC;
      if (std::fabs(DTLC) > TOLTMP) ++IFLAG;
    }
    if (IFLAG == 0) break;
  }
  return true;
}

// Root extraction: the xylem potential that delivers SUMET; the uptake of each node in
// proportion to its root conductance and its potential above the xylem, summing to SUMET over
// the part FRACTN of the step the leaves transpire.
void extractRoots(const CanopyEnvironment& E, LeaftSaved& SV, LeafWork& WORK, int J, int MIN, int MAX, RootSums R,
                  Array1<float, MXSOIL>& XTRACT) {
  float& PXYLEM = SV.PXYLEM(J);
  PXYLEM = (R.RSOIL - WORK.SUMET) / R.SRROOT;
  if (WORK.AVGMAT(MIN) < PXYLEM || R.IROOT > 0) {
    R = rootSums(E, SV, WORK, J, PXYLEM);
    PXYLEM = (R.RSOIL - WORK.SUMET) / R.SRROOT;
  }
  // A node without root conductance adds nothing, and is passed over while the xylem potential
  // and the scale are finite numbers (with either not finite it adds what it always did).
  const bool FINITE = std::isfinite(PXYLEM);
  const int NK = FINITE ? SV.NCONDUCT(J) : E.SOIL.NS;
  auto node = [&](int N) { return FINITE ? SV.CONDUCT(N, J) : N; };
  float UPTAKE = 0.0f;
  for (int N = 1; N <= NK; ++N) {
    const int K = node(N);
    if (WORK.AVGMAT(K) > PXYLEM) UPTAKE += (WORK.AVGMAT(K) - PXYLEM) * E.CS.RROOT(J, K);
  }
  if (UPTAKE > 0.0f) {
    const float SCALE = WORK.FRACTN * WORK.SUMET / UPTAKE;
    const bool ALL = !FINITE || !std::isfinite(SCALE);
    const int NX = ALL ? E.SOIL.NS : SV.NCONDUCT(J);
    for (int N = 1; N <= NX; ++N) {
      const int K = ALL ? N : SV.CONDUCT(N, J);
      if (WORK.AVGMAT(K) > PXYLEM) XTRACT(K) += (WORK.AVGMAT(K) - PXYLEM) * E.CS.RROOT(J, K) * SCALE;
    }
  } else {
    XTRACT(MAX) += WORK.FRACTN * WORK.SUMET;  // rounding left no node above the xylem
  }
}

}  // namespace

void TRANSP(const CanopyEnvironment& E, Canopy& CAN, LeaftSaved& SV, LeafWork& WORK, int J,
            Array1<float, MXPLNT + 1>& TRNSP, Array1<float, MXSOIL>& XTRACT) {
  // The rooted nodes of the last solution while the soil potentials are the same; checked by
  // the first transpiring species of the call.
  if (!WORK.KEPTCHECKED) {
    const int NS = E.SOIL.NS;
    if (SV.NKEPT != NS || !sameBits(NS, WORK.AVGMAT, SV.AVGMAT)) {
      SV.AVGMAT = WORK.AVGMAT;
      SV.NKEPT = NS;
      SV.KEPTSET.fill(0);
    }
    WORK.KEPTCHECKED = true;
  }
  if (SV.KEPTSET(J) == 0) {
    int MIN = 0, MAX = 0;
    rootedNodes(E, SV, WORK, J, MIN, MAX);
    SV.MINNODE(J) = MIN;
    SV.MAXNODE(J) = MAX;
    SV.KEPTSET(J) = 1;
  }
  const int MIN = SV.MINNODE(J), MAX = SV.MAXNODE(J);
  if (MIN == 0) {
    // A plant without roots cannot draw water: its stomata stay shut.
    shut(E, CAN, SV, WORK, J);
    SV.INIT(J) = 1;
    return;
  }
  // The stomatal opening of each layer is fixed within the solution: its light, air
  // temperature and vapour deficit do not change.
  // Without the reduction by light, temperature and vapour deficit every layer is fully open
  // (only layers with leaves and the first are read).
  Array1<float, MXCAN> FSTOM{};
  if (E.PL.ISTOMATE != 2) {
    FSTOM.fill(1.0f);
  } else {
    for (int I = 1; I <= CAN.NC; ++I) {
      if (I == 1 || E.CS.CANLAI(J, I) > 0.0f)
        FSTOM(I) = stomatalOpening(J, E.RAD.SWDOWN(I), WORK.AVGTMP(I), WORK.AVGDEF(I), E.PL, E.CN);
    }
  }
  float VAPDEF = 0.0f, RVAVG = 0.0f;
  plantDeficit(E, CAN, SV, WORK, J, VAPDEF, RVAVG);
  RootSums R;
  if (!wholePlantEstimate(E, CAN, SV, WORK, J, MIN, MAX, FSTOM(1), VAPDEF, RVAVG, R)) return;
  if (!fullSolution(E, CAN, SV, WORK, J, FSTOM, R)) return;
  if (R.SRROOT * WORK.SUMET == 0.0f) {
    WORK.SUMET = 0.0f;
    return;
  }
  extractRoots(E, SV, WORK, J, MIN, MAX, R, XTRACT);
  TRNSP(CAN.NPLANT + 1) += WORK.FRACTN * WORK.SUMET;
}

}  // namespace talm
