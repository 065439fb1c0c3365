// Snowpack mass balance at the end of a step: the vapour each node gained or lost, the rain
// and the melt of the energy balance applied node by node (rain refreezing in cold snow, melt
// thinning nodes, liquid passing down through nodes that melt away), then the layering kept
// within its thickness bounds, compaction and percolation.
#include "snow/wbsnow.h"

#include <cmath>

#include "snow/meta.h"

namespace talm {

namespace {

using SnowArray = Array1<float, MXSNOW + 1>;

// Removes node I; the nodes below it and the interface entry move up one place.
void removeNode(Snow& sn, SnowArray& DLW, int I) {
  for (int K = I; K <= sn.NSP; ++K) {
    sn.DZSP(K) = sn.DZSP(K + 1);
    sn.RHOSP(K) = sn.RHOSP(K + 1);
    sn.TSPDT(K) = sn.TSPDT(K + 1);
    sn.DLWDT(K) = sn.DLWDT(K + 1);
    sn.ICESPT(K) = sn.ICESPT(K + 1);
    DLW(K) = DLW(K + 1);
  }
  --sn.NSP;
}

// Splits node I into two equal halves; the nodes below it and the interface entry move down.
void splitNode(Snow& sn, SnowArray& DLW, int I) {
  for (int K = sn.NSP + 1; K >= I + 1; --K) {
    sn.DZSP(K + 1) = sn.DZSP(K);
    sn.RHOSP(K + 1) = sn.RHOSP(K);
    sn.TSPDT(K + 1) = sn.TSPDT(K);
    sn.DLWDT(K + 1) = sn.DLWDT(K);
    sn.ICESPT(K + 1) = sn.ICESPT(K);
    DLW(K + 1) = DLW(K);
  }
  sn.DZSP(I) *= 0.5f;
  sn.DLWDT(I) *= 0.5f;
  DLW(I) *= 0.5f;
  sn.DZSP(I + 1) = sn.DZSP(I);
  sn.DLWDT(I + 1) = sn.DLWDT(I);
  DLW(I + 1) = DLW(I);
  sn.RHOSP(I + 1) = sn.RHOSP(I);
  sn.TSPDT(I + 1) = sn.TSPDT(I);
  sn.ICESPT(I + 1) = sn.ICESPT(I);
  ++sn.NSP;
}

// Merges node I into node NL (ice, thickness, liquid, mean temperature) and settles the phase
// of the merged node when the two differed; node I itself is left for the caller to remove.
void mergeInto(Snow& sn, int I, int NL, const CONSTN& CN) {
  const float WEI = sn.RHOSP(I) * sn.DZSP(I) / CN.RHOL;
  const float WENL = sn.RHOSP(NL) * sn.DZSP(NL) / CN.RHOL;
  sn.DZSP(NL) += sn.DZSP(I);
  sn.RHOSP(NL) = CN.RHOL * (WEI + WENL) / sn.DZSP(NL);
  sn.DLWDT(NL) += sn.DLWDT(I);
  sn.TSPDT(NL) = (WEI * sn.TSPDT(I) + WENL * sn.TSPDT(NL)) / (WEI + WENL);
  if (sn.ICESPT(I) == sn.ICESPT(NL)) return;
  const float WE = WEI + WENL;
  const float FREEZE = -sn.TSPDT(NL) * CN.CI * WE / CN.LF;  // liquid that cools the node to 0 C
  if (sn.DLWDT(NL) > FREEZE) {
    sn.DLWDT(NL) -= FREEZE;
    sn.RHOSP(NL) = CN.RHOL * (WE + FREEZE) / sn.DZSP(NL);
    sn.ICESPT(NL) = 1;
    sn.TSPDT(NL) = 0.0f;
  } else {
    sn.TSPDT(NL) += sn.DLWDT(NL) * CN.LF / (CN.CI * WE);
    sn.RHOSP(NL) = CN.RHOL * (WE + sn.DLWDT(NL)) / sn.DZSP(NL);
    sn.DLWDT(NL) = 0.0f;
    sn.ICESPT(NL) = 0;
  }
}

}  // namespace

void snowDepths(Snow& sn) {
  float top = 0.0f;  // depth of the top of the current layer (m)
  sn.ZSP(1) = 0.0f;
  for (int I = 1; I <= sn.NSP; ++I) {
    if (I >= 2) sn.ZSP(I) = top + sn.DZSP(I) / 2.0f;
    top += sn.DZSP(I);
  }
  sn.ZSP(sn.NSP + 1) = top;
}

float refreezeInColdNode(Snow& sn, int I, float& EXCESS, const CONSTN& CN) {
  float WEL = sn.RHOSP(I) * sn.DZSP(I) / CN.RHOL;
  const float FREEZE = -sn.TSPDT(I) * WEL * CN.CI / CN.LF;  // water whose freezing warms it to 0 C
  if (EXCESS > FREEZE) {
    sn.TSPDT(I) = 0.0f;
    WEL += FREEZE;
    sn.RHOSP(I) = CN.RHOL * WEL / sn.DZSP(I);
    EXCESS -= FREEZE;
    sn.ICESPT(I) = 1;
    return FREEZE;
  }
  sn.TSPDT(I) += EXCESS * CN.LF * CN.RHOL / (CN.CI * sn.RHOSP(I) * sn.DZSP(I));
  WEL += EXCESS;
  sn.RHOSP(I) = CN.RHOL * WEL / sn.DZSP(I);
  const float frozen = EXCESS;
  EXCESS = 0.0f;
  return frozen;
}

namespace {

// Vapour: the top node gains or loses thickness, the nodes below density. A top node
// sublimated to nothing hands its ice deficit to the node below and its liquid to the water
// arriving from above; returns that liquid (m). With one node left, node 1 may be left empty.
float applyVapour(Snow& sn, SnowArray& DLW, float TOPSNO, const SnowArray& TQVSP) {
  sn.DZSP(1) += (TOPSNO - TQVSP(1)) / sn.RHOSP(1);
  for (int I = 2; I <= sn.NSP; ++I)
    sn.RHOSP(I) += (TQVSP(I - 1) - TQVSP(I)) / sn.DZSP(I);
  float CARRY = 0.0f;  // liquid of vanished top nodes (m)
  while (sn.NSP > 1 && sn.DZSP(1) <= 0.0f) {
    CARRY += DLW(1);
    sn.DZSP(2) += sn.DZSP(1) * sn.RHOSP(1) / sn.RHOSP(2);
    removeNode(sn, DLW, 1);
  }
  return CARRY;
}

// Rain (RAIN, m, at TRAIN, C) and the melt of the energy balance from the top down, carrying
// the liquid arriving (ABOVE) and the liquid left after the rain's heat has melted ice
// (EXCESS); CARRY is liquid of vanished top nodes. A node that melts away keeps DZSP = 0.
// Returns the number of nodes left; ABOVE is what leaves the bottom of the last node melted.
int rainAndMelt(Snow& sn, const SnowArray& DLW, float RAIN, float TRAIN, float CARRY,
                float& ABOVE, const CONSTN& CN) {
  const float RHOL = CN.RHOL;
  ABOVE = RAIN + CARRY;
  float EXCESS = (CN.CL * TRAIN + CN.LF) * RAIN / CN.LF + CARRY;
  int NL = sn.NSP;
  for (int I = 1; I <= sn.NSP; ++I) {
    // A cold node refreezes what arrives.
    if (sn.ICESPT(I) == 0 && EXCESS != 0.0f) ABOVE -= refreezeInColdNode(sn, I, EXCESS, CN);
    // What remains liquid joins the node's liquid.
    sn.DLWDT(I) += EXCESS;
    // Ice melted (or refrozen) in the node.
    const float CHANGE = sn.DLWDT(I) - DLW(I) - ABOVE;
    if (std::fabs(CHANGE) < 1.0e-7f) {
      ABOVE = EXCESS = 0.0f;
      continue;
    }
    float WEL = sn.RHOSP(I) * sn.DZSP(I) / RHOL;
    if (CHANGE > 0.0f) {
      if (CHANGE < WEL) {
        WEL -= CHANGE;
        sn.DZSP(I) = RHOL * WEL / sn.RHOSP(I);
        ABOVE = EXCESS = 0.0f;
      } else {
        --NL;
        ABOVE += WEL + DLW(I);
        EXCESS = sn.DLWDT(I);
        sn.DZSP(I) = 0.0f;
      }
    } else {
      sn.RHOSP(I) = RHOL * (WEL - CHANGE) / sn.DZSP(I);
      ABOVE = EXCESS = 0.0f;
    }
  }
  return NL;
}

// Melted nodes are removed; water from melted nodes at the bottom (ABOVE, m) stays in the new
// bottom node.
void removeMeltedNodes(Snow& sn, SnowArray& DLW, float ABOVE) {
  int I = 1;
  while (I <= sn.NSP) {
    if (sn.DZSP(I) <= 0.0f)
      removeNode(sn, DLW, I);
    else
      ++I;
  }
  sn.DLWDT(sn.NSP) += ABOVE;
}

// Thickness control: thick nodes are split (within NSPMAX nodes), thin ones merged into their
// thinner neighbour; the target thickness grows with depth below 0.3 m.
void controlThickness(Snow& sn, SnowArray& DLW, int NSPMAX, const CONSTN& CN,
                      const SPWATR& SW) {
  float TDEPTH = 0.0f;  // depth of the top of node I (m)
  int I = 1;
  while (I <= sn.NSP && sn.NSP > 1) {
    const float ZZ = TDEPTH + sn.DZSP(I) / 2.0f;
    const float DZ1 = ZZ > 0.3f ? SW.THICK + SW.CTHICK * (ZZ - 0.3f) : SW.THICK;
    if (sn.DZSP(I) > 1.55f * DZ1 && sn.NSP < NSPMAX) {
      splitNode(sn, DLW, I);
      TDEPTH += sn.DZSP(I) + sn.DZSP(I + 1);
      I += 2;
    } else if (sn.DZSP(I) < 0.55f * DZ1) {
      int partner;
      if (I == 1)
        partner = 2;
      else if (I == sn.NSP)
        partner = sn.NSP - 1;
      else
        partner = sn.DZSP(I + 1) < sn.DZSP(I - 1) ? I + 1 : I - 1;
      mergeInto(sn, I, partner, CN);
      if (partner < I) TDEPTH += sn.DZSP(I);
      removeNode(sn, DLW, I);
    } else {
      TDEPTH += sn.DZSP(I);
      ++I;
    }
  }
}

}  // namespace

void WBSNOW(Snow& sn, SnowArray& DLW, float RAIN, float TRAIN, float& TOPSNO, float& EVAP1,
            const SnowArray& TQVSP, int NSPMAX, SnomltSaved& lag, float& SCOUT, float DT,
            const CONSTN& CN, const SPWATR& SW, const METASP& MS) {
  const float RHOL = CN.RHOL;
  SCOUT = 0.0f;

  const float CARRY = applyVapour(sn, DLW, TOPSNO, TQVSP);
  if (sn.DZSP(1) <= 0.0f) {
    // The pack has sublimated away: the vapour loss is cut to the snow that existed, and the
    // rain, the pack's liquid and the lag store leave as outflow.
    TOPSNO -= sn.DZSP(1) * sn.RHOSP(1);
    EVAP1 -= sn.DZSP(1) * sn.RHOSP(1) / RHOL;
    SCOUT = RAIN + CARRY + DLW(1);
    sn.NSP = 0;
    SNOMLT(sn, lag, SCOUT, DT, SW, CN);
    return;
  }

  float ABOVE = 0.0f;
  const int NL = rainAndMelt(sn, DLW, RAIN, TRAIN, CARRY, ABOVE, CN);
  if (NL < 1) {
    // The whole pack has melted.
    sn.NSP = 0;
    SCOUT = ABOVE;
    SNOMLT(sn, lag, SCOUT, DT, SW, CN);
    return;
  }
  if (NL != sn.NSP) removeMeltedNodes(sn, DLW, ABOVE);
  if (sn.NSP > 1) controlThickness(sn, DLW, NSPMAX, CN, SW);

  // Compaction and percolation, and the depths of the new layering.
  META(sn, DT, MS, CN);
  SNOMLT(sn, lag, SCOUT, DT, SW, CN);
  snowDepths(sn);
}

}  // namespace talm
