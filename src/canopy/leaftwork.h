// Working values of one call of the leaf solution, shared by its branches: the transpiring
// plant, dead plant material, and living leaves that do not transpire (dry or wet).
#pragma once

#include <bit>
#include <cstdint>

#include "canopy/canopystate.h"
#include "canopy/leaft.h"
#include "model/array.h"
#include "model/canopy.h"
#include "properties/vslope.h"

namespace talm {

struct LeafWork {
  Array1<float, MXSOIL> AVGMAT{};  // soil water potential, time-weighted, at most 0 (m)
  Array1<float, MXCAN> AVGTMP{};   // air temperature of the layer (C)
  Array1<float, MXCAN> AVGVAP{};   // air vapour density of the layer (kg/m3)
  Array1<float, MXCAN> AVGDEF{};   // vapour density deficit of the layer's air (kg/m3)
  Array1<float, MXCAN> DRYDEAD{};  // dry mass of all dead material in the layer (kg/m2)
  Array2<float, MXPLNT, MXCAN> A1LWR{};  // long-wave derivative of the leaves (W/m2/K)
  // Left by the branch of the current species, per layer:
  Array1<float, MXCAN> PEVAP{};   // evaporation of intercepted water (kg/m2/s)
  Array1<float, MXCAN> RSTOM{};   // stomatal resistance (s/m)
  Array1<float, MXCAN> HUMID{};   // relative humidity at the evaporating surface (-)
  Array1<float, MXCAN> VTSLOP{};  // slope of the saturated vapour density at the leaf (kg/m3/K)
  Array1<float, MXCAN> PLEAF{};   // leaf water potential (m)
  Array1<float, MXCAN> SATV{};    // saturated vapour density at the leaf temperature (kg/m3)
  // Per species:
  float SUMET = 0.0f;   // transpiration, or evaporation from dead material (kg/m2/s)
  float SUMEV = 0.0f;   // evaporation of intercepted water (kg/m2/s)
  float FRACTN = 1.0f;  // fraction of the step during which the species transpires (-)
  bool KEPTCHECKED = false;  // whether SV's kept rooted nodes were checked against AVGMAT
};

// Leaf conductance for heat GH (W/m2/K), heat storage CS (W/m2/K) and absorbed radiation Q
// (W/m2) of species J in layer I; GH and CS as the sub-step's first solution set them.
inline float leafGH(const LeaftSaved& SV, int J, int I) { return SV.GH(J, I); }
inline float leafCS(const LeaftSaved& SV, int J, int I) { return SV.CS(J, I); }
// VSLOPE at the temperature T of the long-wave balance of species J's leaves in layer I: taken
// from SV when it was computed at the same temperature (the same bits) before.
inline void leafVapourAt(LeaftSaved& SV, int J, int I, float T, const CONSTN& CN, float& S, float& SATV) {
  LeafVapourAt& V = SV.VAPLWR(J, I);
  if (V.SET == 0 || std::bit_cast<std::uint32_t>(V.T) != std::bit_cast<std::uint32_t>(T)) {
    VSLOPE(V.S, V.SATV, T, CN);
    V.T = T;
    V.SET = 1;
  }
  S = V.S;
  SATV = V.SATV;
}
inline float leafQ(const CanopyEnvironment& E, int J, int I) {
  return E.RAD.SWCAN(J, I) + E.RAD.LWCAN(J, I);
}

// Temperature of leaves that lose no water: their energy balance of storage, exchange with the
// air, linearised long-wave and absorbed radiation closes.
float dryLeafTemperature(const CanopyEnvironment& E, const Canopy& CAN, const LeaftSaved& SV,
                         const LeafWork& WORK, int J, int I);

// Temperature of leaves that lose a given water, whose latent heat LATENT (W/m2) their energy
// balance pays: the water they held and gave before it ran out within the step.
float givenLeafTemperature(const CanopyEnvironment& E, const Canopy& CAN, const LeaftSaved& SV,
                           const LeafWork& WORK, int J, int I, float LATENT);

}  // namespace talm
