// Small soil columns for the soil balance tests, set up directly in the model structs: Campbell
// soil (air entry -0.5 m, saturation 0.5, b = 5), nodes 0.1 m apart from the surface down.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "control/model.h"
#include "properties/matvl.h"
#include "properties/soils.h"
#include "soil/ebsoil.h"
#include "soil/wbsoil.h"

namespace talm::testcolumns {

struct Column {
  Soil S;
  SLPARM SL;
  CONSTN CN;
  StepControl SC;
  Radiation RAD;
  Site SITE;
  Fluxes FX;
  Systems SYS;
  SoilTkSaved TK;
  EbsoilSaved EB;
  WbsoilSaved WB;

  explicit Column(int ns, float dz = 0.1f) : SL(testsoils::campbell(ns)) {
    S.NS = ns;
    CN.PRESUR = 95000.0f;
    SC.ITER = 1;
    SC.W = TimeWeights{1.0f, 0.0f, 3600.0f};
    for (int I = 1; I <= ns; ++I) {
      S.ZS(I) = static_cast<float>(I - 1) * dz;
      SL.SAND(I) = 0.4f;
      SL.SILT(I) = 0.4f;
      SL.CLAY(I) = 0.2f;
      setNode(I, -2.0f, 10.0f);
    }
  }
  void setWeights(float wdt) { SC.W = TimeWeights{wdt, 1.0f - wdt, 3600.0f}; }
  // Unfrozen node I at potential mat (m) and temperature t (C), begin and end alike.
  void setNode(int I, float mat, float t) {
    S.MAT(I) = S.MATDT(I) = mat;
    MATVL2(I, mat, S.VLC(I), SL);
    S.VLCDT(I) = S.VLC(I);
    S.VIC(I) = S.VICDT(I) = 0.0f;
    S.ICES(I) = S.ICESDT(I) = 0;
    S.TS(I) = S.TSDT(I) = t;
  }
  // End-of-step potential of node I, with the liquid content that goes with it.
  void setEndPotential(int I, float mat) {
    S.MATDT(I) = mat;
    MATVL2(I, mat, S.VLCDT(I), SL);
  }
  // Hydrostatic end-of-step profile: the hydraulic head MAT - ZS is the same at every node.
  void hydrostatic(float matTop) {
    for (int I = 1; I <= S.NS; ++I) setEndPotential(I, matTop + (S.ZS(I) - S.ZS(1)));
  }
  // The soil rows start at row n, whose entries the material above has started at zero.
  int energy(int n = 1) {
    SYS.A1(n) = SYS.B1(n) = SYS.D1(n) = 0.0f;
    EBSOIL(n, SC, S, RAD, SL, CN, TK, FX, SYS, EB);
    return n;
  }
  // The soil rows start at row n, whose B2 and D2 the material above has started; A2(n) is left
  // as it stands.
  int water(int n = 1, float d2start = 0.0f) {
    SYS.B2(n) = 0.0f;
    SYS.D2(n) = d2start;
    WBSOIL(n, SC, S, RAD, SITE, SL, CN, FX, SYS, WB);
    return n;
  }
};

// Names parameterised cases after their name member.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& tp) const {
    return tp.param.name;
  }
};

}  // namespace talm::testcolumns
