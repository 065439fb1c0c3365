// Constructed columns for the precipitation and snowpack tests: a uniform soil profile, packs of
// given nodes, and the water held in each material, so that balances can be closed.
#pragma once

#include "control/model.h"
#include "properties/matvl.h"
#include "properties/soils.h"
#include "snow/wbsnow.h"

namespace talm::testcolumns {

// Uniform Campbell soil of NS nodes DZ apart at water content VLC and temperature TS.
inline void uniformSoil(Model& m, int NS, float DZ, float VLC, float TS) {
  m.slparm = testsoils::campbell(NS);
  m.soil.NS = NS;
  for (int I = 1; I <= NS; ++I) {
    m.soil.ZS(I) = DZ * static_cast<float>(I - 1);
    m.soil.VLCDT(I) = VLC;
    m.soil.VICDT(I) = 0.0f;
    m.soil.ICESDT(I) = 0;
    m.soil.TSDT(I) = TS;
    MATVL1(I, m.soil.MATDT(I), VLC, m.slparm);
  }
}

// A model with an hourly step, site pressure and a uniform soil.
inline Model column(float VLC = 0.3f, float TS = 5.0f) {
  Model m;
  m.constn.PRESUR = 101300.0f;
  m.step.W = TimeWeights{0.6f, 0.4f, 3600.0f};
  m.site.PONDMX = 0.005f;
  uniformSoil(m, 30, 0.05f, VLC, TS);
  return m;
}

// A pack of NSP equal dry nodes of thickness DZ, density RHO and temperature T; DLW copies DLWDT.
inline void pack(Snow& sn, Array1<float, MXSNOW + 1>& DLW, int NSP, float DZ, float RHO,
                 float T) {
  sn.NSP = NSP;
  for (int I = 1; I <= NSP; ++I) {
    sn.DZSP(I) = DZ;
    sn.RHOSP(I) = RHO;
    sn.TSPDT(I) = T;
    sn.DLWDT(I) = 0.0f;
    sn.ICESPT(I) = 0;
    DLW(I) = 0.0f;
  }
  snowDepths(sn);
}

// Widening for the balances, which the tests close in double precision.
inline double D(float x) { return static_cast<double>(x); }

// Thickness a soil node stands for in the infiltration (m).
inline double soilNodeThickness(const Soil& s, int I) {
  if (I == 1) return (D(s.ZS(2)) - D(s.ZS(1))) / 2.0;
  return (D(s.ZS(I + 1)) - D(s.ZS(I - 1))) / 2.0;
}

// Water in the soil nodes 1 .. NS-1, liquid plus ice as water (m).
inline double soilWater(const Model& m) {
  double w = 0.0;
  for (int I = 1; I < m.soil.NS; ++I)
    w += (D(m.soil.VLCDT(I)) + D(m.soil.VICDT(I)) * D(m.constn.RHOI) / D(m.constn.RHOL)) *
         soilNodeThickness(m.soil, I);
  return w;
}

// Ice of the pack (m of water).
inline double snowIce(const Snow& sn, const CONSTN& CN) {
  double w = 0.0;
  for (int I = 1; I <= sn.NSP; ++I) w += D(sn.RHOSP(I)) * D(sn.DZSP(I)) / D(CN.RHOL);
  return w;
}

// Water of the pack with the liquid LIQ of its nodes, plus the lag store (m).
inline double snowWater(const Snow& sn, const Array1<float, MXSNOW + 1>& LIQ, const CONSTN& CN) {
  double w = snowIce(sn, CN) + D(sn.STORE);
  for (int I = 1; I <= sn.NSP; ++I) w += D(LIQ(I));
  for (int J = 1; J <= sn.WLAG.capacity(); ++J) w += D(sn.WLAG(J));
  return w;
}

// Thickness a residue node stands for (m).
inline double residueNodeThickness(const Residue& r, int I) {
  const int NR = r.NR;
  if (I == 1) return NR != 1 ? (D(r.ZR(2)) - D(r.ZR(1))) / 2.0 : D(r.ZR(2)) - D(r.ZR(1));
  if (I == NR) return (D(r.ZR(NR)) - D(r.ZR(NR - 1))) / 2.0 + D(r.ZR(NR + 1)) - D(r.ZR(NR));
  return (D(r.ZR(I + 1)) - D(r.ZR(I - 1))) / 2.0;
}

// Water held by the residue (m).
inline double residueWater(const Model& m) {
  double w = 0.0;
  for (int I = 1; I <= m.residue.NR; ++I)
    w += D(m.residue.GMCDT(I)) * D(m.residue.RHOR(I)) * residueNodeThickness(m.residue, I) /
         D(m.constn.RHOL);
  return w;
}

// Water held by the canopy: on living leaves and in dead material (m).
inline double canopyWater(const Model& m) {
  double w = 0.0;
  for (int J = 1; J <= m.canopy.NPLANT; ++J) {
    if (m.plants.ITYPE(J) != 0) {
      w += D(m.canopy.PCANDT(J));
      continue;
    }
    for (int I = 1; I <= m.canopy.NC; ++I)
      w += D(m.canopy.WCANDT(I)) * D(m.canopyStructure.DRYCAN(J, I)) / D(m.constn.RHOL);
  }
  return w;
}

}  // namespace talm::testcolumns
