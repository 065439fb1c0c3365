// Canopy air energy rows: heat stored in the air of each layer, turbulent exchange between the
// layers and with the surface beneath (time-weighted towards the surface only), and the heat
// the leaves give to the air, whose temperature follows the air through DTLDTC.
#include "canopy/ebcan.h"

#include "model/canopy.h"
#include "model/constants.h"
#include "model/timeweights.h"
#include "model/topmaterial.h"
#include "properties/vslope.h"

namespace talm {

void EBCAN(int& N, const CanopyEnvironment& E, int NSP, int NR, Canopy& CAN, LeaftSaved& LEAF,
           CantkSaved& TK, EbcanSaved& SV, Systems& SYS) {
  const int NC = CAN.NC;
  const TimeWeights& TW = E.SC.W;
  const CONSTN& CN = E.CN;

  // 1, 2. Heat from the leaves; conductances between the nodes. A sub-step starts without dew.
  if (E.SC.ITER == 1 && E.SC.ITRSLT == 0) LEAF.DEW = CanopyDew{};
  LEAFT(E, CAN, LEAF, SV.TRNSP, SV.XTRACT, SV.LY);
  CANTK(E.SC.ITER, E.SC.ITER == 1 && E.SC.ITRSLT == 0, NC, SV.CON, CAN.TCDT, CAN.ZC, E.RG, E.TB, CN, TK);

  // 3. Rows of the canopy nodes.
  const float RC = CN.RHOA * CN.CA / TW.DT;
  float FLUXNC = 0.0f;
  for (int J = 1; J <= NC; ++J) {
    const int K = N + J - 1;
    const float CONUP = J > 1 ? SV.CON(J - 1) : 0.0f;
    const float CON = SV.CON(J);
    const float DZ = canopyNodeThickness(CAN.ZC, J, NC);
    const float FLUX = J < NC ? CON * (CAN.TCDT(J) - CAN.TCDT(J + 1))
                              : CON * (TW.WDT * (CAN.TCDT(NC) - CAN.TCDT(NC + 1)) +
                                       TW.WT * (CAN.TCDT(NC) - CAN.TC(NC + 1)));
    if (J == NC) FLUXNC = FLUX;
    // The latent heat of the dew condensing out of the layer's air (none unless the water
    // balance holds the air at saturation), from the last iteration: taken as given, as the
    // vapour the neighbours bring follows the temperature as well.
    const float DEWHEAT = CN.LV * LEAF.DEW.DEW(J);
    const float RESID = -(CAN.TCDT(J) - CAN.TC(J)) * RC * DZ +
                        (J > 1 ? CONUP * (CAN.TCDT(J - 1) - CAN.TCDT(J)) : 0.0f) - FLUX +
                        SV.LY.HEATC(J) + DEWHEAT;
    SYS.A1(K + 1) += CON;
    SYS.B1(K) += -RC * DZ - (1.0f - SV.LY.DTLDTC(J)) * SV.LY.DHEATC(J) - CONUP - CON;
    if (LEAF.DEW.DEW(J) > 0.0f) {
      // Held at saturation, the layer's dew falls as its saturated vapour density rises with
      // its temperature: the gain's slope by the vapour density times dSATV/dT.
      float SLOPE = 0.0f, SATVJ = 0.0f;
      VSLOPE(SLOPE, SATVJ, CAN.TCDT(J), CN);
      SYS.B1(K) += CN.LV * LEAF.DEW.ROWB(J) * SLOPE;
    }
    SYS.C1(K) += J < NC ? CON : TW.WDT * CON;
    if (J == 1)
      SYS.D1(K) += RESID;
    else
      SYS.D1(K) = RESID;
  }

  // 4. The surface node.
  N = N + NC;

  // 5. Its coupling to the lowest canopy node.
  const float CONNC = SV.CON(NC);
  const TopMaterial GROUND = topMaterial(NSP, NR);
  if (GROUND != TopMaterial::Residue) {
    const float CONV = CONNC / (CN.RHOA * CN.CA);
    const float QVCAN = CONV * (TW.WT * (CAN.VAPCDT(NC) - CAN.VAPC(NC + 1)) +
                                TW.WDT * (CAN.VAPCDT(NC) - CAN.VAPCDT(NC + 1)));
    float SLPNC = 0.0f, SATV = 0.0f, SLPNC1 = 0.0f, SATV1 = 0.0f;
    VSLOPE(SLPNC, SATV, CAN.TC(NC), CN);
    VSLOPE(SLPNC1, SATV1, CAN.TC(NC + 1), CN);
    const float HUMNC = CAN.VAPCDT(NC) / SATV;
    const float HUMNC1 = CAN.VAPCDT(NC + 1) / SATV1;
    const float L = GROUND == TopMaterial::Snow ? CN.LS : CN.LV;
    SYS.A1(N) += CONV * L * SLPNC * HUMNC;
    SYS.B1(N) += -TW.WDT * (CONV * L * SLPNC1 * HUMNC1 + CONNC);
    SYS.D1(N) = L * QVCAN + FLUXNC;
  } else {
    SYS.B1(N) += -TW.WDT * CONNC;
    SYS.D1(N) = FLUXNC;
  }

  // 6. The sensible heat to the surface beneath, for the output.
  SV.HNC = FLUXNC;
}

}  // namespace talm
