// Soil energy balance of one Newton iteration: time-weighted fluxes and properties, the
// frozen-node limit on liquid inflow, then per node the residual (net heat gain) and its
// derivatives with respect to the end-of-step temperatures, heat carried by water counted
// against the temperature of the node it flows into.
#include "soil/ebsoil.h"

#include "model/timeweights.h"
#include "properties/conduc.h"
#include "properties/fslope.h"
#include "properties/matvl.h"
#include "properties/propertiesstate.h"
#include "properties/soilhk.h"
#include "properties/soilht.h"
#include "properties/weight.h"
#include "soil/nodethickness.h"
#include "soil/qlsoil.h"

namespace talm {

void EBSOIL(int& N, const StepControl& SC, const Soil& S, const Radiation& RAD, const SLPARM& SL,
            const CONSTN& CN, SoilTkSaved& TKSAVED, Fluxes& FX, Systems& SYS, EbsoilSaved& SV,
            SoilPropertyCache* CACHE) {
  const int NS = S.NS;
  const TimeWeights TW = SC.W;  // a copy: the stores to the rows cannot change it
  const bool FIRST = SC.ITER == 1;
  if (!CACHE) {
    SoilPropertyCache fresh;
    EBSOIL(N, SC, S, RAD, SL, CN, TKSAVED, FX, SYS, SV, &fresh);
    return;
  }
  SoilPropertyCache& PC = *CACHE;
  if (!TKSAVED.computed) soilTkFactors(TKSAVED, CN);

  // 1. Vapour fluxes.
  if (FIRST) QVSOIL(NS, SV.QSVT, S.ZS, S.TS, S.MAT, S.VLC, S.VIC, S.CONC, nullptr, SV.QV, PC, SL, CN);
  QVSOIL(NS, SV.QSVDT, S.ZS, S.TSDT, S.MATDT, S.VLCDT, S.VICDT, S.CONCDT, nullptr, SV.QV, PC, SL,
         CN);
  WEIGHT(NS - 1, FX.QSV, SV.QSVT, SV.QSVDT, TW);

  // 2. Liquid fluxes.
  if (FIRST) {
    SOILHK(NS, SV.HKT, S.MAT, S.VIC, PC, SL, CN);
    CONDUC(NS, S.ZS, SV.HKT, SV.CONHT);
    QLSOIL(NS, S.ZS, SV.QSLT, SV.CONHT, S.MAT);
  }
  SOILHK(NS, SV.HKDT, S.MATDT, S.VICDT, PC, SL, CN);
  CONDUC(NS, S.ZS, SV.HKDT, SV.CONH);
  QLSOIL(NS, S.ZS, SV.QSLDT, SV.CONH, S.MATDT);
  WEIGHT(NS - 1, FX.QSL, SV.QSLT, SV.QSLDT, TW);

  // 3. Frozen-node inflow limit and upstream flags.
  limitFrozenInflow(NS, S, TW, FX.QSL, SV.CONH, &SV.FLAGS, SL);
  SV.QSL = FX.QSL;
  SV.MATDT = S.MATDT;
  SV.VICDT = S.VICDT;

  // 4. Thermal conductivity and conductance.
  if (FIRST) SOILTK(NS, SV.TKT, S.VLC, S.VIC, PC, SL, CN);
  SOILTK(NS, SV.TKDT, S.VLCDT, S.VICDT, PC, SL, CN);
  WEIGHT(NS, SV.TK, SV.TKT, SV.TKDT, TW);
  CONDUC(NS, S.ZS, SV.TK, SV.CON);

  // 5. Heat capacity.
  if (FIRST) SOILHT(NS, SV.CST, S.VLC, S.VIC, S.TS, S.MAT, S.CONC, PC, SL, CN);
  SOILHT(NS, SV.CSDT, S.VLCDT, S.VICDT, S.TSDT, S.MATDT, S.CONCDT, PC, SL, CN);
  WEIGHT(NS, SV.CS, SV.CST, SV.CSDT, TW);

  // 6. Rows.
  const float CWATER = CN.RHOL * CN.CL;  // volumetric heat capacity of liquid water (J/m3/K)
  auto H = [&](int I) { return CN.CV * FX.QSV(I) + CWATER * FX.QSL(I); };
  auto FOUT = [&](int I) { return SV.FLAGS.EPSLON(I) * H(I) + SV.CON(I); };
  auto FIN = [&](int I) { return SV.FLAGS.DELTA(I) * H(I) + SV.CON(I); };
  auto DTEMP = [&](int I) {
    return TW.WDT * (S.TSDT(I) - S.TSDT(I + 1)) + TW.WT * (S.TS(I) - S.TS(I + 1));
  };
  auto STORE = [&](int J, float DZ) {
    return (SV.CS(J) * (S.TSDT(J) - S.TS(J)) - CN.RHOI * CN.LF * (S.VICDT(J) - S.VIC(J))) * DZ / TW.DT;
  };
  // 6.1 Surface node, added to the row the layer above has started.
  const float DZ1 = soilNodeThickness(1, S.ZS);
  const float FOUT1 = FOUT(1);
  const float DT1 = DTEMP(1);
  const float STORE1 = STORE(1, DZ1);
  SYS.B1(N) += -SV.CSDT(1) * DZ1 / TW.DT - TW.WDT * FOUT1;
  SYS.C1(N) = TW.WDT * FOUT1;
  float FINUP = FIN(1);  // the interface above the next node: its inflow term and difference
  float DTUP = DT1;
  SYS.A1(N + 1) = TW.WDT * FINUP;
  SYS.D1(N) += RAD.SS(1) - STORE1 - CN.LV * FX.QSV(1) - FOUT1 * DT1;
  // 6.2 Heat flux into the soil.
  FX.GFLUX = STORE1 + CN.LV * FX.QSV(1) + FOUT1 * DT1;
  // 6.3 Lower nodes.
  for (int J = 2; J <= NS - 1; ++J) {
    const int R = N + J - 1;
    const float DZ = soilNodeThickness(J, S.ZS);
    const float FOUTJ = FOUT(J);
    const float FINJ = FIN(J);
    const float DTJ = DTEMP(J);
    SYS.A1(R + 1) = TW.WDT * FINJ;
    SYS.B1(R) = -SV.CSDT(J) * DZ / TW.DT - TW.WDT * (FOUTJ + FINUP);
    SYS.C1(R) = TW.WDT * FOUTJ;
    SYS.D1(R) = RAD.SS(J) - STORE(J, DZ) - CN.LV * (FX.QSV(J) - FX.QSV(J - 1)) - FOUTJ * DTJ + FINUP * DTUP;
    FINUP = FINJ;
    DTUP = DTJ;
  }

  // 7. Apparent heat capacity of freezing nodes. The potential of a node holding ice follows its
  // temperature, dpsi/dT = (dtheta/dT) / (dtheta/dpsi), so the liquid drawn in from its neighbours
  // and frozen moves with its temperature; when a neighbour holds ice too, the liquid between them
  // moves with the neighbour's temperature as well, and the latent heat it carries couples the two
  // rows like a conductance (the liquid frozen in one node has melted in the other).
  const float LATENT = CN.RHOL * CN.LF;  // latent heat of fusion per volume of water (J/m3)
  Array1<float, MXSOIL> DMDT{};          // slope of the potential of a freezing node with temperature (m/K)
  for (int J = 1; J <= NS - 1; ++J) {
    if (S.ICESDT(J) != 1) continue;
    const int R = N + J - 1;
    // 7.1 Begin-of-step temperature (K): its own when it held ice, else the freezing point.
    float T = 0.0f;
    if (S.ICES(J) == 1) {
      T = S.TS(J) + TKELVIN;
    } else {
      float TLCONC = 0.0f;
      for (int K = 1; K <= SL.NSALT; ++K) TLCONC += S.CONC(K, J);
      T = (CN.LF * TKELVIN / CN.G) /
          ((S.TS(J) + TKELVIN) * TLCONC * CN.UGAS / CN.G - S.MAT(J) + CN.LF / CN.G);
    }
    // 7.2 Slopes of the liquid content with temperature and potential.
    float DLDTDT = 0.0f;
    float DLDT = 0.0f;
    float DLDM = 0.0f;
    FSLOPE(J, DLDTDT, S.TSDT(J) + TKELVIN, S.MATDT, S.CONCDT, S.VLCDT, SL, CN);
    FSLOPE(J, DLDT, T, S.MAT, S.CONC, S.VLC, SL, CN);
    DLDM = PC.retentionSlope(J, S.MATDT(J), S.VLCDT(J), SL);
    if (DLDM != 0.0f) DMDT(J) = DLDTDT / DLDM;
    SYS.B1(R) += -0.5f * (DLDT + DLDTDT) * LATENT * soilNodeThickness(J, S.ZS) / TW.DT;
  }
  // 7.3 Liquid drawn in and frozen, and the liquid exchanged with a neighbour holding ice.
  for (int J = 1; J <= NS - 1; ++J) {
    if (DMDT(J) == 0.0f) continue;
    const int R = N + J - 1;
    const float CONSUM = J == 1 ? SV.CONH(1) : SV.CONH(J - 1) + SV.CONH(J);
    SYS.B1(R) += -TW.WDT * LATENT * CONSUM * DMDT(J);
    if (J > 1) SYS.A1(R) += TW.WDT * LATENT * SV.CONH(J - 1) * DMDT(J - 1);
    if (J < NS - 1) SYS.C1(R) += TW.WDT * LATENT * SV.CONH(J) * DMDT(J + 1);
  }

  // 8. Last row.
  N = N + NS - 2;
}

}  // namespace talm
