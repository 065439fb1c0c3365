// Soil water balance of one Newton iteration: time-weighted liquid and vapour fluxes, the
// frozen-node limit on liquid inflow, lateral outflow of saturated nodes on a slope, seepage at a
// saturated surface, and the rows with their derivatives; a saturated run of nodes without
// capacity and cut off from unsaturated soil gets a small storage so the system stays solvable.
#include "soil/wbsoil.h"

#include <cmath>

#include "model/timeweights.h"
#include "properties/conduc.h"
#include "properties/matvl.h"
#include "properties/soilhk.h"
#include "properties/weight.h"
#include "soil/frozeninflow.h"
#include "soil/nodethickness.h"
#include "soil/qlsoil.h"

namespace talm {

namespace {

// The derivatives of the end-of-step liquid fluxes through the interface conductances
// CON(J) = sqrt(K(J) K(J+1)) / dz: dQSLDT(J)/dMATDT(I) gains QSLDT(J) * 0.5 * dlnK(I)/dMATDT(I)
// for both nodes I = J, J+1 of the interface. The slope of ln K is that of the power law of the
// Campbell and Brooks-Corey conductivities, and for van Genuchten's that of a small step of the
// conductivity function itself. Only interfaces between unsaturated nodes are treated (a
// saturated node's conductivity does not move with the potential), and only in a column without
// frozen or freezing soil: there the water moves with the ice content, the inflow limit of frozen
// nodes and the phase rules of the corrections, and the changed Newton path crossed between the
// phases more often. A seeping surface node keeps its row.
void addConductivitySlopes(int N, const Soil& S, TimeWeights TW, const SLPARM& SL, const CONSTN& CN,
                           const Fluxes& FX, const WbsoilSaved& SV, const SoilPropertyCache& PC, Systems& SYS) {
  const int NS = S.NS;
  for (int J = 1; J <= NS; ++J) {
    if (S.VICDT(J) > 0.0f || S.TSDT(J) <= 0.0f) return;
  }
  auto unsaturated = [&](int J) { return S.MATDT(J) < SL.SOILWRC(J, 1) && S.MATDT(J) < 0.0f; };
  Array1<float, MXSOIL> SLOPEK{};  // d ln K / d MATDT of each unsaturated node (1/m)
  if (SL.IWRC == 1 || SL.IWRC == 2) {
    // Power laws K = KSAT (AIRENT / MAT)^n, the exponent n held with the node's constants.
    for (int J = 1; J <= NS - 1; ++J) SLOPEK(J) = unsaturated(J) ? -PC.constants(J).HKEXP / S.MATDT(J) : 0.0f;
  } else {
    Array1<float, MXSOIL> MATP = S.MATDT;
    Array1<float, MXSOIL> KP{};
    for (int J = 1; J <= NS; ++J) MATP(J) = S.MATDT(J) - std::fmax(1.0e-3f * std::fabs(S.MATDT(J)), 1.0e-4f);
    SOILHK(NS, KP, MATP, S.VICDT, SL, CN);
    for (int J = 1; J <= NS - 1; ++J) {
      const bool defined = SV.HKDT(J) > 0.0f && KP(J) > 0.0f;
      SLOPEK(J) = defined ? std::log(KP(J) / SV.HKDT(J)) / (MATP(J) - S.MATDT(J)) : 0.0f;
    }
  }
  auto hasRow = [&](int J) { return J <= NS - 1 && !(J == 1 && FX.SEEP > 0.0f); };
  for (int J = 1; J <= NS - 1; ++J) {
    if (SV.CON(J) <= 0.0f || !unsaturated(J) || !unsaturated(J + 1)) continue;
    const int R = N + J - 1;
    const float HALF = TW.WDT * 0.5f * SV.QSLDT(J);  // the flux leaves row R and enters row R+1
    if (hasRow(J)) {
      SYS.B2(R) += -HALF * SLOPEK(J);
      if (hasRow(J + 1)) SYS.A2(R + 1) += HALF * SLOPEK(J);
    }
    if (hasRow(J + 1)) {
      SYS.B2(R + 1) += HALF * SLOPEK(J + 1);
      if (hasRow(J)) SYS.C2(R) += -HALF * SLOPEK(J + 1);
    }
  }
}

// Rate of change of the water held by node J of thickness DZ (m/s).
float nodeStorage(const Soil& S, int J, float DZ, TimeWeights TW, float ICERATIO) {
  return ((S.VLCDT(J) - S.VLC(J)) + (S.VICDT(J) - S.VIC(J)) * ICERATIO) * DZ / TW.DT;
}

// A node at or above air entry, or at a positive pressure.
bool saturated(const Soil& S, const SLPARM& SL, int J) { return S.MATDT(J) > SL.SOILWRC(J, 1) || S.MATDT(J) >= 0.0f; }

// Lateral outflow of node J over the height ZSPAN on the slope of sine SINSLP, within FLOMAX (m/s).
float lateralOutflow(float FLOMAX, float ZSPAN, float SINSLP, const SLPARM& SL, int J) {
  const float FLOW = ZSPAN * SINSLP * SL.SATKLAT(J) / 2.0f;
  const float LIMIT = FLOMAX > 0.0f ? FLOMAX : 0.0f;
  return FLOW < LIMIT ? FLOW : LIMIT;
}

// Time-weighted vapour and liquid fluxes between the nodes, the inflow into frozen nodes limited.
// The begin-of-step values are those the energy balance has just computed for the same state,
// when it is given.
void soilFluxes(const StepControl& SC, const Soil& S, const SLPARM& SL, const CONSTN& CN, Fluxes& FX,
                WbsoilSaved& SV, const EbsoilSaved* BEGIN, SoilPropertyCache& PC) {
  const int NS = S.NS;
  const TimeWeights TW = SC.W;  // a copy: the stores to the rows cannot change it
  const bool FIRST = SC.ITER == 1;
  if (FIRST && BEGIN) {
    SV.QSVT = BEGIN->QSVT;
    SV.HKT = BEGIN->HKT;
    SV.CONT = BEGIN->CONHT;
    SV.QSLT = BEGIN->QSLT;
  } else if (FIRST) {
    QVSOIL(NS, SV.QSVT, S.ZS, S.TS, S.MAT, S.VLC, S.VIC, S.CONC, nullptr, SV.QV, PC, SL, CN);
  }
  QVSOIL(NS, SV.QSVDT, S.ZS, S.TSDT, S.MATDT, S.VLCDT, S.VICDT, S.CONCDT, &SV.DCONVP, SV.QV, PC, SL,
         CN);
  WEIGHT(NS - 1, FX.QSV, SV.QSVT, SV.QSVDT, TW);
  // The energy corrections change the water of freezing and thawing nodes only: while the end
  // state of the water is the one the energy balance evaluated, its liquid fluxes stand.
  if (BEGIN && sameBits(NS, BEGIN->MATDT, S.MATDT) && sameBits(NS, BEGIN->VICDT, S.VICDT) &&
      sameBits(NS - 1, BEGIN->QSLT, SV.QSLT)) {
    SV.HKDT = BEGIN->HKDT;
    SV.CON = BEGIN->CONH;
    SV.QSLDT = BEGIN->QSLDT;
    FX.QSL = BEGIN->QSL;
    return;
  }
  if (FIRST && !BEGIN) {
    SOILHK(NS, SV.HKT, S.MAT, S.VIC, PC, SL, CN);
    CONDUC(NS, S.ZS, SV.HKT, SV.CONT);
    QLSOIL(NS, S.ZS, SV.QSLT, SV.CONT, S.MAT);
  }
  SOILHK(NS, SV.HKDT, S.MATDT, S.VICDT, PC, SL, CN);
  CONDUC(NS, S.ZS, SV.HKDT, SV.CON);
  QLSOIL(NS, S.ZS, SV.QSLDT, SV.CON, S.MATDT);
  WEIGHT(NS - 1, FX.QSL, SV.QSLT, SV.QSLDT, TW);
  limitFrozenInflow(NS, S, TW, FX.QSL, SV.CON, nullptr, SL);
}

// The surface node's row N: frozen (the unknown is the ice content), unsaturated or saturated
// and losing water (the matric potential), or saturated at zero potential and gaining (the
// excess seeps out).
void surfaceRow(int N, TimeWeights TW, const Soil& S, const Radiation& RAD, float SINSLP,
                const SLPARM& SL, const CONSTN& CN, Fluxes& FX, Systems& SYS, WbsoilSaved& SV,
                SoilPropertyCache& PC) {
  const float ICERATIO = CN.RHOI / CN.RHOL;
  const float DZ1 = soilNodeThickness(1, S.ZS);
  const float NET1 = SYS.D2(N) + RAD.US(1) - FX.QSL(1) - FX.QSV(1) / CN.RHOL -
                     FX.XTRACT(1) / CN.RHOL;  // net inflow without storage (m/s)
  // Lateral flow, limited by the net inflow.
  FX.FLOLAT(1) = S.MATDT(1) < 0.0f ? 0.0f : lateralOutflow(NET1, S.ZS(2) - S.ZS(1), SINSLP, SL, 1);
  SYS.D2(N) = NET1 - FX.FLOLAT(1) - nodeStorage(S, 1, DZ1, TW, ICERATIO);
  if (S.ICESDT(1) == 1) {
    SYS.B2(N) = -DZ1 / TW.DT * ICERATIO;
    SYS.A2(N + 1) = 0.0f;
    FX.SEEP = 0.0f;
  } else if (S.MATDT(1) < 0.0f || SYS.D2(N) < 0.0f) {
    const float DLDM = PC.retentionSlope(1, S.MATDT(1), S.VLCDT(1), SL);
    if (saturated(S, SL, 1) && (-SYS.B2(N) < SV.CON(1) * 1.0e-6f || SV.CON(1) <= 0.0f)) {
      SV.ISAT = SV.ISAT + 1;
      SV.NODE(SV.ISAT) = 1;
    }
    const float LINK = (SV.DCONVP(1) / CN.RHOL + SV.CON(1)) * TW.WDT;
    SYS.B2(N) += -DZ1 / TW.DT * DLDM - LINK;
    SYS.A2(N + 1) = LINK;
    FX.SEEP = 0.0f;
  } else {
    SYS.B2(N) = 1.0f;
    SYS.A2(N + 1) = TW.WDT * SV.CON(1);
    FX.SEEP = SYS.D2(N);
    SYS.D2(N) = 0.0f;
  }
}

// The rows of nodes 2 .. NS-1: a frozen node holds only its ice storage and loses its links to
// the neighbours; an unfrozen node's unknown is its matric potential, and a saturated one
// drains sideways on a slope.
void lowerRows(int N, TimeWeights TW, const Soil& S, const Radiation& RAD, float SINSLP,
               const SLPARM& SL, const CONSTN& CN, Fluxes& FX, Systems& SYS, WbsoilSaved& SV,
               SoilPropertyCache& PC) {
  const float ICERATIO = CN.RHOI / CN.RHOL;
  // Coupling of a row to the potential across interface I, vapour and liquid (1/s).
  auto coupling = [&](int I) { return (SV.DCONVP(I) / CN.RHOL + SV.CON(I)) * TW.WDT; };
  float UP = coupling(1);  // the coupling across the interface above node J
  for (int J = 2; J <= S.NS - 1; ++J) {
    const int R = N + J - 1;
    const float DZ = soilNodeThickness(J, S.ZS);
    const float DOWN = coupling(J);
    const float STORAGE = nodeStorage(S, J, DZ, TW, ICERATIO);
    // Net inflow without storage and lateral flow (m/s).
    const float NET = -FX.XTRACT(J) / CN.RHOL + (FX.QSV(J - 1) - FX.QSV(J)) / CN.RHOL +
                      FX.QSL(J - 1) - FX.QSL(J) + RAD.US(J);
    if (S.ICESDT(J) == 1) {
      SYS.B2(R) = -DZ / TW.DT * ICERATIO;
      SYS.C2(R - 1) = 0.0f;
      SYS.A2(R + 1) = 0.0f;
      FX.FLOLAT(J) = 0.0f;
    } else {
      const float DLDM = PC.retentionSlope(J, S.MATDT(J), S.VLCDT(J), SL);
      if (saturated(S, SL, J)) {
        SV.ISAT = SV.ISAT + 1;
        SV.NODE(SV.ISAT) = J;
        const float ZSPAN = S.ZS(J + 1) - S.ZS(J - 1);
        FX.FLOLAT(J) = lateralOutflow(NET - STORAGE, ZSPAN, SINSLP, SL, J);
      } else {
        FX.FLOLAT(J) = 0.0f;
      }
      SYS.B2(R) = -DZ / TW.DT * DLDM - UP - DOWN;
      SYS.C2(R - 1) = UP;
      SYS.A2(R + 1) = DOWN;
    }
    SYS.D2(R) = -STORAGE - FX.FLOLAT(J) + NET;
    UP = DOWN;
  }
}

// Isolated saturated zones: the top node of a run of saturated nodes cut off above and below
// gets the capacity it would have just below air entry.
void isolatedSaturatedZones(int N, TimeWeights TW, const Soil& S, const SLPARM& SL, Systems& SYS,
                            WbsoilSaved& SV) {
  SV.NODE(SV.ISAT + 1) = S.NS;
  int JTOP = 0;
  for (int J = 1; J <= SV.ISAT; ++J) {
    const int K = SV.NODE(J);
    const int I = N + K - 1;
    const float NEGLIGIBLE = -1.0e-7f * SYS.B2(I);  // conductance negligible against the row
    // Top of a run: the surface, no conductance above, or an upper node with no other link.
    if (K == 1) {
      JTOP = 1;
    } else {
      if (SV.CON(K - 1) <= NEGLIGIBLE) JTOP = K;
      if (JTOP == 0 && -SYS.B2(I - 1) - SV.CON(K - 1) <= NEGLIGIBLE) JTOP = K;
    }
    // End of a run: no conductance below.
    if (JTOP != 0 && SV.CON(K) <= NEGLIGIBLE) {
      const int ITOP = N + JTOP - 1;
      float DLDM = 0.0f;
      if (SL.IWRC == 1 || SL.IWRC == 2) {
        const float CLOSE = 1.0001f * SL.SOILWRC(JTOP, 1);
        MATVL3(JTOP, CLOSE, S.VLCDT(JTOP), DLDM, SL);
      } else if (SL.IWRC == 3) {
        const float CLOSVLC = S.VLCDT(JTOP) - 0.001f;
        float CLOSE = 0.0f;
        MATVL1(JTOP, CLOSE, CLOSVLC, SL);
        MATVL3(JTOP, CLOSE, CLOSVLC, DLDM, SL);
      }
      SYS.B2(ITOP) += -soilNodeThickness(JTOP, S.ZS) / TW.DT * DLDM;
      JTOP = 0;
    }
    // A gap in the list ends the run.
    if (SV.NODE(J + 1) != K + 1) JTOP = 0;
  }
}

}  // namespace

void WBSOIL(int& N, const StepControl& SC, const Soil& S, const Radiation& RAD, const Site& SITE,
            const SLPARM& SL, const CONSTN& CN, Fluxes& FX, Systems& SYS, WbsoilSaved& SV,
            const EbsoilSaved* BEGIN, SoilPropertyCache* CACHE) {
  if (!CACHE) {
    SoilPropertyCache fresh;
    WBSOIL(N, SC, S, RAD, SITE, SL, CN, FX, SYS, SV, BEGIN, &fresh);
    return;
  }
  SoilPropertyCache& PC = *CACHE;
  const TimeWeights TW = SC.W;  // a copy: the stores to the rows cannot change it
  if (N == 1) SYS.A2(1) = 0.0f;  // the soil is the top of the column
  soilFluxes(SC, S, SL, CN, FX, SV, BEGIN, PC);
  SV.ISAT = 0;  // no saturated node listed yet
  const float SINSLP = std::sin(SITE.SLOPE);
  surfaceRow(N, TW, S, RAD, SINSLP, SL, CN, FX, SYS, SV, PC);
  lowerRows(N, TW, S, RAD, SINSLP, SL, CN, FX, SYS, SV, PC);
  // A seeping surface node's row reduces to a zero correction.
  if (FX.SEEP > 0.0f) {
    SYS.A2(N) = 0.0f;
    SYS.C2(N) = 0.0f;
  }
  isolatedSaturatedZones(N, TW, S, SL, SYS, SV);
  // The liquid fluxes also move through the conductivities, which change steeply with the
  // potential of unsaturated soil.
  addConductivitySlopes(N, S, TW, SL, CN, FX, SV, PC, SYS);
  N = N + S.NS - 2;  // the last row
}

}  // namespace talm
