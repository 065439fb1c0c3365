// Canopy layering: the plants standing above the snow are cut into horizontal layers, either
// of about equal leaf area or at the depths the site file gives, and each species' leaf area,
// biomass and leaf conductance is shared among the layers it reaches, spread evenly over its
// height. Layers that appear take the state of the layer above them.
#include "canopy/canopy.h"

#include <cmath>
#include <cstdlib>

#include "model/nodethickness.h"
#include "properties/canhum.h"
#include "properties/vslope.h"

namespace talm {

namespace {

constexpr float TOPMATCH = 1.0e-4f;  // tolerance of a species top matching a layer top (m)

// How far a plant must stand out of the snow to count as standing above it (m): the roughness
// length of the snow surface. Plant tips that stand out by less are among the roughness elements
// of the snow itself, in the air of the snow surface rather than a canopy of their own. A canopy
// layer that thin could not be solved either: the in-canopy resistance between its node and the
// snow is its thickness over a diffusivity set by the snow's roughness, so the exchange grows
// without bound as the layer thins, and once the layer is a few hundredths of the roughness
// length thick (a sliver of 1e-5 m under millimetres of roughness) the energy rows of the layer
// and the top snow node are so stiff that the iteration runs away. At the roughness length
// itself the layer is as easily solved as any other, and nothing that matters is hidden: snow is
// rough by millimetres, plants are centimetres tall or more.
float leastEmergence(const Snow& snow) { return snow.ZMSP; }

// Whether a plant top Z above the snow surface stands out of the snow (Z m, EMERGE as above).
bool emerges(float Z, float EMERGE) { return Z > 0.0f && Z >= EMERGE; }

// Air of the hour: vapour density at humidity HUMID and temperature TA (kg/m3).
float airVapour(float TA, float HUMID, const CONSTN& CN) {
  float slope = 0.0f, SATV = 0.0f;
  VSLOPE(slope, SATV, TA, CN);
  return HUMID * SATV;
}

// Dead material in equilibrium with the humidity HUMID at TC (kg/kg).
float deadWater(float HUMID, float TC, const Plants& P, const CONSTN& CN) {
  float HUM = HUMID, DHDW = 0.0f, WATER = 0.0f;
  CANHUM(2, HUM, DHDW, WATER, TC, P.CANMA, P.CANMB, CN);
  return WATER;
}

// A new layer NEW takes the end-of-step state of layer FROM.
void copyLayerState(Canopy& can, int NEW, int FROM) {
  can.TCDT(NEW) = can.TCDT(FROM);
  can.VAPCDT(NEW) = can.VAPCDT(FROM);
  can.WCANDT(NEW) = can.WCANDT(FROM);
  for (int J = 1; J <= can.NPLANT; ++J) can.TLCDT(J, NEW) = can.TLCDT(J, FROM);
}

// The shares of every species in the layer from height LYRBTM to LYRTOP above the snow, of
// thickness DZ: each species' leaf area and biomass are spread evenly over its height PLANTZ.
void shareLayer(int LAYER, float LYRTOP, float LYRBTM, float DZ, CanopyStructure& CS,
                const CanopySaved& S, const Plants& P, int NPLANT) {
  for (int J = 1; J <= NPLANT; ++J) {
    const float Z = CS.PLANTZ(J);
    float FACTOR = 0.0f;
    if (Z > 0.0f && Z > LYRBTM) FACTOR = Z >= LYRTOP ? DZ / Z : (Z - LYRBTM) / Z;
    CS.CANLAI(J, LAYER) = CS.TOTLAI(J) * FACTOR;
    CS.DRYCAN(J, LAYER) = S.PLANTW(J) * FACTOR;
    CS.RLEAF(J, LAYER) = (P.ITYPE(J) == 0 || FACTOR * CS.TOTLAI(J) == 0.0f)
                             ? 0.0f
                             : CS.CANLAI(J, LAYER) / CS.TOTLAI(J) * P.RLEAF0(J);
  }
}

// Whether species J has leaves and height. A species without them is no part of the canopy: it
// stands first (shortest) in the height order, and its height PLANTZ is 0, so that neither the
// layering nor the roughness of the canopy (which walks the species down from the tallest) takes
// a bare stalk for foliage.
bool hasLeaves(const Plants& P, int J) { return P.PLTHGT(J) * P.PLTLAI(J) > 0.0f; }

// Nearest whole number of layers of 0.5 leaf area, 1 .. MXCAN.
int layersFor(float LAI) {
  const long n = std::lround(LAI / 0.5f);
  return static_cast<int>(n < 1 ? 1 : (n > MXCAN ? MXCAN : n));
}

// Automatic layers of equal leaf area, built from the bottom (the snow surface or the ground)
// upward; a species whose top lies inside a layer stops adding to the leaf-area density there.
void CANLAY(Canopy& can, CanopyStructure& CS, CanopySaved& S, int& NCMAX, const Plants& P,
            Streams& io) {
  const int NPLANT = can.NPLANT;
  const int OLDNC = can.NC;

  // 1. Leaf area above the snow, of the whole plants, and the leaf-area density. A species
  //    without leaves or height, or buried by the snow, is skipped in the height order.
  int NZEROS = 0;
  float TMPLAI = 0.0f, TMXLAI = 0.0f, LAISUM = 0.0f;
  for (int J = 1; J <= NPLANT; ++J) {
    if (P.PLTHGT(J) * P.PLTLAI(J) <= 0.0f) {
      ++NZEROS;
      CS.TOTLAI(J) = 0.0f;
      continue;
    }
    TMXLAI += P.PLTLAI(J);
    if (CS.PLANTZ(J) > 0.0f && CS.TOTLAI(J) > 0.0f) {
      TMPLAI += CS.TOTLAI(J);
      LAISUM += CS.TOTLAI(J) / CS.PLANTZ(J);
    } else {
      ++NZEROS;
    }
  }

  // 2. Number of layers.
  const int NC = layersFor(TMPLAI);
  can.NC = NC;
  NCMAX = layersFor(TMXLAI);

  // 3. Leaf area per layer and the canopy top.
  const float A = TMPLAI / static_cast<float>(NC);
  const float ZTOP = CS.PLANTZ(CS.HTORDR(NPLANT));
  can.ZC(NC + 1) = ZTOP;
  int HTINDX = NZEROS + 1;
  float LYRTOP = 0.0f, LAILYR = 0.0f, LYRTOT = 0.0f;
  // The tallest species is never passed below the top layer; the test on HTINDX keeps
  // rounding from stepping past it.
  auto species = [&]() { return CS.HTORDR(HTINDX); };
  auto needed = [&](int LAYER) {
    return LAYER == 1 ? ZTOP - LYRTOP : (A - LAILYR) / LAISUM;
  };

  // 4. Layers from the lowest up.
  for (int LAYER = NC; LAYER >= 1; --LAYER) {
    // 4.1 Thickness still needed for the layer's leaf area.
    float DZMAX = needed(LAYER);
    // 4.2 Species whose tops lie inside the layer: the part below each top is taken in.
    while (LAYER > 1 && HTINDX < NPLANT && LYRTOP + DZMAX > CS.PLANTZ(species())) {
      const int p = species();
      LYRTOT += CS.PLANTZ(p) - LYRTOP;
      LAILYR += (CS.PLANTZ(p) - LYRTOP) / DZMAX * (A - LAILYR);
      LAISUM -= CS.TOTLAI(p) / CS.PLANTZ(p);
      LYRTOP = CS.PLANTZ(p);
      ++HTINDX;
      DZMAX = needed(LAYER);
    }
    // 4.3 The layer's extent.
    LYRTOP += DZMAX;
    const float DZ = LYRTOT + DZMAX;
    const float LYRBTM = LYRTOP - DZ;
    // 4.4 Shares of every species.
    shareLayer(LAYER, LYRTOP, LYRBTM, DZ, CS, S, P, NPLANT);
    // 4.5 A layer that did not exist before.
    if (LAYER > OLDNC) copyLayerState(can, LAYER, OLDNC);
    // 4.6 Node depth: the top of the canopy, or the layer's middle.
    can.ZC(LAYER) = LAYER == 1 ? 0.0f : ZTOP - (LYRTOP - DZ / 2.0f);
    // 4.7 A species ending at this layer top stops adding density above it.
    if (LAYER == 1) break;
    if (HTINDX < NPLANT && CS.PLANTZ(species()) - TOPMATCH <= LYRTOP) {
      LAISUM -= CS.TOTLAI(species()) / CS.PLANTZ(species());
      ++HTINDX;
    }
    LYRTOT = 0.0f;
    LAILYR = 0.0f;
  }

  // 5. The layers must reach the canopy top.
  if (std::fabs(ZTOP - LYRTOP) > TOPMATCH) {
    io.writeFree(SCREEN, {std::string("ERROR MATCHING TOP OF CANOPY")});
    io.writeFree(SCREEN, {std::string("  LYRTOP =  "), LYRTOP});
  }
}

// The layer depths of the site file fitted to the current plants: layers above the tallest
// plant are left out, the top node moves to the top of the tallest plant, and the layers at
// or below the snow surface are cut off.
void CANLAYZC(Canopy& can, CanopyStructure& CS, CanopySaved& S, int& NCMAX, const Plants& P) {
  const int NPLANT = can.NPLANT;
  const int MZC = S.MZC;
  const int OLDNC = can.NC;

  // 2. Layers below the lowest node above the snow, and layers above the tallest plant.
  int NC = MZC;
  int NCSNOW = MZC - 1;
  for (int I = 1; I <= MZC; ++I) {
    if (S.ZZC(MZC + 1) - S.ZZC(I) > S.SNODEPTH) NCSNOW = MZC - I;
    if (S.ZMID(I) > S.PLTHMAX) NC = MZC - I;
  }

  // 3. Layers left out at the top; the layers of the unburied plants; those above the snow.
  //    When the tallest plant ends in a layer whose node is buried, one layer remains.
  const int NMISS = MZC - NC;
  NCMAX = NC;
  NC = NC - NCSNOW < 1 ? 1 : NC - NCSNOW;
  can.NC = NC;

  // 4. The top node at the top of the tallest plant; heights above the snow from there.
  const float DELTA = S.PLTHMAX - (S.ZZC(MZC + 1) - S.ZZC(NMISS + 1));
  const float PLTZMAX = S.PLTHMAX - S.SNODEPTH;
  float LYRTOP = PLTZMAX;
  can.ZC(1) = 0.0f;

  // 5. Layers from the top down.
  for (int I = 1; I <= NC; ++I) {
    // 5.1 The next node at its given height.
    can.ZC(I + 1) = S.ZZC(I + NMISS + 1) - S.ZZC(NMISS + 1) + DELTA;
    // 5.2 Thickness; the lowest layer ends at the snow surface (or the ground).
    float DZ = 0.0f;
    if (I == NC) {
      if (NC == 1) {
        DZ = PLTZMAX;
      } else {
        DZ = nodeThickness(can.ZC, NC, NC);
        if (DZ > LYRTOP) {
          DZ = LYRTOP;
          const float ZLOW = S.ZMID(NC + NMISS);  // lower boundary of this given layer
          if (S.SNODEPTH > ZLOW) {
            const float DELSNO = S.SNODEPTH - ZLOW;
            can.ZC(NC) = can.ZC(NC) - (can.ZC(NC) - (can.ZC(NC) + can.ZC(NC - 1)) / 2.0f) *
                                          DELSNO / (can.ZC(NC + 1) - can.ZC(NC));
          }
        }
      }
      can.ZC(NC + 1) = PLTZMAX;
    } else {
      DZ = innerNodeThickness(can.ZC, I);
    }
    // 5.3 - 5.4 The layer's extent and the shares of every species.
    const float LYRBTM = LYRTOP - DZ > 0.0f ? LYRTOP - DZ : 0.0f;
    shareLayer(I, LYRTOP, LYRBTM, DZ, CS, S, P, NPLANT);
    // 5.5 Next layer; a layer that did not exist before.
    LYRTOP = LYRBTM;
    if (I > OLDNC) copyLayerState(can, I, OLDNC);
  }
}

// Given layers (MZCINP > 0): a layer whose node the snow buries is left out, and the lowest
// layer above the snow is cut to the snow surface, its node moved up within it.
void buryGivenLayers(Canopy& can, CanopyStructure& CS, CanopySaved& S, int M) {
  const int NPLANT = can.NPLANT;
  const float H = S.ZZC(M + 1);
  for (int I = M; I >= 1; --I) {
    // 9.1 A node at or below the snow surface.
    if (H - S.ZZC(I) <= S.SNODEPTH) continue;
    float FACTOR = 1.0f;
    if (I < M && H - S.ZZC(I + 1) > S.SNODEPTH) {
      // 9.2 A whole layer.
      can.ZC(I) = S.ZZC(I);
    } else {
      // 9.3 The lowest layer above the snow.
      const int NC = I;
      can.NC = NC;
      can.ZC(NC + 1) = H - S.SNODEPTH;
      float DZ = 0.0f;
      if (NC == 1) {
        can.ZC(1) = 0.0f;
        DZ = can.ZC(2);
      } else {
        const float ZMID1 = (S.ZZC(NC) + S.ZZC(NC - 1)) / 2.0f;
        const float ZMID2 = (S.ZZC(NC + 1) + S.ZZC(NC)) / 2.0f;
        if (can.ZC(NC + 1) > ZMID2) {
          can.ZC(NC) = S.ZZC(NC);
        } else {
          can.ZC(NC) = S.ZZC(NC) - (ZMID2 - can.ZC(NC + 1)) * (S.ZZC(NC) - ZMID1) /
                                       (ZMID2 - S.ZZC(NC));
        }
        DZ = (S.ZZC(NC) - S.ZZC(NC - 1)) / 2.0f + can.ZC(NC + 1) - S.ZZC(NC);
      }
      FACTOR = DZ / S.DZCAN(NC);
      if (FACTOR > 1.0f) FACTOR = 1.0f;
    }
    // 9.4 The layer's leaf area and biomass.
    for (int J = 1; J <= NPLANT; ++J) {
      CS.CANLAI(J, I) = S.CCANLAI(J, I) * FACTOR;
      CS.DRYCAN(J, I) = S.DDRYCAN(J, I) * FACTOR;
    }
  }
}

// The first call: the first layer from the air of the hour, and the layers given in the site
// file kept with their leaf area and biomass (their heights for fitting them to the plants).
void startCanopy(Canopy& can, CanopyStructure& CS, CanopySaved& S, float TA, float HUMID, const Plants& P,
                 const CONSTN& CN) {
  const int NPLANT = can.NPLANT;
  const int MZCINP = P.MZCINP;
  if (MZCINP <= 0) can.NC = 1;
  S.NCLAST = 1;
  can.TCDT(1) = TA;
  can.VAPCDT(1) = airVapour(TA, HUMID, CN);
  for (int J = 1; J <= NPLANT; ++J) {
    can.TLCDT(J, 1) = can.TCDT(1);
    can.PCANDT(J) = 0.0f;
  }
  if (can.WCANDT(1) <= 0.0f) can.WCANDT(1) = deadWater(HUMID, can.TCDT(1), P, CN);
  if (MZCINP == 0) return;
  const int M = std::abs(MZCINP);
  S.MZC = M;
  for (int I = 1; I <= M; ++I) {
    S.ZZC(I) = can.ZC(I);
    S.DZCAN(I) = nodeThickness(can.ZC, I, M);
    if (MZCINP > 0) {
      for (int J = 1; J <= NPLANT; ++J) {
        S.CCANLAI(J, I) = CS.CANLAI(J, I);
        S.DDRYCAN(J, I) = CS.DRYCAN(J, I);
      }
    }
  }
  S.ZZC(M + 1) = can.ZC(M + 1);
  // Heights of the lower layer boundaries, for fitting the given depths to the plants.
  for (int I = 1; I <= M; ++I) S.ZMID(I) = S.ZZC(M + 1) - (S.ZZC(I + 1) + S.ZZC(I)) / 2.0f;
  S.ZMID(M) = 0.0f;
}

// The whole plants' leaf area; whether a canopy stands: a plant with leaves stands out of the
// snow (of depth S.SNODEPTH) by at least EMERGE.
bool canopyStands(int NSP, float EMERGE, CanopyStructure& CS, CanopySaved& S, const Plants& P, int NPLANT) {
  bool standing = false;
  S.PLTHMAX = 0.0f;
  for (int J = 1; J <= NPLANT; ++J) {
    CS.TOTLAI(J) = P.PLTLAI(J);
    if (P.PLTLAI(J) > 0.0f && P.PLTHGT(J) > S.PLTHMAX) {
      S.PLTHMAX = P.PLTHGT(J);
      if (NSP <= 0 || emerges(P.PLTHGT(J) - S.SNODEPTH, EMERGE)) standing = true;
    }
  }
  return standing;
}

// A canopy appearing starts from the air of the hour; its dead material is wet after snow.
void startAppearingCanopy(Canopy& can, Array1<float, MXCAN + 1>& VAPC, Array1<float, MXCAN>& WCAN, int NSPLST,
                          float TA, float HUMID, const Plants& P, const CONSTN& CN) {
  can.NC = 1;
  can.TC(1) = can.TCDT(1) = TA;
  for (int J = 1; J <= can.NPLANT; ++J) can.TLCDT(J, 1) = can.TCDT(1);
  VAPC(1) = can.VAPCDT(1) = airVapour(TA, HUMID, CN);
  can.WCANDT(1) = NSPLST > 0 ? P.WCMAX : deadWater(HUMID, TA, P, CN);
  WCAN(1) = can.WCANDT(1);
}

// Species in order of increasing height; those without leaves or height first.
void orderByHeight(CanopyStructure& CS, const Plants& P, int NPLANT) {
  Array1<float, MXPLNT> TMP{};
  for (int J = 1; J <= NPLANT; ++J) TMP(J) = P.PLTHGT(J) * P.PLTLAI(J) <= 0.0f ? 0.0f : P.PLTHGT(J);
  for (int HTINDX = 1; HTINDX <= NPLANT; ++HTINDX) {
    int lowest = 1;
    for (int J = 2; J <= NPLANT; ++J)
      if (TMP(J) < TMP(lowest)) lowest = J;
    CS.HTORDR(HTINDX) = lowest;
    TMP(lowest) = 9999.0f;
  }
}

// Each species' height, biomass and leaf area above the snow, in proportion to its height above
// the snow (none for a species that does not stand out of it by EMERGE).
void plantsAboveSnow(int NSP, float EMERGE, CanopyStructure& CS, CanopySaved& S, const Plants& P, int NPLANT) {
  for (int J = 1; J <= NPLANT; ++J) {
    const float Z = P.PLTHGT(J) - S.SNODEPTH;
    if (!hasLeaves(P, J) || (NSP > 0 && !emerges(Z, EMERGE))) {
      CS.PLANTZ(J) = 0.0f;
      S.PLANTW(J) = 0.0f;
      CS.TOTLAI(J) = 0.0f;
    } else if (NSP > 0) {
      CS.PLANTZ(J) = Z;
      S.PLANTW(J) = P.PLTWGT(J) * Z / P.PLTHGT(J);
      CS.TOTLAI(J) = P.PLTLAI(J) * Z / P.PLTHGT(J);
    } else {
      CS.PLANTZ(J) = P.PLTHGT(J);
      S.PLANTW(J) = P.PLTWGT(J);
      CS.TOTLAI(J) = P.PLTLAI(J);
    }
  }
}

// The M layers given in the site file: the lower ones buried by snow, or every layer with its
// given leaf area and biomass; new layers take the state of the layer above them.
void givenLayers(int M, int NSP, Canopy& can, CanopyStructure& CS, CanopySaved& S, const Plants& P) {
  const int NPLANT = can.NPLANT;
  if (NSP > 0) {
    buryGivenLayers(can, CS, S, M);
    for (int J = 1; J <= NPLANT; ++J) {
      const float Z = P.PLTHGT(J) - S.SNODEPTH;
      CS.PLANTZ(J) = Z > 0.0f ? Z : 0.0f;
      CS.TOTLAI(J) = 0.0f;
      S.PLANTW(J) = 0.0f;
      for (int I = 1; I <= can.NC; ++I) {
        CS.TOTLAI(J) += CS.CANLAI(J, I);
        S.PLANTW(J) += CS.DRYCAN(J, I);
      }
    }
  } else {
    can.NC = M;
    for (int J = 1; J <= NPLANT; ++J) {
      CS.PLANTZ(J) = P.PLTHGT(J);
      S.PLANTW(J) = P.PLTWGT(J);
      CS.TOTLAI(J) = P.PLTLAI(J);
      for (int I = 1; I <= M; ++I) {
        CS.CANLAI(J, I) = S.CCANLAI(J, I);
        CS.DRYCAN(J, I) = S.DDRYCAN(J, I);
      }
    }
    for (int I = 1; I <= M + 1; ++I) can.ZC(I) = S.ZZC(I);
  }
  for (int J = 1; J <= NPLANT; ++J)
    if (!hasLeaves(P, J)) CS.PLANTZ(J) = 0.0f;
  for (int I = (S.NCLAST > 1 ? S.NCLAST : 1) + 1; I <= can.NC; ++I) {
    can.TCDT(I) = can.TCDT(I - 1);
    can.VAPCDT(I) = can.VAPCDT(I - 1);
    for (int J = 1; J <= NPLANT; ++J) can.TLCDT(J, I) = can.TLCDT(J, I - 1);
  }
}

// Layers new in this step: dead material wet after snow, begin values equal to end values.
void startNewLayers(Canopy& can, CanopySaved& S, Array1<float, MXCAN + 1>& VAPC, Array1<float, MXCAN>& WCAN,
                    int NSPLST, const Plants& P) {
  for (int I = (S.NCLAST > 1 ? S.NCLAST : 1) + 1; I <= can.NC; ++I) {
    can.WCANDT(I) = NSPLST > 0 ? P.WCMAX : can.WCANDT(I - 1);
    WCAN(I) = can.WCANDT(I);
    can.TC(I) = can.TCDT(I);
    VAPC(I) = can.VAPCDT(I);
    for (int J = 1; J <= can.NPLANT; ++J) can.TLC(J, I) = can.TLCDT(J, I);
  }
}

}  // namespace

void CANOPY(Canopy& can, CanopyStructure& CS, CanopySaved& S, int& NCMAX,
            Array1<float, MXCAN + 1>& VAPC, Array1<float, MXCAN>& WCAN, Snow& snow, int NSPLST,
            int INITAL, float TA, float HUMID, const Plants& P, const CONSTN& CN, Streams& io) {
  const int NPLANT = can.NPLANT;
  const int MZCINP = P.MZCINP;
  const int NSP = snow.NSP;
  if (INITAL == 0)
    startCanopy(can, CS, S, TA, HUMID, P, CN);
  else
    S.NCLAST = can.NC;

  // Snow depth, how far a plant must stand out of it, and whether a canopy stands.
  S.SNODEPTH = NSP > 0 ? snow.ZSP(NSP + 1) : 0.0f;
  const float EMERGE = leastEmergence(snow);
  if (!canopyStands(NSP, EMERGE, CS, S, P, NPLANT)) {
    can.NC = 0;
    return;
  }
  if (S.NCLAST == 0) startAppearingCanopy(can, VAPC, WCAN, NSPLST, TA, HUMID, P, CN);
  orderByHeight(CS, P, NPLANT);
  if (MZCINP <= 0) {
    plantsAboveSnow(NSP, EMERGE, CS, S, P, NPLANT);
    if (MZCINP == 0)
      CANLAY(can, CS, S, NCMAX, P, io);
    else
      CANLAYZC(can, CS, S, NCMAX, P);
  } else {
    NCMAX = MZCINP;
    givenLayers(MZCINP, NSP, can, CS, S, P);
  }
  startNewLayers(can, S, VAPC, WCAN, NSPLST, P);
  // Water on leaves that are gone or buried stays in PCANDT: it is counted there until the
  // precipitation at the end of the step lets it fall, with the water of the step, into the
  // snow or onto the ground (shedLeafWater), so that the water balance of the step sees it
  // leave the leaves and arrive beneath.
}

}  // namespace talm
