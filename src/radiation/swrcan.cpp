// Short-wave through canopy and residue: the direct beam passes each layer through its gaps and
// what the leaves intercept is absorbed, reflected or transmitted, up and down in shares set by
// the leaf angles; the residue absorbs or reflects what it intercepts. The diffuse fluxes at
// every level are solved as one two-stream level system over the surface beneath.
#include "radiation/swrcan.h"

#include <cmath>

#include "radiation/solvrad.h"
#include "radiation/transc.h"
#include "radiation/transr.h"

namespace talm {

namespace {

constexpr float CANTRN = 0.2f;  // short-wave transmittance of the leaves of every species (-)

// num / den, or 0 where den is 0: a layer without leaves (or whose leaves absorb nothing)
// has no weights, and every term they enter is multiplied by zero interception.
float share(float num, float den) { return den != 0.0f ? num / den : 0.0f; }

// How the leaves of one canopy layer, all species together, treat what they intercept: the
// reflected and transmitted fractions, and which share of each goes up (U) or onward (D).
struct LeafScatter {
  float DIRALB = 0.0f, DIFALB = 0.0f;  // reflectance for direct, diffuse radiation (-)
  float DIRTRN = 0.0f, DIFTRN = 0.0f;  // transmittance for direct, diffuse radiation (-)
  float FBREFU = 0.0f, FBREFD = 0.0f;  // reflected direct beam going up, down (-)
  float FBTRNU = 0.0f, FBTRND = 0.0f;  // transmitted direct beam going up, down (-)
  float FDREFU = 0.0f, FDREFD = 0.0f;  // reflected diffuse going back, onward (-)
  float FDTRNU = 0.0f, FDTRND = 0.0f;  // transmitted diffuse going back, onward (-)
};

// Layer I of the canopy from the optical depths of its species in T. Each weight is taken
// over its own denominator (the diffuse shares over the diffuse optical depths).
LeafScatter layerScatter(int NPLANT, int I, const Plants& P, const TransmissionState& T) {
  float aDir = 0.0f, aDif = 0.0f, tDir = 0.0f, tDif = 0.0f;
  float uaDir = 0.0f, uaDif = 0.0f, utDir = 0.0f, utDif = 0.0f;
  for (int J = 1; J <= NPLANT; ++J) {
    const float alb = P.CANALB(J);
    aDir += alb * T.DIRKL(J, I);
    aDif += alb * T.DIFKL(J, I);
    tDir += CANTRN * T.DIRKL(J, I);
    tDif += CANTRN * T.DIFKL(J, I);
    uaDir += T.FBDU(J) * alb * T.DIRKL(J, I);
    uaDif += T.FDDU(J) * alb * T.DIFKL(J, I);
    utDir += (1.0f - T.FBDU(J)) * CANTRN * T.DIRKL(J, I);
    utDif += (1.0f - T.FDDU(J)) * CANTRN * T.DIFKL(J, I);
  }
  LeafScatter L;
  const float sDir = T.DIRKL(NPLANT + 1, I);
  const float sDif = T.DIFKL(NPLANT + 1, I);
  L.DIRALB = share(aDir, sDir);
  L.DIFALB = share(aDif, sDif);
  L.DIRTRN = share(tDir, sDir);
  L.DIFTRN = share(tDif, sDif);
  L.FBREFU = share(uaDir, aDir);
  L.FDREFU = share(uaDif, aDif);
  L.FBTRNU = share(utDir, tDir);
  L.FDTRNU = share(utDif, tDif);
  L.FBREFD = 1.0f - L.FBREFU;
  L.FDREFD = 1.0f - L.FDREFU;
  L.FBTRND = 1.0f - L.FBTRNU;
  L.FDTRND = 1.0f - L.FDTRNU;
  return L;
}

// Residue transmissivities; a single node is treated as two equal halves. Returns the number of
// residue sub-layers.
int residueLayers(int NR, TransmissionState& T, const Residue& res, float SUNSLP, float DIRRES,
                  const SWRCOE& SW) {
  if (NR <= 0) return 0;
  TRANSR(NR, T.TDIREC, T.TDIFFU, res, SUNSLP, DIRRES, SW);
  if (NR > 1) return NR;
  T.TDIREC(1) = std::sqrt(T.TDIREC(1));
  T.TDIFFU(1) = std::sqrt(T.TDIFFU(1));
  T.TDIREC(2) = T.TDIREC(1);
  T.TDIFFU(2) = T.TDIFFU(1);
  return 2;
}

// The level system: top row, then per layer its upward row at its top level and its downward
// row at its bottom level, then the surface beneath, whose reflectances are ALBNXT (diffuse)
// and ALBNXTDIR (direct); solved for the diffuse fluxes DOWN, UP at every level, with the
// direct beam DIR.
void solveLevels(int NC, int NR1, const Array1<LeafScatter, MXCAN>& L, const TransmissionState& T,
                 float ALBRES, float DIRECT, float DIFFUS, float ALBNXT, float ALBNXTDIR,
                 RadLevels& DIR, RadLevels& DOWN, RadLevels& UP) {
  const int NLAYR = NC + NR1;
  RadEquations A{}, B{}, C{}, D{};
  // Diffuse flux entering at the top.
  A(1) = 0.0f;
  B(1) = 1.0f;
  C(1) = 0.0f;
  D(1) = DIFFUS;
  DIR(1) = DIRECT;
  // Canopy layers: gaps pass radiation on, intercepted radiation is scattered.
  for (int I = 1; I <= NC; ++I) {
    const LeafScatter& s = L(I);
    const float gi = 1.0f - T.TDIFFC(I);
    const float bi = 1.0f - T.TDIRCC(I);
    const float back = (s.FDTRNU * s.DIFTRN + s.FDREFU * s.DIFALB) * gi;
    const float onward = (s.FDTRND * s.DIFTRN + s.FDREFD * s.DIFALB) * gi + T.TDIFFC(I);
    A(2 * I) = -back;
    B(2 * I) = 1.0f;
    C(2 * I) = -onward;
    D(2 * I) = (s.FBTRNU * s.DIRTRN + s.FBREFU * s.DIRALB) * bi * DIR(I);
    A(2 * I + 1) = -onward;
    B(2 * I + 1) = 1.0f;
    C(2 * I + 1) = -back;
    D(2 * I + 1) = (s.FBTRND * s.DIRTRN + s.FBREFD * s.DIRALB) * bi * DIR(I);
    DIR(I + 1) = DIR(I) * T.TDIRCC(I);
  }
  // Residue sub-layers: what they intercept is absorbed or reflected back.
  for (int I = 1; I <= NR1; ++I) {
    const int k = NC + I;
    const float tau = T.TDIFFU(I);
    A(2 * k) = -(1.0f - tau) * ALBRES;
    B(2 * k) = 1.0f;
    C(2 * k) = -tau;
    D(2 * k) = (1.0f - T.TDIREC(I)) * ALBRES * DIR(k);
    A(2 * k + 1) = -tau;
    B(2 * k + 1) = 1.0f;
    C(2 * k + 1) = -(1.0f - tau) * ALBRES;
    D(2 * k + 1) = 0.0f;
    DIR(k + 1) = DIR(k) * T.TDIREC(I);
  }
  // The surface beneath reflects.
  const int last = 2 * NLAYR + 2;
  A(last) = -ALBNXT;
  B(last) = 1.0f;
  C(last) = 0.0f;
  D(last) = ALBNXTDIR * DIR(NLAYR + 1);
  SOLVRAD(NLAYR, A, B, C, D, DOWN, UP);
}

// Canopy absorption, shared among the species by what each absorbs of the interception; the
// fluxes above each layer.
void canopyAbsorption(int NPLANT, int NC, const Array1<LeafScatter, MXCAN>& L,
                      const TransmissionState& T, const Plants& P, const RadLevels& DIR,
                      const RadLevels& DOWN, const RadLevels& UP, Radiation& R) {
  const int SUM = NPLANT + 1;
  for (int I = 1; I <= NC; ++I) {
    const LeafScatter& s = L(I);
    float TOTDIR = 0.0f, TOTDIF = 0.0f;
    for (int J = 1; J <= NPLANT; ++J) {
      const float absorptance = 1.0f - CANTRN - P.CANALB(J);
      TOTDIR += absorptance * T.DIRKL(J, I);
      TOTDIF += absorptance * T.DIFKL(J, I);
    }
    const float diffuseIn = (DOWN(I) + UP(I + 1)) * (1.0f - T.TDIFFC(I)) *
                            (1.0f - s.DIFTRN - s.DIFALB);
    const float directIn = (1.0f - T.TDIRCC(I)) * (1.0f - s.DIRTRN - s.DIRALB) * DIR(I);
    R.SWCAN(SUM, I) = 0.0f;
    for (int J = 1; J <= NPLANT; ++J) {
      const float absorptance = 1.0f - CANTRN - P.CANALB(J);
      const float FRACT1 = share(absorptance * T.DIRKL(J, I), TOTDIR);
      const float FRACT2 = share(absorptance * T.DIFKL(J, I), TOTDIF);
      R.SWCAN(J, I) = diffuseIn * FRACT2 + directIn * FRACT1;
      R.SWCAN(SUM, I) += R.SWCAN(J, I);
    }
    R.SWDOWN(I) = DIR(I) + DOWN(I);
    R.SWUP(I) = UP(I);
  }
}

// Residue absorption: the net flux into each of its NR1 sub-layers below the NC canopy layers;
// under snow, what the residue sends back up stays in the residue.
void residueAbsorption(int NC, int NR, int NR1, int NSP, const RadLevels& DIR,
                       const RadLevels& DOWN, const RadLevels& UP, Radiation& R) {
  float ABSORB = 0.0f;
  for (int I = 1; I <= NR1; ++I) {
    const int k = NC + I;
    R.SWRES(I) = DIR(k) + DOWN(k) + UP(k + 1) - UP(k) - DOWN(k + 1) - DIR(k + 1);
    ABSORB += R.SWRES(I);
  }
  if (NR == 1) {
    R.SWRES(1) = R.SWRES(1) + R.SWRES(2);
    R.SWRES(2) = 0.0f;
  }
  if (NR > 0 && NSP > 0 && ABSORB > 0.0f) {
    for (int I = 1; I <= NR; ++I) R.SWRES(I) = R.SWRES(I) + UP(1) * R.SWRES(I) / ABSORB;
  }
}

}  // namespace

void SWRCAN(int NPLANT, int NC, int NSP, int NR, Radiation& R, TransmissionState& T,
            float& DIRECT, float& DIFFUS, float SUNSLP, float ALTITU, float ALBNXT,
            float ALBNXTDIR, const Plants& P, const CanopyStructure& CS, const Residue& res,
            float DIRRES, const SWRCOE& SW) {
  // Canopy optics, residue transmissivities.
  Array1<LeafScatter, MXCAN> L{};
  if (NC > 0) {
    TRANSC(NPLANT, NC, P, CS, SUNSLP, ALTITU, T);
    for (int I = 1; I <= NC; ++I) L(I) = layerScatter(NPLANT, I, P, T);
  }
  const int NR1 = residueLayers(NR, T, res, SUNSLP, DIRRES, SW);
  const int NLAYR = NC + NR1;

  // The direct beam and the diffuse fluxes at every level.
  RadLevels DIR{}, DOWN{}, UP{};
  solveLevels(NC, NR1, L, T, res.ALBRES, DIRECT, DIFFUS, ALBNXT, ALBNXTDIR, DIR, DOWN, UP);

  canopyAbsorption(NPLANT, NC, L, T, P, DIR, DOWN, UP, R);

  // Fluxes below the canopy; a residue without canopy or snow is the top of the column.
  if (NC >= 1) {
    R.SWDOWN(NC + 1) = DIR(NC + 1) + DOWN(NC + 1);
    R.SWUP(NC + 1) = UP(NC + 1);
  } else if (NSP == 0) {
    R.SWUP(1) = UP(1);
  }

  residueAbsorption(NC, NR, NR1, NSP, DIR, DOWN, UP, R);

  // What reaches the surface beneath.
  DIRECT = DIR(NLAYR + 1);
  DIFFUS = DOWN(NLAYR + 1);
}

}  // namespace talm
