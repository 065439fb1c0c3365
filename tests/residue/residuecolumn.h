// A residue layer over a soil surface node, with the state the coupled iteration hands to the
// residue balances, for the residue tests.
#pragma once

#include <cmath>

#include "atmosphere/atstab.h"
#include "control/model.h"
#include "properties/reshum.h"
#include "properties/vslope.h"
#include "residue/residuestate.h"

namespace talm::residuetest {

struct Column {
  Residue res;
  Snow snow;
  Soil soil;
  Radiation rad;
  Turbulence tb;
  StepControl sc;
  RSPARM rs;
  SPPROP sp;
  CONSTN cn;
  Fluxes fx;
  Systems sys;
  ResidueBalanceSaved sv;
};

inline float saturation(float T, const CONSTN& cn) {
  float S = 0.0f, SATV = 0.0f;
  VSLOPE(S, SATV, T, cn);
  return SATV;
}

// Vapour density (kg/m3) over soil water of matric potential MAT (m) at T (C), no solutes.
inline float soilVapour(float T, float MAT, const CONSTN& cn) {
  return saturation(T, cn) * std::exp(WMOLAR * cn.G / cn.UGAS / (T + TKELVIN) * MAT);
}

// Water content (kg/kg) of residue in equilibrium with relative humidity HUM at T (C).
inline float equilibriumGmc(float HUM, float T, const Column& c) {
  float h = HUM, d = 0.0f, g = 0.0f;
  RESHUM(2, h, d, g, T, c.rs, c.cn);
  return g;
}

// NR evenly spaced nodes over ZRTHIK (m) with loading RLOAD (kg/m2), every node at
// temperature T, vapour density VAP and water content GMC at both ends of the sub-step; the
// interface entry NR+1 is the soil surface at the same state (unfrozen, MATDT(1) = -1 m).
// Wind 1 m/s in the residue, WDT = 0.6, one hour, first iteration, air pressure 90 kPa.
inline Column uniformColumn(int NR, float ZRTHIK, float RLOAD, float T, float VAP, float GMC) {
  Column c;
  c.cn.PRESUR = 90000.0f;
  c.sc.W = TimeWeights{0.6f, 0.4f, 3600.0f};
  c.sc.ITER = 1;
  Residue& r = c.res;
  r.NR = NR;
  r.ZRTHIK = ZRTHIK;
  r.RLOAD = RLOAD;
  r.RESCOF = 1000.0f;
  r.RESTKB = 4.0f;
  float h = 0.999f, d = 0.0f;
  RESHUM(2, h, d, r.GMCMAX, 0.0f, c.rs, c.cn);
  for (int I = 1; I <= NR + 1; ++I) {
    r.ZR(I) = static_cast<float>(I - 1) * ZRTHIK / static_cast<float>(NR);
    r.RHOR(I) = I <= NR ? RLOAD / ZRTHIK : 0.0f;
    r.TR(I) = r.TRDT(I) = T;
    r.VAPR(I) = r.VAPRDT(I) = VAP;
    r.GMC(I) = r.GMCDT(I) = I <= NR ? GMC : 0.0f;
    c.tb.WINDR(I) = 1.0f;
  }
  c.soil.NS = 3;
  c.soil.TS(1) = c.soil.TSDT(1) = T;
  c.soil.MAT(1) = c.soil.MATDT(1) = -1.0f;
  return c;
}

// Puts a snowpack of two layers on the residue (the lower one of density 300 kg/m3).
inline void coverWithSnow(Column& c) {
  c.snow.NSP = 2;
  c.snow.RHOSP(1) = 150.0f;
  c.snow.RHOSP(2) = 300.0f;
}

}  // namespace talm::residuetest
