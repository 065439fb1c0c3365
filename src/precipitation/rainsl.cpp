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

}  // namespace

void RAINSL(Soil& soil, RainslSaved& saved, float& TRAIN, float& RAIN,
            Array1<float, MXSOIL>& TOTFLO, float& POND, float PONDMX, const TimeWeights& W,
            const SLPARM& SL, const CONSTN& CN) {
  const int NS = soil.NS;
  const auto& ZS = soil.ZS;
  auto& VLCDT = soil.VLCDT;
  auto& VICDT = soil.VICDT;
  auto& MATDT = soil.MATDT;
  auto& TSDT = soil.TSDT;
  auto& PSAT = saved.PSAT;

  // A. Largest conductivities, and the state at the fill fraction PSATK.
  Array1<float, MXSOIL> MATRIC, SATKMX, VLC9, MAT9, SATK9;
  for (int I = 1; I <= NS; ++I) {
    if (soil.ICESDT(I) > 0) {
      const float VLCMAX = std::max(SL.SOILWRC(I, 2) - VICDT(I), VLCDT(I));
      MATVL1(I, MATRIC(I), VLCMAX, SL);
      VLC9(I) = PSATK * VLCMAX;
    } else {
      MATRIC(I) = SL.SOILWRC(I, 1);
      VLC9(I) = PSATK * SL.SOILWRC(I, 2);
    }
    MATVL1(I, MAT9(I), VLC9(I), SL);
  }
  SOILHK(NS, SATKMX, MATRIC, VICDT, SL, CN);

  // B. Infiltration over the step.
  auto SPACE = [&](int I) { return PSAT(I) * SL.SOILWRC(I, 2) - VLCDT(I) - VICDT(I); };
  float SUMZ = 0.0f;   // depth of the wetting front (m)
  float SUMZK = 0.0f;  // resistance of the wetted zone (s)
  // Effective suction at the front in each node it reaches (m): the Green-Ampt capillary head,
  // the integral of K/KSAT from the node's potential to saturation. (The potential itself, far
  // larger in dry soil, would let the front draw water as though the dry soil conducted at
  // KSAT.) A node standing above saturation gets minus its potential.
  Array1<float, MXSOIL> SUCT;
  auto HEAD = [&](int I) { return SUMZ + SUCT(I); };
  float DTIME = W.DT;
  float INFIL = 0.0f;
  float ZSTAR = 0.0f;   // ratio of node conductance to what the wetted zone delivers (-)
  float SATINF = 0.0f;  // flow the wetted zone delivers (m/s)
  bool haveSatk9 = false;
  PSAT(1) = PSATK;
  int I = 1;
  enum class Next { Fill, Advance, LastNode, Done };
  Next next = Next::Done;
  float INFMAX = 0.0f;
  // 1., 2.
  if (SATKMX(1) > 0.0f && MATDT(1) < 0.0f) {
    SUCT(1) = wettingFrontSuction(1, MATDT(1), SL);
    INFMAX = (ZS(2) - ZS(1)) * SPACE(1) / 2.0f;
    next = INFMAX > 0.0f ? Next::Fill : Next::Advance;
  }
  while (next != Next::Done) {
    if (next == Next::Advance) {
      // 3. The front moves to the next node.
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
            SOILHK(NS, SATK9, MAT9, VICDT, SL, CN);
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
      // 4. Fill node I within the time left.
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
      // 5. The front has reached the last node.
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

  // C. Ponding and runoff.
  POND = RAIN - INFIL;
  RAIN = 0.0f;
  if (POND > PONDMX) {
    RAIN = POND - PONDMX;
    POND = PONDMX;
  }
  if (INFIL <= 0.0f) return;
  Array1<float, MXSOIL> CS;
  SOILHT(NS, CS, VLCDT, VICDT, TSDT, MATDT, soil.CONCDT, SL, CN);
  Array1<float, MXSALT> SLOSS;  // solute carried into the node by the water (mol/m2)
  SLOSS.fill(0.0f);
  float DZ = soilNodeThickness(1, ZS);

  // D. Distribution from the top node down.
  I = 1;
  while (INFIL > 0.0f) {
    // 1. Water kept by the node; the rest passes through.
    INFMAX = std::clamp(SPACE(I) * DZ, 0.0f, INFIL);
    // 2. Solutes: the entering water brings what the node above lost; the water passing
    //    through exchanges with the node, time-weighted.
    const float FLOW = CN.RHOL * (INFIL - INFMAX) / DZ;  // water passing through (kg/m3)
    for (int J = 1; J <= SL.NSALT; ++J) {
      const float RHOB = SL.RHOB(I);
      const float CLEACH = SLOSS(J) / CN.RHOL / INFIL;  // mol per kg of entering water
      soil.SALTDT(J, I) += CLEACH * CN.RHOL * (INFMAX / DZ) / RHOB;
      const float SKQVLC = SL.SALTKQ(J, I) + (INFMAX / DZ + VLCDT(I)) * CN.RHOL / RHOB;
      const float SLTNEW = std::max(
          (soil.SALTDT(J, I) * (RHOB - W.WT * FLOW / SKQVLC) + CLEACH * FLOW) /
              (RHOB + W.WDT * FLOW / SKQVLC),
          0.0f);
      // What leaves with the water passing on: what it brought plus what it took up here.
      SLOSS(J) = (soil.SALTDT(J, I) - SLTNEW) * RHOB * DZ + CLEACH * FLOW * DZ;
      soil.SALTDT(J, I) = SLTNEW;
    }
    // 3. Heat capacities of the node and of all water entering it (J/m2/K).
    const float SHEAT = CS(I) * DZ;
    const float RAINHT = INFIL * CN.RHOL * CN.CL;
    if (soil.ICESDT(I) <= 0) {
      // 4. Unfrozen node.
      TSDT(I) += (TRAIN - TSDT(I)) * RAINHT / (RAINHT + SHEAT);
      VLCDT(I) += INFMAX / DZ;
      if (MATDT(I) < SL.SOILWRC(I, 1)) MATVL1(I, MATDT(I), VLCDT(I), SL);
      soluteConcentrations(I, VLCDT(I), soil.CONCDT, soil.SALTDT, SL, CN);
    } else {
      // 5.1 All its water as liquid, and the freezing point of that water.
      const float OLDVLC = VLCDT(I);
      VLCDT(I) += VICDT(I) * CN.RHOI / CN.RHOL + INFMAX / DZ;
      MATVL1(I, MATDT(I), VLCDT(I), SL);
      soluteConcentrations(I, VLCDT(I), soil.CONCDT, soil.SALTDT, SL, CN);
      const float TMPFRZ = freezingPoint(soil, I, SL, CN);
      // 5.2 Heat offered by the water and heat needed to thaw the node.
      const float AVHEAT = (TRAIN - TMPFRZ) * RAINHT;
      const float RQHEAT = (TMPFRZ - TSDT(I)) * SHEAT + CN.RHOI * CN.LF * VICDT(I) * DZ;
      if (AVHEAT >= RQHEAT) {
        // 5.3 The node thaws.
        TSDT(I) = TMPFRZ + (AVHEAT - RQHEAT) / (SHEAT + RAINHT);
        VICDT(I) = 0.0f;
        soil.ICESDT(I) = 0;
      } else {
        // 5.4 The node stays at its freezing point; part of the new water freezes.
        const float TSOIL = TSDT(I);
        const float OLDVIC = VICDT(I);
        const float VICMAX = VICDT(I) + (CN.RHOL / CN.RHOI) * INFMAX / DZ;
        float T = TMPFRZ;
        for (int pass = 1; pass <= 2; ++pass) {
          VICDT(I) = std::clamp(
              OLDVIC - ((TRAIN - T) * RAINHT - (T - TSOIL) * SHEAT) / (CN.RHOI * CN.LF * DZ),
              0.0f, VICMAX);
          VLCDT(I) = OLDVLC + (VICMAX - VICDT(I)) * CN.RHOI / CN.RHOL;
          MATVL1(I, MATDT(I), VLCDT(I), SL);
          soluteConcentrations(I, VLCDT(I), soil.CONCDT, soil.SALTDT, SL, CN);
          T = freezingPoint(soil, I, SL, CN);
          TSDT(I) = T;
        }
        if (VICDT(I) <= 0.0f) soil.ICESDT(I) = 0;
      }
    }
    // 6. On to the next node with what passes; what passes node NS-1 leaves the profile.
    ++I;
    INFIL -= INFMAX;
    TOTFLO(I - 1) += INFIL;
    if (I >= NS) break;
    DZ = soilNodeThickness(I, ZS);
    TRAIN = TSDT(I - 1);
  }
}

}  // namespace talm
