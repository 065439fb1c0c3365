// Which material is on top of the ground, its surface temperature, and the state of a top
// surface as the exchange with the air above and the canopy air beneath it see it.
#pragma once

#include "model/residue.h"
#include "model/snow.h"
#include "model/soil.h"

namespace talm {

// The material at the top of the ground, beneath any canopy: a snowpack covers whatever lies
// under it, a residue covers the soil, and without either the soil surface is bare.
enum class TopMaterial { Snow, Residue, Soil };

// The top material for NSP snow nodes and NR residue nodes; topMaterial(0, NR) is the material
// a snowpack lies on.
constexpr TopMaterial topMaterial(int NSP, int NR) {
  return NSP > 0 ? TopMaterial::Snow : NR > 0 ? TopMaterial::Residue : TopMaterial::Soil;
}

// The end-of-step temperature of the top node of material TOP (C).
inline float surfaceTemperatureDT(TopMaterial TOP, const Snow& SNOW, const Residue& RES,
                                  const Soil& SOIL) {
  switch (TOP) {
    case TopMaterial::Snow:
      return SNOW.TSPDT(1);
    case TopMaterial::Residue:
      return RES.TRDT(1);
    case TopMaterial::Soil:
      break;
  }
  return SOIL.TSDT(1);
}

// State of the top surface of the column as the coupled iteration passes it in.
struct TopSurface {
  float T = 0.0f;      // temperature, begin of sub-step (C)
  float TDT = 0.0f;    // temperature, end of step (C)
  float VAP = 0.0f;    // vapour density at the surface, begin of sub-step (kg/m3)
  float VAPDT = 0.0f;  // vapour density at the surface, end of step (kg/m3)
  int ICE = 0;         // 1 = the node is held at its phase-change temperature (-)
};

}  // namespace talm
