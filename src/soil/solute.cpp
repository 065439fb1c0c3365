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

// What every species of a sub-step shares: the liquid flux each interface carries downward and
// upward (as upstream weighted), the thickness and storage of each node and its water per soil
// mass at the begin and end, the film factors of diffusion and the dispersion conductances.
struct SharedTerms {
  Array1<float, MXSOIL> QDOWN;    // QSL DELTA: flux of interface I carried downward (m/s)
  Array1<float, MXSOIL> QUP;      // QSL EPSLON: flux of interface I carried upward (m/s)
  Array1<float, MXSOIL> THICK;    // thickness of node I (m)
  Array1<float, MXSOIL> STORE;    // soil mass of node I per unit area per DT (kg soil/m2/s)
  Array1<float, MXSOIL> WATER;    // liquid water per soil mass at the begin (kg/kg)
  Array1<float, MXSOIL> WATERDT;  // liquid water per soil mass at the end (kg/kg)
  Array1<float, MXSOIL> FILMT;    // film factor of diffusion at the begin (-)
  Array1<float, MXSOIL> FILMDT;   // film factor of diffusion at the end (-)
  Array1<float, MXSOIL> DISP;     // dispersion conductance of interface I (m/s)
};

// Solute fluxes of node I per unit concentration (kg of water per m2 per s): AA from the node
// above, BB out of the node (with the root uptake), CC from the node below; CON holds the
// interface conductances of the species.
struct NodeCoefficients {
  float AA = 0.0f;
  float BB = 0.0f;
  float CC = 0.0f;
};

NodeCoefficients nodeCoefficients(int I, const SharedTerms& T, const Array1<float, MXSOIL>& CON,
                                  const Fluxes& FX, const CONSTN& CN) {
  NodeCoefficients K;
  if (I == 1) {
    K.BB = (T.QDOWN(1) + CON(1)) * CN.RHOL + FX.XTRACT(1);
  } else {
    K.AA = (T.QDOWN(I - 1) + CON(I - 1)) * CN.RHOL;
    K.BB = (T.QDOWN(I) - T.QUP(I - 1) + CON(I - 1) + CON(I)) * CN.RHOL + FX.XTRACT(I);
  }
  K.CC = (CON(I) - T.QUP(I)) * CN.RHOL;
  return K;
}

}  // namespace

void SOLUTE(Soil& S, const SLPARM& SL, const Solutes& SO, const Fluxes& FX, const TimeWeights& TW,
            const CONSTN& CN, SoluteSaved& SV) {
  const int NS = S.NS;
  const int LAST = NS - 1;  // last unknown node, above the boundary node NS
  const float DT = TW.DT;

  // 1. Upstream flags: downward flow carries the upper node's concentration, upward (or no)
  //    flow the lower node's. With them, what every species shares. The soil water plus the
  //    adsorbing capacity per soil mass, WATER + SALTKQ, is the factor between the
  //    concentration in solution (mol/kg water) and the total amount (mol/kg soil).
  SharedTerms T;
  for (int I = 1; I <= LAST; ++I) {
    const bool DOWN = FX.QSL(I) > 0.0f;
    SV.DELTA(I) = DOWN ? 1.0f : 0.0f;
    SV.EPSLON(I) = DOWN ? 0.0f : 1.0f;
    T.QDOWN(I) = FX.QSL(I) * SV.DELTA(I);
    T.QUP(I) = FX.QSL(I) * SV.EPSLON(I);
    T.THICK(I) = soilNodeThickness(I, S.ZS);
    T.STORE(I) = T.THICK(I) * SL.RHOB(I) / DT;
    T.WATER(I) = S.VLC(I) * CN.RHOL / SL.RHOB(I);
  }
  for (int I = 1; I <= NS; ++I) T.WATERDT(I) = S.VLCDT(I) * CN.RHOL / SL.RHOB(I);
  SALTFILM(NS, T.FILMT, S.VLC, S.TS);
  SALTFILM(NS, T.FILMDT, S.VLCDT, S.TSDT);
  SALTK2(T.DISP, S, FX.QSL, SO);

  for (int J = 1; J <= SL.NSALT; ++J) {
    // 2.1 Diffusion at the begin and end state, time-weighted, as interface conductances, plus
    //     the dispersion of the moving water.
    SALTK1(NS, J, SV.DIFFT, T.FILMT, SO);
    SALTK1(NS, J, SV.DIFFDT, T.FILMDT, SO);
    WEIGHT(NS, SV.DIFF, SV.DIFFT, SV.DIFFDT, TW);
    CONDUC(NS, S.ZS, SV.DIFF, SV.CON);
    for (int I = 1; I <= LAST; ++I) SV.CON(I) = SV.CON(I) + T.DISP(I);

    // 2.2 The node coefficients, kept in A3, B3, C3 until the weights are known, and the
    //     weights of the concentrations. The begin-of-step share of a node's outflow may not
    //     exceed what the node holds at the start, or the concentrations could turn negative;
    //     where it would, this species is solved with the end concentrations alone.
    bool LIMITED = false;
    for (int I = 1; I <= LAST; ++I) {
      const NodeCoefficients K = nodeCoefficients(I, T, SV.CON, FX, CN);
      SV.A3(I) = K.AA;
      SV.B3(I) = K.BB;
      SV.C3(I) = K.CC;
      if (!LIMITED) {
        const float ROLD = (T.WATER(I) + SL.SALTKQ(J, I)) * T.THICK(I) * SL.RHOB(I) / DT;
        LIMITED = TW.WT * K.BB > ROLD;
      }
    }
    const float WDT = LIMITED ? 1.0f : TW.WDT;
    const float WT = LIMITED ? 0.0f : TW.WT;

    // 2.3 Rows: -(change of stored solute)/DT + time-weighted net inflow = SINK.
    for (int I = 1; I <= LAST; ++I) {
      const float AA = SV.A3(I);
      const float BB = SV.B3(I);
      const float CC = SV.C3(I);
      const float RNEW = (T.WATERDT(I) + SL.SALTKQ(J, I)) * T.STORE(I);
      const float ROLD = (T.WATER(I) + SL.SALTKQ(J, I)) * T.STORE(I);
      SV.A3(I) = WDT * AA;
      SV.B3(I) = -RNEW - WDT * BB;
      SV.C3(I) = WDT * CC;
      float D = (-ROLD + WT * BB) * S.CONC(J, I) - WT * CC * S.CONC(J, I + 1) + SO.SINK(J, I);
      if (I > 1) D -= WT * AA * S.CONC(J, I - 1);
      SV.D3(I) = D;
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
    float UPTAKE = 0.0f;
    float SNKOUT = 0.0f;
    for (int I = 1; I <= LAST; ++I) {
      UPTAKE += FX.XTRACT(I) * (WDT * SV.CONCNW(I) + WT * S.CONC(J, I)) * DT;
      SNKOUT += SO.SINK(J, I) * DT;
    }
    SV.UPTAKE(J) = UPTAKE;
    SV.SNKOUT(J) = SNKOUT;

    // 2.7 New amounts and concentrations, then first-order degradation of every node.
    const float KEEP = std::exp(-SO.DGRADE(J) * DT / SECPERDAY);  // fraction left (-)
    float DEGRAD = 0.0f;
    for (int I = 1; I <= NS; ++I) {
      const float PART = T.WATERDT(I) + SL.SALTKQ(J, I);
      if (I <= LAST) DEGRAD += (1.0f - KEEP) * PART * SV.CONCNW(I) * SL.RHOB(I) * T.THICK(I);
      S.CONCDT(J, I) = SV.CONCNW(I) * KEEP;
      S.SALTDT(J, I) = PART * S.CONCDT(J, I);
    }
    SV.DEGRAD(J) = DEGRAD;
  }
}

}  // namespace talm
