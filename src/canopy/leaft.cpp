// Leaf solution of the canopy: for each species the branch that fits it (dead material, leaves
// that do not transpire or hold water, transpiring leaves) gives leaf temperatures and water
// loss; the layer sums are the heat and vapour sources of the canopy air and their derivatives.
#include "canopy/leaft.h"

#include <algorithm>
#include <cmath>

#include "canopy/deadcan.h"
#include "canopy/leaftwork.h"
#include "canopy/transp.h"
#include "canopy/wetleaf.h"
#include "properties/vslope.h"

namespace talm {

float givenLeafTemperature(const CanopyEnvironment& E, const Canopy& CAN, const LeaftSaved& SV,
                           const LeafWork& WORK, int J, int I, float LATENT) {
  const float CS = leafCS(SV, J, I);
  const float GH = leafGH(SV, J, I);
  const float TLW = E.LWS.TLCLWR(J, I);
  const float A1L = WORK.A1LWR(J, I);
  return TLW + (-(TLW - CAN.TLC(J, I)) * CS - (TLW - WORK.AVGTMP(I)) * GH + leafQ(E, J, I) - LATENT) /
                   (CS + GH + A1L);
}

float dryLeafTemperature(const CanopyEnvironment& E, const Canopy& CAN, const LeaftSaved& SV,
                         const LeafWork& WORK, int J, int I) {
  return givenLeafTemperature(E, CAN, SV, WORK, J, I, 0.0f);
}

float stomatalOpening(int J, float SWDOWN, float TC, float VAPDEF, const Plants& PL, const CONSTN& CN) {
  // Reduction by light, temperature and vapour deficit (model 2).
  if (PL.ISTOMATE != 2) return 1.0f;
  const float S1 = PL.STOMATE(J, 1), S2 = PL.STOMATE(J, 2), S3 = PL.STOMATE(J, 3);
  const float S4 = PL.STOMATE(J, 4), S5 = PL.STOMATE(J, 5), S6 = PL.STOMATE(J, 6);
  const float S10 = PL.STOMATE(J, 10);
  float FSOLAR = 1.0f;
  if (SWDOWN + S1 > 0.0f && SWDOWN < 1000.0f) FSOLAR = (S1 + 1000.0f) * SWDOWN / ((SWDOWN + S1) * 1000.0f);
  // Darkness would close the stomata completely; they keep the least opening of the
  // temperature factor, so that the resistance stays finite.
  if (FSOLAR < 0.0001f) FSOLAR = 0.0001f;
  float FTEMP = 0.0001f;
  if (TC > S2 && TC < S3) FTEMP = (TC - S2) * std::pow(S3 - TC, S10) / ((S4 - S2) * std::pow(S3 - S4, S10));
  float VDEFKPA = (TC + TKELVIN) * CN.UGAS * VAPDEF / WMOLAR / 1000.0f;
  if (VDEFKPA < 0.0f) VDEFKPA = 0.0f;
  const float FVPD = (1.0f - S5) * std::pow(S6, VDEFKPA) + S5;
  return FSOLAR * FTEMP * FVPD;
}

void stomatalResistance(int J, float FSTOM, float& RSTOM, float& DRSDPLF, float PLEAF, const Plants& PL) {
  stomatalResistance(PL.RSTOM0(J), PL.RSTEXP(J), PL.PLEAF0(J), FSTOM, RSTOM, DRSDPLF, PLEAF);
}

void STOMATES(int J, float& RSTOM, float& DRSDPLF, float PLEAF, float SWDOWN, float TC,
              float VAPDEF, const Plants& PL, const CONSTN& CN) {
  stomatalResistance(J, stomatalOpening(J, SWDOWN, TC, VAPDEF, PL, CN), RSTOM, DRSDPLF, PLEAF, PL);
}

void LEAFT(const CanopyEnvironment& E, Canopy& CAN, LeaftSaved& SV,
           Array1<float, MXPLNT + 1>& TRNSP, Array1<float, MXSOIL>& XTRACT, LeafLayers& LY) {
  const int NC = CAN.NC;
  const int NPLANT = CAN.NPLANT;
  const TimeWeights& TW = E.SC.W;
  const CONSTN& CN = E.CN;
  LeafWork WORK;
  const bool FRESH = E.SC.ITER == 1 && E.SC.ITRSLT == 0;

  // 1. Soil water potential seen by the roots; positive potentials count as 0.
  for (int K = 1; K <= E.SOIL.NS; ++K) {
    XTRACT(K) = 0.0f;
    WORK.AVGMAT(K) = TW.WT * E.SOIL.MAT(K) + TW.WDT * E.SOIL.MATDT(K);
    if (WORK.AVGMAT(K) > 0.0f) WORK.AVGMAT(K) = 0.0f;
  }
  TRNSP(NPLANT + 1) = 0.0f;
  if (FRESH) {
    SV.NKEPT = 0;  // the kept rooted nodes of the species were those of the last sub-step
    for (int J = 1; J <= NPLANT; ++J) {
      SV.NROOTED(J) = 0;
      SV.NCONDUCT(J) = 0;
      for (int K = 1; K <= E.SOIL.NS; ++K) {
        if (E.CS.RROOT(J, K) != 0.0f) SV.CONDUCT(++SV.NCONDUCT(J), J) = K;
        if (E.CS.ROOTDN(J, K) > 0.0f && E.CS.RROOT(J, K) > 0.0f) SV.ROOTED(++SV.NROOTED(J), J) = K;
      }
    }
  }

  // 2. Layer air, long-wave derivative of the leaves, boundary-layer resistances.
  for (int I = 1; I <= NC; ++I) {
    WORK.AVGTMP(I) = CAN.TCDT(I);
    WORK.AVGVAP(I) = CAN.VAPCDT(I);
    if (E.PL.ISTOMATE == 2) {
      float S = 0.0f, SATV = 0.0f;
      VSLOPE(S, SATV, WORK.AVGTMP(I), CN);
      WORK.AVGDEF(I) = SATV - WORK.AVGVAP(I);
    }
    LY.HEATC(I) = 0.0f;
    LY.DHEATC(I) = 0.0f;
    LY.ETLYR(I) = 0.0f;
    LY.DETLYR(I) = 0.0f;
    LY.DTLDTC(I) = 0.0f;
    const float DIFTOT = E.TR.DIFKL(NPLANT + 1, I);
    // The leaf resistances and the fresh start belong to the sub-step's first iteration; a
    // re-solution for changed solute concentrations keeps them, so that it solves the same
    // equations as the iterations it continues. With them the sub-step's fixed leaf values:
    // the conductance and storage of the leaves, the long-wave factor of their share of the
    // layer's interception and the dry mass of the layer's dead material (the canopy and its
    // transmission stay as they are all step).
    if (FRESH) {
      for (int J = 1; J <= NPLANT; ++J) {
        const float TERM = std::sqrt(E.PL.DCHAR(J) / E.TB.WINDC(I)) * CN.PRESUR / CN.UGAS /
                           (CAN.TCDT(I) + TKELVIN);
        SV.RHCAN(J, I) = 7.4f * TERM;
        SV.RVCAN(J, I) = 6.8f * TERM;
        SV.GH(J, I) = E.CS.CANLAI(J, I) * CN.RHOA * CN.CA / SV.RHCAN(J, I);
        SV.CS(J, I) = E.CS.DRYCAN(J, I) * CN.CR / E.SC.W.DT;
        if (DIFTOT > 0.0f)
          SV.A1FAC(J, I) = 8.0f * (1.0f - E.TR.TDIFFC(I)) * E.TR.DIFKL(J, I) / DIFTOT * E.LW.EMITC * E.LW.STEFAN;
        SV.INIT(J) = 1;
        // Dead material starts the step without evaporation of its own, so that a layer's
        // pool of dead material is first moved by the species that solves first.
        if (E.PL.ITYPE(J) == 0) SV.ETCAN(J, I) = 0.0f;
      }
    }
    // A layer that intercepts no long-wave has no long-wave derivative.
    if (DIFTOT > 0.0f) {
      for (int J = 1; J <= NPLANT; ++J) {
        const float TK = E.LWS.TLCLWR(J, I) + TKELVIN;
        WORK.A1LWR(J, I) = SV.A1FAC(J, I) * TK * TK * TK;
      }
    } else {
      for (int J = 1; J <= NPLANT; ++J) WORK.A1LWR(J, I) = 0.0f;
    }
    if (FRESH) {
      float DRYDEAD = 0.0f;
      for (int J = 1; J <= NPLANT; ++J)
        if (E.PL.ITYPE(J) == 0) DRYDEAD += E.CS.DRYCAN(J, I);
      SV.DRYDEAD(I) = DRYDEAD;
    }
    WORK.DRYDEAD(I) = SV.DRYDEAD(I);
    // The layer's column of GHELD cleared whole, MXPLNT entries (a few stores).
    std::fill_n(&LY.GHELD(1, I), MXPLNT, 0.0f);
  }

  // 3. Each species by its branch.
  for (int J = 1; J <= NPLANT; ++J) {
    WORK.SUMET = 0.0f;
    WORK.SUMEV = 0.0f;
    WORK.FRACTN = 1.0f;
    // Cleared whole (no layer beyond NC is ever set): a fixed-size clear is a few stores, a
    // clear of NC entries a library call each.
    WORK.PEVAP.fill(0.0f);
    WORK.RSTOM.fill(0.0f);
    WORK.HUMID.fill(0.0f);
    WORK.VTSLOP.fill(0.0f);
    if (E.CS.TOTLAI(J) == 0.0f) {
      TRNSP(J) = 0.0f;
      continue;
    }
    bool TRANSPIRED = false;
    if (E.PL.ITYPE(J) == 0) {
      DEADCAN(E, CAN, SV, WORK, J);
      SV.INIT(J) = 2;
    } else {
      CAN.PCANDT(J) = 0.0f;
      if (E.RG.IEVAP(J) == 0 || CAN.PCAN(J) > 0.0f) WETLEAF(E, CAN, SV, WORK, J);
      if (CAN.PCANDT(J) <= 0.0f && E.RG.IEVAP(J) != 0) {
        TRANSP(E, CAN, SV, WORK, J, TRNSP, XTRACT);
        TRANSPIRED = true;
      }
    }

    // 4. Results of the species. The leaf temperature follows the air through the leaf's
    // energy balance: dTL/dTA = GH / (GH + CS + A1LWR + LV x dE/dTL), the heat the leaves
    // store and radiate damping the response as their evaporation does; DTLDTC collects
    // GH x dTL/dTA, the layer's derivative being its GH-weighted mean.
    // The vapour conductance of the leaves is the response of their vapour to the air's in the
    // water rows. Leaves whose vapour does not follow the air's have none: dry living leaves
    // that may not transpire, leaves whose water runs out within the step (they give just the
    // water they held) for the part of the step they are wet, dead material without dry mass,
    // and transpiring leaves, whose water the roots take from the soil at the rate of this
    // solution (the soil's rows are solved with that extraction, so a response of the
    // transpiration to the air's correction would be vapour that no root took up; the
    // iteration brings the transpiration and the air together instead). A conductance there
    // would let each correction of the air's vapour move vapour that no leaf gives or takes.
    // Dead material and wet leaves give vapour from the water they hold (GHELD).
    const bool DEAD = E.PL.ITYPE(J) == 0;
    const bool WETLEFT = !DEAD && CAN.PCAN(J) > 0.0f && CAN.PCANDT(J) > 0.0f;
    TRNSP(J) = WORK.FRACTN * WORK.SUMET + WORK.SUMEV;
    const float FRACTN = WORK.FRACTN;
    // Leaves that transpire during the part FRACTN of the step only respond by their
    // transpiration for that part; the water they held and gave before is fixed.
    const float SHARELV = (TRANSPIRED ? FRACTN : 1.0f) * CN.LV;
    const float DT = E.SC.W.DT;
    for (int I = 1; I <= NC; ++I) {
      const float L = E.CS.CANLAI(J, I);
      if (L <= 0.0f) continue;
      const float GH = leafGH(SV, J, I);
      const float R = WORK.RSTOM(I) + SV.RVCAN(J, I);
      LY.HEATC(I) += (CAN.TLCDT(J, I) - WORK.AVGTMP(I)) * GH;
      LY.ETLYR(I) += FRACTN * SV.ETCAN(J, I) + WORK.PEVAP(I);
      LY.DHEATC(I) += GH;
      const bool HELD = DEAD ? WORK.DRYDEAD(I) > 0.0f : WETLEFT;
      const float G = HELD ? L / R : 0.0f;
      LY.DETLYR(I) += G;
      LY.GHELD(J, I) = DEAD || WETLEFT ? G : 0.0f;
      // Heat storage of the plant material: dead material holds its water as well.
      const float STORE = DEAD ? (CAN.WCAN(I) * CN.CL + CN.CR) * E.CS.DRYCAN(J, I) / DT : leafCS(SV, J, I);
      LY.DTLDTC(I) += GH * GH / (GH + STORE + WORK.A1LWR(J, I) + SHARELV * WORK.HUMID(I) * WORK.VTSLOP(I) * L / R);
    }
  }

  // 5. Layer derivative of the leaf temperatures; a layer without leaves follows its air.
  for (int I = 1; I <= NC; ++I)
    LY.DTLDTC(I) = LY.DHEATC(I) > 0.0f ? LY.DTLDTC(I) / LY.DHEATC(I) : 1.0f;
}

}  // namespace talm
