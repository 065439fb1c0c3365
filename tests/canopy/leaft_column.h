// A small canopy over a soil column for the tests of the leaf solution and the canopy balances:
// NC layers of one transpiring species (more species can be added), in daylight, well watered.
#pragma once

#include <cmath>

#include "canopy/ebcan.h"
#include "canopy/leaft.h"
#include "canopy/wbcan.h"
#include "control/model.h"
#include "properties/vslope.h"

namespace talm::canopytest {

struct Column {
  Model m;
  LeaftSaved leaf;
  CantkSaved tk;
  EbcanSaved eb;
  WbcanSaved wb;
  LeafLayers ly;
  Array1<float, MXPLNT + 1> TRNSP{};
  Array1<float, MXSOIL> XTRACT{};

  CanopyEnvironment env() const {
    return CanopyEnvironment{m.step,       m.plants,      m.canopyStructure, m.roughness,
                             m.transmission, m.lwrbalSaved, m.turbulence,     m.radiation,
                             m.soil,       m.constn,      m.lwrcof};
  }
  // One call of the leaf solution at iteration ITER.
  void leaft(int ITER) {
    m.step.ITER = ITER;
    LEAFT(env(), m.canopy, leaf, TRNSP, XTRACT, ly);
  }
};

inline float saturated(float T) {
  float S = 0.0f, SATV = 0.0f;
  VSLOPE(S, SATV, T, CONSTN{});
  return SATV;
}

// Sets the layers of species J: leaf area L per layer, dry mass D per layer, ITYPE.
inline void setSpecies(Column& c, int J, int ITYPE, float L, float D) {
  Model& m = c.m;
  const int NC = m.canopy.NC;
  m.plants.ITYPE(J) = ITYPE;
  m.plants.DCHAR(J) = 0.02f;
  m.plants.RSTOM0(J) = 100.0f;
  m.plants.RSTEXP(J) = 5.0f;
  m.plants.PLEAF0(J) = -200.0f;
  m.plants.RLEAF0(J) = ITYPE == 0 ? 0.0f : 1.0e-5f;
  m.plants.RROOT0(J) = ITYPE == 0 ? 0.0f : 2.0e-5f;
  m.plants.TCCRIT(J) = 2.0f;
  CanopyStructure& cs = m.canopyStructure;
  cs.TOTLAI(J) = L * static_cast<float>(NC);
  for (int I = 1; I <= NC; ++I) {
    cs.CANLAI(J, I) = L;
    cs.DRYCAN(J, I) = D;
    cs.RLEAF(J, I) = ITYPE == 0 || L <= 0.0f ? 0.0f : m.plants.RLEAF0(J) / static_cast<float>(NC);
    m.transmission.DIFKL(J, I) = 0.8f * L;
  }
  cs.TOTROT(J) = ITYPE == 0 ? 0.0f : 1.0f;
  for (int K = 1; K <= m.soil.NS; ++K) {
    cs.ROOTDN(J, K) = (ITYPE != 0 && K <= 4) ? 0.25f : 0.0f;
    cs.RROOT(J, K) = m.plants.RROOT0(J) * cs.ROOTDN(J, K);
  }
  for (int I = 1; I <= NC; ++I) {
    float SUM = 0.0f;
    for (int K = 1; K <= m.canopy.NPLANT; ++K) SUM += m.transmission.DIFKL(K, I);
    m.transmission.DIFKL(m.canopy.NPLANT + 1, I) = SUM;
  }
  m.roughness.IEVAP(J) = ITYPE == 0 ? 0 : 1;
}

// NC layers 0.25 m apart over soil, air at 20 C and 60 % humidity, leaves at 20 C.
inline Column makeColumn(int NC, int NPLANT = 1, float TAIR = 20.0f) {
  Column c;
  Model& m = c.m;
  m.constn.PRESUR = 96000.0f;
  m.step.W = TimeWeights{0.6f, 0.4f, 3600.0f};
  m.step.ITER = 1;
  m.plants.ISTOMATE = 1;
  m.plants.CANMA = -53.72f;
  m.plants.CANMB = 1.32f;
  Canopy& can = m.canopy;
  can.NC = NC;
  can.NPLANT = NPLANT;
  for (int I = 1; I <= NC + 1; ++I) {
    can.ZC(I) = 0.25f * static_cast<float>(I - 1);
    can.TC(I) = can.TCDT(I) = TAIR;
    can.VAPC(I) = can.VAPCDT(I) = 0.6f * saturated(TAIR);
  }
  for (int I = 1; I <= NC; ++I) {
    m.transmission.TDIFFC(I) = 0.5f;
    for (int J = 1; J <= NPLANT; ++J) can.TLC(J, I) = can.TLCDT(J, I) = TAIR;
    can.WCAN(I) = can.WCANDT(I) = 0.3f;
  }
  Roughness& rg = m.roughness;
  const float H = can.ZC(NC + 1);
  rg.ZERO = 0.77f * H * 0.75f;
  rg.ZM = 0.13f * H;
  rg.ZH = 0.2f * rg.ZM;
  rg.ZMSUB = 0.005f;
  rg.ZHSUB = 0.001f;
  rg.ZERSUB = 0.0f;
  Turbulence& tb = m.turbulence;
  tb.USTAR = 0.3f;
  for (int I = 1; I <= NC + 1; ++I)
    tb.WINDC(I) = 2.0f * std::exp(-0.4f * static_cast<float>(I - 1));
  Soil& s = m.soil;
  s.NS = 6;
  for (int K = 1; K <= s.NS; ++K) {
    s.ZS(K) = 0.1f * static_cast<float>(K - 1);
    s.MAT(K) = s.MATDT(K) = -5.0f;
    s.TS(K) = s.TSDT(K) = TAIR;
  }
  for (int I = 1; I <= NC; ++I) {
    for (int J = 1; J <= NPLANT; ++J) {
      m.radiation.SWCAN(J, I) = 120.0f / static_cast<float>(I);
      m.radiation.LWCAN(J, I) = -30.0f;
    }
  }
  for (int I = 1; I <= NC + 1; ++I) m.radiation.SWDOWN(I) = 500.0f / static_cast<float>(I);
  for (int J = 1; J <= NPLANT; ++J) setSpecies(c, J, 1, 1.0f, 0.1f);
  m.lwrbalSaved.TLCLWR = can.TLCDT;
  return c;
}

}  // namespace talm::canopytest
