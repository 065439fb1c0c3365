// New snow: density from the wet-bulb temperature (or as given), burial of leaf water, melt on
// a warm surface before a pack exists, then the snow tops up the surface node and the rest
// becomes new nodes of the target thickness above the old ones.
#include "snow/nwsnow.h"

#include <algorithm>
#include <cmath>

#include "model/topmaterial.h"
#include "properties/soilht.h"
#include "residue/resht.h"
#include "snow/wbsnow.h"

namespace talm {

int snowNodeLimit(int NC, int NR, int NS) {
  return std::min(MXSNOW, MXROWS - (NC + NR + NS - 1));
}

namespace {

// Density of new snow (kg/m3): as given (SNODEN relative to water, > 0), else from the wet-bulb
// temperature of the air it falls through.
float newSnowDensity(float TWBULB, float SNODEN, float RHOL) {
  float DENSTY = 50.0f;
  if (SNODEN > 0.0f)
    DENSTY = SNODEN * RHOL;
  else if (TWBULB > -15.0f)
    DENSTY = 50.0f + 1.7f * std::pow(TWBULB + 15.0f, 1.5f);
  return DENSTY;
}

// The buried share of the canopy height brings its leaf water into the snow (SNOW, m of water,
// at the depth DEPTH, m), which becomes denser.
void buryLeafWater(Canopy& can, float DEPTH, float& SNOW, float& DENSTY, float RHOL) {
  float TOTAL = 0.0f;
  for (int J = 1; J <= can.NPLANT; ++J) {
    const float CHANGE = std::min(can.PCANDT(J) * DEPTH / can.ZC(can.NC + 1), can.PCANDT(J));
    can.PCANDT(J) -= CHANGE;
    TOTAL += CHANGE;
  }
  SNOW += TOTAL;
  DENSTY = SNOW * RHOL / DEPTH;
}

// No pack yet: the snow first cools the surface node beneath (residue or soil) to 0 C, melting
// MELT (m of water) of it. False when all of the snow melts, with the node left at what that
// melt leaves it.
bool meltOnWarmGround(Residue& res, Soil& soil, float TWBULB, float DENSTY, float& SNOW,
                      float& DEPTH, float& MELT, const SLPARM& SL, const CONSTN& CN) {
  const float RHOL = CN.RHOL;
  float* T = nullptr;  // temperature of that node (C)
  float H = 0.0f;      // its heat capacity per unit area (J/m2/K)
  if (res.NR > 0) {
    Array1<float, MXRES + 1> CRES;
    RESHT(res.NR, CRES, res.GMCDT, res.RHOR, CN);
    H = CRES(1) * res.ZR(2) / 2.0f;
    T = &res.TRDT(1);
  } else {
    Array1<float, MXSOIL> CS;
    SOILHT(soil.NS, CS, soil.VLCDT, soil.VICDT, soil.TSDT, soil.MATDT, soil.CONCDT, SL, CN);
    H = CS(1) * soil.ZS(2) / 2.0f;
    T = &soil.TSDT(1);
  }
  if (*T > 0.0f) {
    const float LATENT = RHOL * CN.LF - RHOL * CN.CI * TWBULB;  // J/m3 of water
    MELT = H * *T / LATENT;
    SNOW -= MELT;
    DEPTH -= MELT * RHOL / DENSTY;
    if (SNOW <= 0.0f) {  // all new snow melts and no pack is created
      MELT += SNOW;
      *T -= LATENT * MELT / H;
      return false;
    }
    *T = 0.0f;
  }
  return true;
}

// Existing pack: the new snow tops up node 1 towards the target thickness; a full pack (LIMIT
// nodes) or a thin top node takes it all. DEPTH (m) is what is left for new nodes. Cold new snow
// refreezes liquid of a wet node 1, which also leaves the begin-of-step liquid DLW.
void topUpSurfaceNode(Snow& sn, Array1<float, MXSNOW + 1>& DLW, float TWBULB, float DENSTY,
                      int LIMIT, float& DEPTH, const CONSTN& CN, const SPWATR& SW) {
  const float RHOL = CN.RHOL;
  const float THICK = SW.THICK;
  float DNS = 0.0f;  // new snow joining node 1 (m)
  if (sn.NSP >= LIMIT || sn.DZSP(1) + DEPTH <= 1.55f * THICK) {
    DNS = DEPTH;
    DEPTH = 0.0f;
  } else if (sn.DZSP(1) <= THICK) {
    DNS = THICK - sn.DZSP(1);
    DEPTH -= DNS;
  } else {
    return;
  }
  const float WEI = sn.RHOSP(1) * sn.DZSP(1) / RHOL;
  const float WENS = DENSTY * DNS / RHOL;
  float WEL = WEI + WENS;
  sn.DZSP(1) += DNS;
  sn.RHOSP(1) = RHOL * WEL / sn.DZSP(1);
  sn.TSPDT(1) = (WENS * TWBULB + WEI * sn.TSPDT(1)) / WEL;
  if (sn.ICESPT(1) == 1) {
    // The cold of the mixture refreezes liquid of the node; the frozen water also leaves
    // the begin-of-step liquid, so that the step's melt is not counted again.
    const float FREEZE = -sn.TSPDT(1) * CN.CI * WEL / CN.LF;
    if (sn.DLWDT(1) > FREEZE) {
      sn.DLWDT(1) -= FREEZE;
      DLW(1) -= FREEZE;
      WEL += FREEZE;
      sn.RHOSP(1) = RHOL * WEL / sn.DZSP(1);
      sn.TSPDT(1) = 0.0f;
    } else {
      sn.TSPDT(1) += sn.DLWDT(1) * CN.LF / (CN.CI * WEL);
      WEL += sn.DLWDT(1);
      DLW(1) -= sn.DLWDT(1);
      sn.RHOSP(1) = RHOL * WEL / sn.DZSP(1);
      sn.DLWDT(1) = 0.0f;
      sn.ICESPT(1) = 0;
    }
  }
}

// New nodes for the snow DEPTH (m) at the target thickness, within LIMIT nodes in all, above
// the existing ones, which move down; node 1 takes what the nodes of the target thickness leave.
// Returns the number of new nodes (NSP is not yet counted up).
int addNewNodes(Snow& sn, Array1<float, MXSNOW + 1>& DLW, Array1<float, MXSNOW + 1>& TQVSP,
                float TWBULB, float DENSTY, float DEPTH, int LIMIT, float THICK) {
  const int NSP = sn.NSP;
  // Number of new nodes, within the capacity of the column.
  int NWLAYR = static_cast<int>(DEPTH / THICK);
  const float EXTRA = DEPTH - static_cast<float>(NWLAYR) * THICK;
  if (EXTRA > 0.55f * THICK) ++NWLAYR;
  if (EXTRA > 0.0f && NWLAYR == 0) NWLAYR = 1;
  NWLAYR = std::max(0, std::min(NWLAYR, LIMIT - NSP));

  // The existing nodes move down below the new ones.
  if (NSP > 0 && NWLAYR > 0) {
    sn.TSPDT(NSP + 1 + NWLAYR) = sn.TSPDT(NSP + 1);
    for (int I = NSP; I >= 1; --I) {
      const int K = I + NWLAYR;
      sn.RHOSP(K) = sn.RHOSP(I);
      sn.TSPDT(K) = sn.TSPDT(I);
      DLW(K) = DLW(I);
      sn.DLWDT(K) = sn.DLWDT(I);
      sn.ICESPT(K) = sn.ICESPT(I);
      sn.DZSP(K) = sn.DZSP(I);
      TQVSP(K) = TQVSP(I);
    }
  }

  // The new nodes.
  for (int I = 1; I <= NWLAYR; ++I) {
    sn.DZSP(I) = I == 1 ? DEPTH - static_cast<float>(NWLAYR - 1) * THICK : THICK;
    sn.RHOSP(I) = DENSTY;
    sn.TSPDT(I) = TWBULB;
    DLW(I) = 0.0f;
    sn.DLWDT(I) = 0.0f;
    sn.ICESPT(I) = 0;
    TQVSP(I) = 0.0f;
  }
  return NWLAYR;
}

}  // namespace

void NWSNOW(Snow& sn, Array1<float, MXSNOW + 1>& DLW, Array1<float, MXSNOW + 1>& TQVSP,
            float TWBULB, float SNOW, float SNODEN, float& MELT, Canopy& can, Residue& res,
            Soil& soil, const SLPARM& SL, const CONSTN& CN, const SPWATR& SW) {
  const float RHOL = CN.RHOL;
  const int LIMIT = snowNodeLimit(can.NC, res.NR, soil.NS);

  // Density and depth of the new snow.
  float DENSTY = newSnowDensity(TWBULB, SNODEN, RHOL);  // kg/m3
  float DEPTH = SNOW * RHOL / DENSTY;                   // m of snow
  if (can.NC > 0) buryLeafWater(can, DEPTH, SNOW, DENSTY, RHOL);

  // Melt on warm ground before a pack exists, or the top node of an existing pack topped up.
  MELT = 0.0f;
  if (sn.NSP == 0) {
    if (!meltOnWarmGround(res, soil, TWBULB, DENSTY, SNOW, DEPTH, MELT, SL, CN)) return;
  } else {
    topUpSurfaceNode(sn, DLW, TWBULB, DENSTY, LIMIT, DEPTH, CN, SW);
  }

  // The rest becomes new nodes; a new pack lies on the residue or the soil.
  const int NWLAYR = addNewNodes(sn, DLW, TQVSP, TWBULB, DENSTY, DEPTH, LIMIT, SW.THICK);
  if (sn.NSP == 0 && NWLAYR > 0)
    sn.TSPDT(NWLAYR + 1) = surfaceTemperatureDT(topMaterial(0, res.NR), sn, res, soil);
  sn.NSP += NWLAYR;
  snowDepths(sn);
}

}  // namespace talm
