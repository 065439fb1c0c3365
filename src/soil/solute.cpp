// Solute transport in the soil: for each species one time-weighted, upstream-weighted mass
// balance per soil node, solved as a tridiagonal system for the end concentrations in the soil
// solution, followed by first-order degradation of the total amount of every node.
#include "soil/solute.h"

#include <cmath>

#include "model/solutes.h"
#include "model/timeweights.h"
#include "properties/conduc.h"
#include "properties/tdma.h"
#include "soil/nodethickness.h"
#include "soil/saltk.h"

namespace talm {

namespace {

constexpr float SECPERDAY = 86400.0f;  // seconds per day, the time unit of DGRADE (s)

// Solute fluxes of node I per unit concentration (kg of water per m2 per s): AA from the node
// above, BB out of the node (with the root uptake), CC from the node below.
struct NodeCoefficients {
  float AA = 0.0f;
  float BB = 0.0f;
  float CC = 0.0f;
};

NodeCoefficients nodeCoefficients(int I, const Fluxes& FX, const SoluteSaved& SV,
                                  const CONSTN& CN) {
  const Array1<float, MXSOIL>& QSL = FX.QSL;
  NodeCoefficients K;
  if (I == 1) {
    K.BB = (QSL(1) * SV.DELTA(1) + SV.CON(1)) * CN.RHOL + FX.XTRACT(1);
  } else {
    K.AA = (QSL(I - 1) * SV.DELTA(I - 1) + SV.CON(I - 1)) * CN.RHOL;
    K.BB = (QSL(I) * SV.DELTA(I) - QSL(I - 1) * SV.EPSLON(I - 1) + SV.CON(I - 1) + SV.CON(I)) *
               CN.RHOL +
           FX.XTRACT(I);
  }
  K.CC = (SV.CON(I) - QSL(I) * SV.EPSLON(I)) * CN.RHOL;
  return K;
}

// Soil water plus adsorbing capacity per soil mass at liquid content VLC: the factor between the
// concentration in solution (mol/kg water) and the total amount (mol/kg soil).
float partition(float VLC, int J, int I, const SLPARM& SL, const CONSTN& CN) {
  return VLC * CN.RHOL / SL.RHOB(I) + SL.SALTKQ(J, I);
}

}  // namespace

void SOLUTE(Soil& S, const SLPARM& SL, const Solutes& SO, const Fluxes& FX, const TimeWeights& TW,
            const CONSTN& CN, SoluteSaved& SV) {
  const int NS = S.NS;
  const int LAST = NS - 1;  // last unknown node, above the boundary node NS
  const float DT = TW.DT;

  // 1. Upstream flags: downward flow carries the upper node's concentration, upward (or no)
  //    flow the lower node's.
  for (int I = 1; I <= LAST; ++I) {
    const bool DOWN = FX.QSL(I) > 0.0f;
    SV.DELTA(I) = DOWN ? 1.0f : 0.0f;
    SV.EPSLON(I) = DOWN ? 0.0f : 1.0f;
  }

  for (int J = 1; J <= SL.NSALT; ++J) {
    // 2.1 Diffusion at the begin and end state, time-weighted, as interface conductances, plus
    //     the dispersion of the moving water.
    SALTK1(NS, J, SV.DIFFT, S.VLC, S.TS, SO);
    SALTK1(NS, J, SV.DIFFDT, S.VLCDT, S.TSDT, SO);
    WEIGHT(NS, SV.DIFF, SV.DIFFT, SV.DIFFDT, TW);
    CONDUC(NS, S.ZS, SV.DIFF, SV.CON);
    SALTK2(SV.CON, S, FX.QSL, SO);

    // 2.2 Weights of the concentrations. The begin-of-step share of a node's outflow may not
    //     exceed what the node holds at the start, or the concentrations could turn negative;
    //     where it would, this species is solved with the end concentrations alone.
    float WDT = TW.WDT;
    float WT = TW.WT;
    for (int I = 1; I <= LAST; ++I) {
      const float ROLD =
          partition(S.VLC(I), J, I, SL, CN) * soilNodeThickness(I, S.ZS) * SL.RHOB(I) / DT;
      if (WT * nodeCoefficients(I, FX, SV, CN).BB > ROLD) {
        WDT = 1.0f;
        WT = 0.0f;
        break;
      }
    }

    // 2.3 Rows: -(change of stored solute)/DT + time-weighted net inflow = SINK.
    for (int I = 1; I <= LAST; ++I) {
      const NodeCoefficients K = nodeCoefficients(I, FX, SV, CN);
      const float STORE = soilNodeThickness(I, S.ZS) * SL.RHOB(I) / DT;  // kg soil/m2/s
      const float RNEW = partition(S.VLCDT(I), J, I, SL, CN) * STORE;
      const float ROLD = partition(S.VLC(I), J, I, SL, CN) * STORE;
      SV.A3(I) = WDT * K.AA;
      SV.B3(I) = -RNEW - WDT * K.BB;
      SV.C3(I) = WDT * K.CC;
      SV.D3(I) = (-ROLD + WT * K.BB) * S.CONC(J, I) - WT * K.CC * S.CONC(J, I + 1) +
                 SO.SINK(J, I);
      if (I > 1) SV.D3(I) -= WT * K.AA * S.CONC(J, I - 1);
    }

    // 2.4 Lower boundary: node NS ends the sub-step at the concentration of node NS-1.
    SV.B3(LAST) = SV.B3(LAST) + SV.C3(LAST);

    // 2.5 Solve for the end concentrations.
    TDMA(LAST, SV.A3, SV.B3, SV.C3, SV.D3, SV.CONCNW);
    SV.CONCNW(NS) = SV.CONCNW(LAST);

    // 2.6 What left the profile: through the bottom, with the roots and by the sinks, at the
    //     time-weighted concentrations of the balance.
    const float QB = FX.QSL(LAST);
    const float CB = SV.CON(LAST);
    const float OUTNEW = QB * (SV.DELTA(LAST) + SV.EPSLON(LAST)) * SV.CONCNW(LAST);
    const float OUTOLD = QB * (SV.DELTA(LAST) * S.CONC(J, LAST) + SV.EPSLON(LAST) * S.CONC(J, NS)) +
                         CB * (S.CONC(J, LAST) - S.CONC(J, NS));
    SV.LEACH(J) = (WDT * OUTNEW + WT * OUTOLD) * CN.RHOL * DT;
    SV.UPTAKE(J) = 0.0f;
    SV.SNKOUT(J) = 0.0f;
    for (int I = 1; I <= LAST; ++I) {
      SV.UPTAKE(J) += FX.XTRACT(I) * (WDT * SV.CONCNW(I) + WT * S.CONC(J, I)) * DT;
      SV.SNKOUT(J) += SO.SINK(J, I) * DT;
    }

    // 2.7 New amounts and concentrations, then first-order degradation of every node.
    const float KEEP = std::exp(-SO.DGRADE(J) * DT / SECPERDAY);  // fraction left (-)
    SV.DEGRAD(J) = 0.0f;
    for (int I = 1; I <= NS; ++I) {
      const float PART = partition(S.VLCDT(I), J, I, SL, CN);
      if (I <= LAST) {
        SV.DEGRAD(J) += (1.0f - KEEP) * PART * SV.CONCNW(I) * SL.RHOB(I) *
                        soilNodeThickness(I, S.ZS);
      }
      S.CONCDT(J, I) = SV.CONCNW(I) * KEEP;
      S.SALTDT(J, I) = PART * S.CONCDT(J, I);
    }
  }
}

}  // namespace talm
