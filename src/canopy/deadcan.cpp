// Dead plant material holds water in proportion to its dry mass and exchanges it with the air
// of its layer at the humidity in equilibrium with its water content. All dead species of a
// layer share one pool of water (WCANDT per layer, over the layer's whole dead dry mass); each
// species' evaporation is what its own surfaces exchange, and the pool loses their sum.
#include "canopy/deadcan.h"

#include <cmath>

#include "properties/canhum.h"
#include "properties/vslope.h"

namespace talm {

namespace {

constexpr int MXPASS = 10;      // Newton passes on temperature and water content
constexpr float TOLTMP = 0.01f; // temperature correction that ends the passes (C)

// Water content in equilibrium with the humidity HUM at the air temperature TC.
float equilibriumContent(float HUM, float TC, const CanopyEnvironment& E) {
  float WC = 0.0f, DHDW = 0.0f;
  CANHUM(2, HUM, DHDW, WC, TC, E.PL.CANMA, E.PL.CANMB, E.CN);
  return WC;
}

}  // namespace

void DEADCAN(const CanopyEnvironment& E, Canopy& CAN, LeaftSaved& SV, LeafWork& WORK, int J) {
  const CONSTN& CN = E.CN;
  const float DT = E.SC.W.DT;
  const int NPLANT = CAN.NPLANT;
  for (int I = 1; I <= CAN.NC; ++I) {
    const float L = E.CS.CANLAI(J, I);
    if (L <= 0.0f) continue;
    const float TC = CAN.TCDT(I);
    const float GH = leafGH(SV, J, I);
    const float Q = leafQ(E, J, I);
    const float RV = SV.RVCAN(J, I);
    const float A1L = WORK.A1LWR(J, I);

    // 1. Storage of the layer's pool and of this species' wet material.
    WORK.PEVAP(I) = 0.0f;
    WORK.RSTOM(I) = 0.0f;
    if (WORK.DRYDEAD(I) <= 0.0f) {
      // No dry mass to hold water: the material loses none and is a dry leaf.
      WORK.HUMID(I) = 0.0f;
      WORK.VTSLOP(I) = 0.0f;
      SV.ETCAN(J, I) = 0.0f;
      CAN.TLCDT(J, I) = dryLeafTemperature(E, CAN, SV, WORK, J, I);
      continue;
    }
    const float B1LV = WORK.DRYDEAD(I) / DT;
    float OTHER = 0.0f;  // evaporation of the layer's other dead species, as they left it
    for (int K = 1; K <= NPLANT; ++K)
      if (K != J && E.PL.ITYPE(K) == 0 && E.CS.TOTLAI(K) != 0.0f && E.CS.CANLAI(K, I) > 0.0f)
        OTHER += SV.ETCAN(K, I);
    const float WCAN = CAN.WCAN(I);
    float& WCANDT = CAN.WCANDT(I);
    const float CW = (WCAN * CN.CL + CN.CR) * E.CS.DRYCAN(J, I) / DT;
    const float A1 = -CW - GH - A1L;
    const float B1 = CN.LV * B1LV;
    auto poolLoss = [&](float WC) { return (WCAN - WC) * B1LV - OTHER; };

    // 2. Water content in equilibrium with the layer's air at the material's temperature.
    float S = 0.0f, SATV = 0.0f;
    VSLOPE(S, SATV, CAN.TLCDT(J, I), CN);
    float WCHUM = equilibriumContent(WORK.AVGVAP(I) / SATV, TC, E);
    float DHDW = 0.0f;

    // 3. First estimate, in the first iteration of a step while the pool has not moved.
    if (SV.INIT(J) == 1) {
      SV.ETCAN(J, I) = poolLoss(WCANDT);
      if (WCANDT == WCAN) {
        float HUM = 0.0f;
        float WC = WCANDT;
        CANHUM(1, HUM, DHDW, WC, TC, E.PL.CANMA, E.PL.CANMB, CN);
        WORK.HUMID(I) = HUM;
        SV.ETCAN(J, I) = (WORK.HUMID(I) * SATV - WORK.AVGVAP(I)) * L / RV;
        WCANDT = WCAN - (SV.ETCAN(J, I) + OTHER) / B1LV;
        if ((WCAN - WCHUM) * (WCANDT - WCHUM) < 0.0f) {
          // The change would carry the water content across equilibrium: it stops there.
          SV.ETCAN(J, I) = poolLoss(WCHUM);
          WORK.HUMID(I) = (SV.ETCAN(J, I) * RV / L + WORK.AVGVAP(I)) / SATV;
          WCANDT = equilibriumContent(WORK.HUMID(I), TC, E);
          SV.ETCAN(J, I) = poolLoss(WCANDT);
        }
      }
      CAN.TLCDT(J, I) =
          -(CW * CAN.TLC(J, I) + GH * WORK.AVGTMP(I) - CN.LV * SV.ETCAN(J, I) + Q) / A1;
    }

    // 4. Newton passes on the pair (temperature, water content).
    VSLOPE(WORK.VTSLOP(I), SATV, CAN.TLCDT(J, I), CN);
    for (int PASS = 1; PASS <= MXPASS; ++PASS) {
      SV.ETCAN(J, I) = poolLoss(WCANDT);
      float HUM = 0.0f;
      float WC = WCANDT;
      CANHUM(1, HUM, DHDW, WC, TC, E.PL.CANMA, E.PL.CANMB, CN);
      WORK.HUMID(I) = HUM;
      const float A2 = L * WORK.HUMID(I) * WORK.VTSLOP(I) / RV;
      const float B2 = L * SATV * DHDW / RV + B1LV;
      const float TL = CAN.TLCDT(J, I);
      const float FF1 = -(TL - WORK.AVGTMP(I)) * GH - (TL - E.LWS.TLCLWR(J, I)) * A1L -
                        CN.LV * SV.ETCAN(J, I) + Q - (TL - CAN.TLC(J, I)) * CW;
      const float FF2 = -SV.ETCAN(J, I) + (WORK.HUMID(I) * SATV - WORK.AVGVAP(I)) * L / RV;
      const float DET = A1 * B2 - A2 * B1;
      const float D1 = (FF1 * B2 - FF2 * B1) / DET;
      const float D2 = (A1 * FF2 - A2 * FF1) / DET;
      CAN.TLCDT(J, I) -= D1;
      WCANDT -= D2;
      VSLOPE(WORK.VTSLOP(I), SATV, CAN.TLCDT(J, I), CN);
      WCHUM = equilibriumContent(WORK.AVGVAP(I) / SATV, TC, E);
      const float DELMAX = WCAN - WCHUM;
      const float DELTA = WCANDT - WCHUM;
      if (DELTA * DELMAX < 0.0f) {
        // Across equilibrium from the begin value: the change stops at equilibrium, or at the
        // evaporation of the begin-of-step humidity when that is smaller.
        SV.ETCAN(J, I) = poolLoss(WCHUM);
        float HUMB = 0.0f;
        float WCB = WCAN;
        float DHB = 0.0f;
        CANHUM(1, HUMB, DHB, WCB, TC, E.PL.CANMA, E.PL.CANMB, CN);
        const float ETMAX = (HUMB * SATV - WORK.AVGVAP(I)) * L / RV;
        if (std::fabs(ETMAX) < std::fabs(SV.ETCAN(J, I))) SV.ETCAN(J, I) = ETMAX;
        WORK.HUMID(I) = (SV.ETCAN(J, I) * RV / L + WORK.AVGVAP(I)) / SATV;
        WCANDT = equilibriumContent(WORK.HUMID(I), TC, E);
      }
      if (std::fabs(D1) <= TOLTMP) break;
    }

    // 5. What this species gave the air; the pool's loss is the sum over its species.
    SV.ETCAN(J, I) = poolLoss(WCANDT);
    WORK.SUMET += SV.ETCAN(J, I);
  }
}

}  // namespace talm
