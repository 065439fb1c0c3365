// Canopy air vapour rows: vapour stored in the air of each layer, turbulent transfer between
// the layers (end-of-step values) and to the surface beneath (time-weighted), and the vapour
// of transpiration and evaporation from the leaf solution.
#include "canopy/wbcan.h"

#include "canopy/ebcan.h"
#include "model/array.h"
#include "model/canopy.h"
#include "model/constants.h"
#include "model/plants.h"
#include "model/step.h"
#include "model/timeweights.h"
#include "model/topmaterial.h"
#include "properties/vslope.h"

namespace talm {

namespace {

// Leaf area of the living species in layer I (m2/m2): the leaves that take the layer's dew.
float livingLeafArea(const Plants& PL, const CanopyStructure& CS, const Canopy& CAN, int I) {
  float L = 0.0f;
  for (int J = 1; J <= CAN.NPLANT; ++J)
    if (PL.ITYPE(J) != 0) L += CS.CANLAI(J, I);
  return L;
}

// Dew DEW (kg/m2/s) of layer I over the sub-step DT onto the living leaves of the layer, by
// their leaf area, as intercepted water.
void depositDew(int I, float DEW, const Plants& PL, const CanopyStructure& CS, float DT,
                const CONSTN& CN, Canopy& CAN) {
  const float L = livingLeafArea(PL, CS, CAN, I);
  if (L <= 0.0f) return;
  const float WATER = DEW * DT / CN.RHOL;  // m
  for (int J = 1; J <= CAN.NPLANT; ++J)
    if (PL.ITYPE(J) != 0) CAN.PCANDT(J) += WATER * CS.CANLAI(J, I) / L;
}

// Canopy air at or above saturation at its temperature, or held at saturation in the last
// iteration, starts the iteration's balance at saturation (the excess condenses within the
// layer; its balance below counts it). Marks those layers as held for now.
void startAtSaturation(const CONSTN& CN, Canopy& CAN, CanopyDew& DW) {
  for (int I = 1; I <= CAN.NC; ++I) {
    float S = 0.0f, SATV = 0.0f;
    VSLOPE(S, SATV, CAN.TCDT(I), CN);
    if (DW.SATUR(I) == 1 || CAN.VAPCDT(I) > SATV) {
      CAN.VAPCDT(I) = SATV;
      DW.SATUR(I) = 1;
    }
  }
}

// Rows FIRST .. FIRST+NC-1 are the assembled canopy rows: D2 the layer's net vapour gain, B2 its
// derivative by the layer's vapour density. A layer started at saturation that would gain vapour
// there is held: the gain condenses as dew onto its living leaves, and its row leaves its vapour
// density as it is (A2 = C2 = D2 = 0). A layer that would lose vapour at saturation, or has no
// living leaves, is released to its ordinary row. The couplings of the held balance to its
// neighbours are kept for settleDew.
void holdAtSaturation(int FIRST, const CanopyEnvironment& E, Canopy& CAN, CanopyDew& DW,
                      Systems& SYS) {
  DW.FIRST = FIRST;
  for (int I = 1; I <= CAN.NC; ++I) {
    const int r = FIRST + I - 1;
    const float GAIN = SYS.D2(r);
    if (DW.SATUR(I) == 1 && GAIN > 0.0f && livingLeafArea(E.PL, E.CS, CAN, I) > 0.0f) {
      DW.DEW(I) = GAIN;
      DW.ROWA(I) = I > 1 ? SYS.A2(r) : 0.0f;
      DW.ROWC(I) = SYS.C2(r);
      DW.ROWB(I) = SYS.B2(r);
      if (I > 1) SYS.A2(r) = 0.0f;
      SYS.C2(r) = 0.0f;
      SYS.D2(r) = 0.0f;
    } else {
      DW.SATUR(I) = 0;
      DW.DEW(I) = 0.0f;
    }
    DW.VAPPRE(I) = CAN.VAPCDT(I);
  }
}

}  // namespace

int settleDew(const Array1<float, MXSYS>& DELTA, const Plants& PL, const CanopyStructure& CS,
              float DT, const CONSTN& CN, CanopyDew& DW, Canopy& CAN) {
  int RELEASED = 0;
  const int NC = CAN.NC;
  for (int I = 1; I <= NC; ++I) {
    if (DW.SATUR(I) == 0) continue;
    // The held layer's gain with the corrected vapour of the neighbours it exchanges with (the
    // row beneath: its own unknown).
    const float UP = I > 1 ? DW.VAPPRE(I - 1) - CAN.VAPCDT(I - 1) : 0.0f;
    const float DOWN = I < NC ? DW.VAPPRE(I + 1) - CAN.VAPCDT(I + 1) : DELTA(DW.FIRST + NC);
    const float SETTLED = DW.DEW(I) - DW.ROWA(I) * UP - DW.ROWC(I) * DOWN;
    // With its neighbours corrected the layer loses vapour: held at saturation it would give
    // them vapour it does not have. It is released to its ordinary row and the iteration goes on.
    if (SETTLED < 0.0f) {
      DW.SATUR(I) = 0;
      DW.DEW(I) = 0.0f;
      RELEASED += 1;
      continue;
    }
    DW.DEW(I) = SETTLED;
    depositDew(I, SETTLED, PL, CS, DT, CN, CAN);
  }
  return RELEASED;
}

void WBCAN(int& N, const CanopyEnvironment& E, int NSP, int NR, Canopy& CAN, LeaftSaved& LEAF,
           CantkSaved& TK, WbcanSaved& SV, Fluxes& FX, Systems& SYS) {
  const int NC = CAN.NC;
  const TimeWeights& TW = E.SC.W;
  const CONSTN& CN = E.CN;

  // 1. Air at or above saturation starts at saturation; the leaf solution whose results stand.
  startAtSaturation(CN, CAN, LEAF.DEW);
  LEAFT(E, CAN, LEAF, FX.TRNSP, FX.XTRACT, SV.LY);

  // 2. Vapour conductances.
  CANTK(E.SC.ITER, E.SC.ITER == 1 && E.SC.ITRSLT == 0, NC, SV.CON, CAN.TCDT, CAN.ZC, E.RG, E.TB, CN, TK);
  for (int I = 1; I <= NC; ++I) SV.CON(I) = SV.CON(I) / CN.RHOA / CN.CA;

  // 3. Vapour fluxes, downward.
  for (int I = 1; I < NC; ++I) FX.QVC(I) = (CAN.VAPCDT(I) - CAN.VAPCDT(I + 1)) * SV.CON(I);
  FX.QVC(NC) = (TW.WT * (CAN.VAPCDT(NC) - CAN.VAPC(NC + 1)) +
                TW.WDT * (CAN.VAPCDT(NC) - CAN.VAPCDT(NC + 1))) *
               SV.CON(NC);

  // 4, 5. Rows of the canopy nodes; the first adds to what the air above put there.
  for (int J = 1; J <= NC; ++J) {
    const int r = N + J - 1;
    const float DZ = canopyNodeThickness(CAN.ZC, J, NC);
    const float CONUP = J > 1 ? SV.CON(J - 1) : 0.0f;
    const float RESID = -(CAN.VAPCDT(J) - CAN.VAPC(J)) * DZ / TW.DT - FX.QVC(J) +
                        (J > 1 ? FX.QVC(J - 1) : 0.0f) + SV.LY.ETLYR(J);
    const float DIAG = -DZ / TW.DT - (CONUP + SV.CON(J) + SV.LY.DETLYR(J));
    SYS.A2(r + 1) = SV.CON(J);
    SYS.C2(r) = J < NC ? SV.CON(J) : TW.WDT * SV.CON(NC);
    if (J == 1) {
      SYS.B2(r) += DIAG;
      SYS.D2(r) += RESID;
    } else {
      SYS.B2(r) = DIAG;
      SYS.D2(r) = RESID;
    }
  }

  // 6. The row of the material beneath.
  N = N + NC;

  // 7. Its start.
  const float CONNC = SV.CON(NC);
  const TopMaterial GROUND = topMaterial(NSP, NR);
  if (GROUND == TopMaterial::Snow) {
    SYS.A2(N) = 0.0f;
    SYS.B2(N) = 0.0f;
    SYS.C2(N - 1) = 0.0f;
    SYS.D2(N) = 0.0f;
  } else if (GROUND == TopMaterial::Residue) {
    SYS.B2(N) = -TW.WDT * CONNC;
    SYS.D2(N) = FX.QVC(NC);
  } else {
    SYS.A2(N) = CONNC / CN.RHOL;
    SYS.D2(N) = FX.QVC(NC) / CN.RHOL;
    if (E.SOIL.ICESDT(1) == 0) {
      const float S = CAN.VAPCDT(NC + 1) * WMOLAR * CN.G / ((CAN.TCDT(NC + 1) + TKELVIN) * CN.UGAS);
      SYS.B2(N) = -TW.WDT * CONNC * S / CN.RHOL;
      SYS.C2(N - 1) = TW.WDT * CONNC * S;
    } else {
      SYS.B2(N) = 0.0f;
      SYS.C2(N - 1) = 0.0f;
    }
  }

  // 8. The latent heat to the surface beneath, for the output.
  SV.XLENC = (GROUND == TopMaterial::Snow ? CN.LS : CN.LV) * FX.QVC(NC);

  // 9. Air at saturation that would gain vapour is held there; what it gains condenses as dew.
  holdAtSaturation(N - NC, E, CAN, LEAF.DEW, SYS);
}

}  // namespace talm
