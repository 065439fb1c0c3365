// Small snowpacks for the snow balance tests, set up directly in the model structs: layers of
// equal thickness with densities and temperatures that vary from node to node, over soil or
// residue, in a one-hour sub-step.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "control/model.h"
#include "properties/vslope.h"
#include "snow/ebsnow.h"
#include "snow/snowbc.h"

namespace talm::testsnow {

struct Pack {
  Snow SNOW;
  Soil SOIL;
  CONSTN CN;
  SPPROP SP;
  StepControl SC;
  Radiation RAD;
  Fluxes FX;
  Systems SYS;
  EbsnowSaved SV;
  int NR = 0;          // residue nodes under the pack (0: soil)
  int firstRow = 1;    // row of snow node 1
  float VAPSP = 0.0f;  // vapour density at the top of the material below, begin (kg/m3)
  float VAPSPT = 0.0f; // the same, current iterate (kg/m3)
  float HUMBELOW = 0.95f;  // humidity of the soil surface air, used to follow TSPDT(NSP+1)

  // NSP nodes of thickness dz (m), density 150 + 5 I kg/m3, dry, temperatures below 0 C.
  explicit Pack(int nsp, float dz = 0.03f) {
    CN.PRESUR = 95000.0f;
    SC.ITER = 1;
    SC.W = TimeWeights{1.0f, 0.0f, 3600.0f};
    SNOW.NSP = nsp;
    SOIL.NS = 5;
    for (int I = 1; I <= nsp; ++I) {
      SNOW.DZSP(I) = dz;
      SNOW.RHOSP(I) = 150.0f + 5.0f * static_cast<float>(I);
      const float x = static_cast<float>(I);
      SNOW.TSPDT(I) = -5.0f - 2.0f * std::cos(0.7f * x);
      SNOW.TSP(I) = SNOW.TSPDT(I) + 0.3f * std::sin(x);
      RAD.SSP(I) = I == 1 ? 50.0f : 2.0f;
    }
    layDepths();
    setBelow(-1.0f, -1.2f);
  }
  void setWeights(float wdt) { SC.W = TimeWeights{wdt, 1.0f - wdt, 3600.0f}; }
  // Node depths: node 1 at the surface, mid-layer depths below, the bottom of the pack last.
  void layDepths() {
    float top = 0.0f;
    for (int I = 1; I <= SNOW.NSP; ++I) {
      SNOW.ZSP(I) = I == 1 ? 0.0f : top + SNOW.DZSP(I) / 2.0f;
      top += SNOW.DZSP(I);
    }
    SNOW.ZSP(SNOW.NSP + 1) = top;
  }
  // Node J at 0 C holding liquid water (begin dlw, current dlwdt, m).
  void setWet(int J, float dlw, float dlwdt) {
    SNOW.ICESPT(J) = 1;
    SNOW.TSPDT(J) = 0.0f;
    SNOW.TSP(J) = -0.2f;
    SNOW.DLW(J) = dlw;
    SNOW.DLWDT(J) = dlwdt;
  }
  // Saturated vapour density over water at T (kg/m3).
  float satv(float T) const {
    float S = 0.0f;
    float V = 0.0f;
    VSLOPE(S, V, T, CN);
    return V;
  }
  // Temperature of the node under the pack, current and begin; over soil the vapour density at
  // its top follows at the fixed humidity HUMBELOW, over residue it stays.
  void setBelow(float tdt, float t) {
    SNOW.TSPDT(SNOW.NSP + 1) = tdt;
    SNOW.TSP(SNOW.NSP + 1) = t;
    SOIL.TSDT(1) = tdt;
    if (NR == 0) {
      VAPSPT = HUMBELOW * satv(tdt);
      VAPSP = HUMBELOW * satv(t);
    }
  }
  void overResidue(float vapspt, float vapsp) {
    NR = 1;
    VAPSPT = vapspt;
    VAPSP = vapsp;
  }
  // Runs EBSNOW from row firstRow; returns N on return.
  int energy() {
    int N = firstRow;
    EBSNOW(N, SC, SNOW, NR, VAPSP, VAPSPT, RAD, SP, CN, FX, SYS, SV);
    return N;
  }
  // Runs EBSNOW then SNOWBC; returns the row SNOWBC filled.
  int water() {
    const int N = energy();
    SNOWBC(N, SC, SNOW, NR, VAPSPT, SOIL, FX, SP, CN, SYS);
    return N;
  }
};

struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& tp) const {
    return tp.param.name;
  }
};

}  // namespace talm::testsnow
