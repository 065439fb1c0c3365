// Infiltration by a layered wetting front: behind the front each node is filled to a fraction
// of saturation; the flow into the front follows a Green-Ampt form with the series resistance
// of the wetted zone and the effective suction at the front (the conductivity-weighted
// capillary drive of the node being wetted), or, when that zone cannot deliver what the next
// node could conduct, the flow the zone delivers, with the node filled only to the saturation
// at which it conducts it.
#include "precipitation/rainsl.h"

#include <algorithm>
#include <cmath>

#include "model/nodethickness.h"
#include "properties/matvl.h"
#include "properties/soilhk.h"
#include "properties/soilht.h"
#include "properties/soluteconc.h"
#include "properties/wettingfrontsuction.h"

namespace talm {

namespace {

constexpr float PSATK = 0.9f;  // fill fraction of nodes behind an unlimited front (-)

// Fill fraction of node I at which it conducts SATINF (m/s): on the straight line in log
// conductivity against log saturation through (1, SATKMX) and (PSATK, SATK9). A node whose
// conductivity does not fall between those saturations is filled to PSATK.
float fillFraction(float SATINF, float SATKMX, float SATK9) {
  if (SATK9 <= 0.0f || SATK9 >= SATKMX) return PSATK;
  const float PSAT = std::pow(10.0f, std::log10(SATINF / SATKMX) * std::log10(PSATK) /
                                         std::log10(SATK9 / SATKMX));
  return std::min(PSAT, PSATK);
}

// Freezing temperature (C) of the liquid of node I at its matric potential and concentrations.
float freezingPoint(const Soil& soil, int I, const SLPARM& SL, const CONSTN& CN) {
  float TLCONC = 0.0f;
  for (int J = 1; J <= SL.NSALT; ++J) TLCONC += soil.CONCDT(J, I);
  const float TOTPOT = soil.MATDT(I) - TLCONC * CN.UGAS * TKELVIN / CN.G;
  return TKELVIN * TOTPOT / (CN.LF / CN.G - TOTPOT);
}

// Room node I has for infiltrating water up to its fill fraction (m3/m3).
float freeSpace(const Soil& soil, const Array1<float, MXSOIL>& PSAT, int I, const SLPARM& SL) {
  return PSAT(I) * SL.SOILWRC(I, 2) - soil.VLCDT(I) - soil.VICDT(I);
}

// The largest conductivity of each node SATKMX (m/s), at saturation or, for a frozen node, at
// the most liquid its ice leaves room for; and the matric potential MAT9 (m) of each node
// filled to the fraction PSATK.
void largestConductivities(const Soil& soil, Array1<float, MXSOIL>& SATKMX,
                           Array1<float, MXSOIL>& MAT9, const SLPARM& SL, const CONSTN& CN) {
  const int NS = soil.NS;
  Array1<float, MXSOIL> MATRIC, VLC9;
  for (int I = 1; I <= NS; ++I) {
    if (soil.ICESDT(I) > 0) {
      const float VLCMAX = std::max(SL.SOILWRC(I, 2) - soil.VICDT(I), soil.VLCDT(I));
      MATVL1(I, MATRIC(I), VLCMAX, SL);
      VLC9(I) = PSATK * VLCMAX;
    } else {
      MATRIC(I) = SL.SOILWRC(I, 1);
      VLC9(I) = PSATK * SL.SOILWRC(I, 2);
    }
    MATVL1(I, MAT9(I), VLC9(I), SL);
  }
  SOILHK(NS, SATKMX, MATRIC, soil.VICDT, SL, CN);
}

// The water (m) that the wetting front takes in over DT seconds, at most RAIN, moving from node
// to node as each fills; sets the fill fraction PSAT of every node the front reaches and turns
// SATKMX of a node whose filling the wetted zone limits into that zone's mean conductance.
float infiltration(const Soil& soil, Array1<float, MXSOIL>& PSAT, Array1<float, MXSOIL>& SATKMX,
                   const Array1<float, MXSOIL>& MAT9, float RAIN, float DT, const SLPARM& SL,
                   const CONSTN& CN) {
  const int NS = soil.NS;
  const auto& ZS = soil.ZS;
  const auto& MATDT = soil.MATDT;
  auto SPACE = [&](int I) { return freeSpace(soil, PSAT, I, SL); };
  Array1<float, MXSOIL> SATK9;
  float SUMZ = 0.0f;   // depth of the wetting front (m)
  float SUMZK = 0.0f;  // resistance of the wetted zone (s)
  // Effective suction at the front in each node it reaches (m): the Green-Ampt capillary head,
  // the integral of K/KSAT from the node's potential to saturation. (The potential itself, far
  // larger in dry soil, would let the front draw water as though the dry soil conducted at
  // KSAT.) A node standing above saturation gets minus its potential.
  Array1<float, MXSOIL> SUCT;
  auto HEAD = [&](int I) { return SUMZ + SUCT(I); };
  float DTIME = DT;
  float INFIL = 0.0f;
  float ZSTAR = 0.0f;   // ratio of node conductance to what the wetted zone delivers (-)
  float SATINF = 0.0f;  // flow the wetted zone delivers (m/s)
  bool haveSatk9 = false;
  PSAT(1) = PSATK;
  int I = 1;
  enum class Next { Fill, Advance, LastNode, Done };
  Next next = Next::Done;
  float INFMAX = 0.0f;
  // The front starts in the top node when it conducts and is not saturated.
  if (SATKMX(1) > 0.0f && MATDT(1) < 0.0f) {
    SUCT(1) = wettingFrontSuction(1, MATDT(1), SL);
    INFMAX = (ZS(2) - ZS(1)) * SPACE(1) / 2.0f;
    next = INFMAX > 0.0f ? Next::Fill : Next::Advance;
  }
  while (next != Next::Done) {
    if (next == Next::Advance) {
      // The front moves to the next node.
      ++I;
      if (SATKMX(I) <= 0.0f || MATDT(I) > SUMZ) {
        next = Next::Done;
        continue;
      }
      SUCT(I) = wettingFrontSuction(I, MATDT(I), SL);
      const float SUMZ2 = (ZS(I) + ZS(I - 1)) / 2.0f;
      const float DZ = SUMZ2 - SUMZ;
      SUMZ = SUMZ2;
      SUMZK += DZ / SATKMX(I - 1);
      if (I >= NS) {
        next = Next::LastNode;
        continue;
      }
      if (ZSTAR <= 1.0f) {
        ZSTAR = SATKMX(I) * SUMZK / HEAD(I);
        PSAT(I) = PSATK;
        if (ZSTAR > 1.0f) {
          SATINF = HEAD(I) / SUMZK;
          if (!haveSatk9) {
            SOILHK(NS, SATK9, MAT9, soil.VICDT, SL, CN);
            haveSatk9 = true;
          }
          PSAT(I) = fillFraction(SATINF, SATKMX(I), SATK9(I));
          SATKMX(I) = SUMZ / SUMZK;
        }
      } else {
        SATINF = std::min(HEAD(I) / SUMZK, SATKMX(I));
        PSAT(I) = fillFraction(SATINF, SATKMX(I), SATK9(I));
        SATKMX(I) = SUMZ / SUMZK;
      }
      INFMAX = (ZS(I + 1) - ZS(I - 1)) * SPACE(I) / 2.0f;
      next = INFMAX > 0.0f ? Next::Fill : Next::Advance;
    } else if (next == Next::Fill) {
      // Fill node I within the time left.
      float POTINF;
      if (ZSTAR <= 1.0f) {
        const float DTSTAR = SATKMX(I) * DTIME / SPACE(I) / HEAD(I);
        const float B = DTSTAR - 2.0f * ZSTAR;
        POTINF = HEAD(I) * SPACE(I) * (B + std::sqrt(B * B + 8.0f * DTSTAR)) / 2.0f;
      } else {
        POTINF = SATINF * DTIME;
      }
      if (RAIN - INFIL <= INFMAX) {  // the water left fits in this node
        INFIL = RAIN - INFIL > POTINF ? INFIL + POTINF : RAIN;
        next = Next::Done;
      } else if (POTINF < INFMAX) {
        INFIL += POTINF;
        next = Next::Done;
      } else {  // the node fills before the step ends
        float TIME;
        if (ZSTAR <= 1.0f) {
          const float DIMINF = INFMAX / SPACE(I) / HEAD(I);
          const float DTSTAR = DIMINF > 0.01f
                                   ? DIMINF + (ZSTAR - 1.0f) * std::log(1.0f + DIMINF)
                                   : DIMINF + (ZSTAR - 1.0f) * 2.0f * DIMINF / (DIMINF + 2.0f);
          TIME = SPACE(I) * DTSTAR * HEAD(I) / SATKMX(I);
        } else {
          TIME = INFMAX / SATINF;
        }
        DTIME -= TIME;
        INFIL += INFMAX;
        next = DTIME > 0.0f ? Next::Advance : Next::Done;
      }
    } else {
      // The front has reached the last node.
      if (ZSTAR <= 1.0f) {
        INFIL += DTIME * SUMZ / SUMZK;
      } else {
        SATINF = std::min(SATINF, SATKMX(I));
        INFIL += DTIME * SATINF;
      }
      INFIL = std::min(INFIL, RAIN);
      next = Next::Done;
    }
  }
  return INFIL;
}

// Solutes of node I (thickness DZ) as INFIL (m) enters it and INFMAX (m) stays: the entering
// water brings SLOSS (mol/m2), what the node above lost; the water passing through exchanges
// with the node, time-weighted. On return SLOSS holds what the passing water carries on.
void leachSolutes(Soil& soil, int I, float DZ, float INFIL, float INFMAX,
                  Array1<float, MXSALT>& SLOSS, const TimeWeights& TW, const SLPARM& SL,
                  const CONSTN& CN) {
  const float FLOW = CN.RHOL * (INFIL - INFMAX) / DZ;  // water passing through (kg/m3)
  for (int J = 1; J <= SL.NSALT; ++J) {
    const float RHOB = SL.RHOB(I);
    const float CLEACH = SLOSS(J) / CN.RHOL / INFIL;  // mol per kg of entering water
    soil.SALTDT(J, I) += CLEACH * CN.RHOL * (INFMAX / DZ) / RHOB;
    const float SKQVLC = SL.SALTKQ(J, I) + (INFMAX / DZ + soil.VLCDT(I)) * CN.RHOL / RHOB;
    const float SLTNEW = std::max(
        (soil.SALTDT(J, I) * (RHOB - TW.WT * FLOW / SKQVLC) + CLEACH * FLOW) /
            (RHOB + TW.WDT * FLOW / SKQVLC),
        0.0f);
    // What leaves with the water passing on: what it brought plus what it took up here.
    SLOSS(J) = (soil.SALTDT(J, I) - SLTNEW) * RHOB * DZ + CLEACH * FLOW * DZ;
    soil.SALTDT(J, I) = SLTNEW;
  }
}

// Node I (thickness DZ, heat capacity CSI, J/m3/K) keeps INFMAX (m) of the INFIL (m) entering
// it at TRAIN (C): the water mixes its heat with the node's; in a frozen node it thaws the node
// when it brings enough heat, and otherwise the node stays at its freezing point and part of
// the new water freezes.
void takeWater(Soil& soil, int I, float DZ, float CSI, float INFIL, float INFMAX, float TRAIN,
               const SLPARM& SL, const CONSTN& CN) {
  auto& VLCDT = soil.VLCDT;
  auto& VICDT = soil.VICDT;
  auto& MATDT = soil.MATDT;
  auto& TSDT = soil.TSDT;
  // Heat capacities of the node and of all water entering it (J/m2/K).
  const float SHEAT = CSI * DZ;
  const float RAINHT = INFIL * CN.RHOL * CN.CL;
  if (soil.ICESDT(I) <= 0) {
    // Unfrozen node.
    TSDT(I) += (TRAIN - TSDT(I)) * RAINHT / (RAINHT + SHEAT);
    VLCDT(I) += INFMAX / DZ;
    if (MATDT(I) < SL.SOILWRC(I, 1)) MATVL1(I, MATDT(I), VLCDT(I), SL);
    soluteConcentrations(I, VLCDT(I), soil.CONCDT, soil.SALTDT, SL, CN);
    return;
  }
  // All its water as liquid, and the freezing point of that water.
  const float OLDVLC = VLCDT(I);
  VLCDT(I) += VICDT(I) * CN.RHOI / CN.RHOL + INFMAX / DZ;
  MATVL1(I, MATDT(I), VLCDT(I), SL);
  soluteConcentrations(I, VLCDT(I), soil.CONCDT, soil.SALTDT, SL, CN);
  const float TMPFRZ = freezingPoint(soil, I, SL, CN);
  // Heat offered by the water and heat needed to thaw the node.
  const float AVHEAT = (TRAIN - TMPFRZ) * RAINHT;
  const float RQHEAT = (TMPFRZ - TSDT(I)) * SHEAT + CN.RHOI * CN.LF * VICDT(I) * DZ;
  if (AVHEAT >= RQHEAT) {
    // The node thaws.
    TSDT(I) = TMPFRZ + (AVHEAT - RQHEAT) / (SHEAT + RAINHT);
    VICDT(I) = 0.0f;
    soil.ICESDT(I) = 0;
    return;
  }
  // The node stays at its freezing point; part of the new water freezes.
  const float TSOIL = TSDT(I);
  const float OLDVIC = VICDT(I);
  const float VICMAX = VICDT(I) + (CN.RHOL / CN.RHOI) * INFMAX / DZ;
  float T = TMPFRZ;
  for (int pass = 1; pass <= 2; ++pass) {
    VICDT(I) = std::clamp(
        OLDVIC - ((TRAIN - T) * RAINHT - (T - TSOIL) * SHEAT) / (CN.RHOI * CN.LF * DZ), 0.0f,
        VICMAX);
    VLCDT(I) = OLDVLC + (VICMAX - VICDT(I)) * CN.RHOI / CN.RHOL;
    MATVL1(I, MATDT(I), VLCDT(I), SL);
    soluteConcentrations(I, VLCDT(I), soil.CONCDT, soil.SALTDT, SL, CN);
    T = freezingPoint(soil, I, SL, CN);
    TSDT(I) = T;
  }
  if (VICDT(I) <= 0.0f) soil.ICESDT(I) = 0;
}

// The infiltrated water INFIL (m) from the top node down: each node keeps what fits below its
// fill fraction, with the heat and solutes the water brings; the rest passes on, adding to
// TOTFLO, and what passes node NS-1 leaves the profile. TRAIN becomes the temperature of the
// water leaving each node.
void distribute(Soil& soil, const Array1<float, MXSOIL>& PSAT, float INFIL, float& TRAIN,
                Array1<float, MXSOIL>& TOTFLO, const TimeWeights& TW, const SLPARM& SL,
                const CONSTN& CN) {
  const int NS = soil.NS;
  Array1<float, MXSOIL> CS;
  SOILHT(NS, CS, soil.VLCDT, soil.VICDT, soil.TSDT, soil.MATDT, soil.CONCDT, SL, CN);
  Array1<float, MXSALT> SLOSS;  // solute carried into the node by the water (mol/m2)
  SLOSS.fill(0.0f);
  float DZ = soilNodeThickness(1, soil.ZS);
  int I = 1;
  while (INFIL > 0.0f) {
    // Water kept by the node; the rest passes through.
    const float INFMAX = std::clamp(freeSpace(soil, PSAT, I, SL) * DZ, 0.0f, INFIL);
    leachSolutes(soil, I, DZ, INFIL, INFMAX, SLOSS, TW, SL, CN);
    takeWater(soil, I, DZ, CS(I), INFIL, INFMAX, TRAIN, SL, CN);
    // On to the next node with what passes; what passes node NS-1 leaves the profile.
    ++I;
    INFIL -= INFMAX;
    TOTFLO(I - 1) += INFIL;
    if (I >= NS) break;
    DZ = soilNodeThickness(I, soil.ZS);
    TRAIN = soil.TSDT(I - 1);
  }
}

}  // namespace

void RAINSL(Soil& soil, RainslSaved& saved, float& TRAIN, float& RAIN,
            Array1<float, MXSOIL>& TOTFLO, float& POND, float PONDMX, const TimeWeights& TW,
            const SLPARM& SL, const CONSTN& CN) {
  // Largest conductivities, and the state at the fill fraction PSATK.
  Array1<float, MXSOIL> SATKMX, MAT9;
  largestConductivities(soil, SATKMX, MAT9, SL, CN);

  // Infiltration over the step.
  const float INFIL = infiltration(soil, saved.PSAT, SATKMX, MAT9, RAIN, TW.DT, SL, CN);

  // Ponding and runoff.
  POND = RAIN - INFIL;
  RAIN = 0.0f;
  if (POND > PONDMX) {
    RAIN = POND - PONDMX;
    POND = PONDMX;
  }
  if (INFIL <= 0.0f) return;

  // Distribution from the top node down.
  distribute(soil, saved.PSAT, INFIL, TRAIN, TOTFLO, TW, SL, CN);
}

}  // namespace talm
