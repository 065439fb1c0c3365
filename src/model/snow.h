// State of the snowpack: its layers, their prognostic state in its copies, and the lag store of
// the outflow.
#pragma once

#include <tuple>

#include "model/array.h"
#include "model/capacities.h"
#include "model/prognostic.h"

namespace talm {

// Snowpack; entry NSP+1 holds the interface with the material below.
struct Snow {
  int NSP = 0;                          // number of snow nodes (-)
  Array1<float, MXSNOW + 1> ZSP{};      // node depth below the snow surface (m)
  Array1<float, MXSNOW + 1> DZSP{};     // layer thickness (m)
  Array1<float, MXSNOW + 1> RHOSP{};    // ice density of the layer (kg/m3)
  Array1<float, MXSNOW + 1> TSP{};      // temperature, begin of sub-step (C)
  Array1<float, MXSNOW + 1> TSPDT{};    // temperature, end of step (C)
  Array1<float, MXSNOW + 1> BTSP{};     // temperature, begin of step (C)
  Array1<float, MXSNOW + 1> DLW{};      // liquid water, begin of sub-step (m of water)
  Array1<float, MXSNOW + 1> DLWDT{};    // liquid water, end of step (m of water)
  Array1<float, MXSNOW + 1> BDLW{};     // liquid water, begin of step (m of water)
  Array1<int, MXSNOW + 1> ICESP{};      // 1 = layer at 0 C holding liquid water, begin of sub-step (-)
  Array1<int, MXSNOW + 1> ICESPT{};     // 1 = layer at 0 C holding liquid water, end of step (-)
  Array1<float, 11> WLAG{};             // outflow lag store per lag hour (m of water)
  float STORE = 0.0f;                   // liquid water held back in the pack (m of water)
  float SNOWEX = 0.0f;                  // ponded water that came from a removed thin pack (m of water)
  int ISNOTMP = 1;                      // rain or snow decided by: 1 air, otherwise wet-bulb temperature (-)
  float SNOTMP = 0.0f;                  // largest deciding temperature for snowfall (C)
  float ZMSP = 0.0f;                    // roughness length for momentum of the snow surface (m)
  float ZHSP = 0.0f;                    // roughness length for heat of the snow surface (m)
};

// The prognostic variables of the snowpack: begin of sub-step, end of step, begin of step
// The liquid-water flags have no begin-of-step copy of their own: the step begins from ICESP.
inline constexpr std::tuple SNOW_STATE{
    Prognostic{&Snow::TSP, &Snow::TSPDT, &Snow::BTSP},
    Prognostic{&Snow::DLW, &Snow::DLWDT, &Snow::BDLW},
    Prognostic{&Snow::ICESP, &Snow::ICESPT, &Snow::ICESP},
};

}  // namespace talm
