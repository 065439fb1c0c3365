// State of the surface residue: its nodes, their prognostic state in its three copies, and the
// description of the layer.
#pragma once

#include <tuple>

#include "model/array.h"
#include "model/capacities.h"
#include "model/prognostic.h"

namespace talm {

// Surface residue; entry NR+1 is the interface with the soil.
struct Residue {
  int NR = 0;                          // number of residue nodes (-)
  Array1<float, MXRES + 1> ZR{};       // node depth below the residue surface (m)
  Array1<float, MXRES + 1> RHOR{};     // residue density of the node (kg/m3)
  Array1<float, MXRES + 1> TR{};       // temperature, begin of sub-step (C)
  Array1<float, MXRES + 1> TRDT{};     // temperature, end of step (C)
  Array1<float, MXRES + 1> BTR{};      // temperature, begin of step (C)
  Array1<float, MXRES + 1> VAPR{};     // vapour density, begin of sub-step (kg/m3)
  Array1<float, MXRES + 1> VAPRDT{};   // vapour density, end of step (kg/m3)
  Array1<float, MXRES + 1> BVAPR{};    // vapour density, begin of step (kg/m3)
  Array1<float, MXRES + 1> GMC{};      // water content, begin of sub-step (kg/kg)
  Array1<float, MXRES + 1> GMCDT{};    // water content, end of step (kg/kg)
  Array1<float, MXRES + 1> BGMC{};     // water content, begin of step (kg/kg)
  int NRCHANG = 0;                     // 0 = description constant; > 0 = from the residue file (-)
  float ZRTHIK = 0.0f;                 // thickness of the residue layer (m)
  float RLOAD = 0.0f;                  // residue loading (kg/m2)
  float COVER = 0.0f;                  // fraction of the ground covered by residue (-)
  float ALBRES = 0.0f;                 // albedo of the residue (-)
  float RESCOF = 0.0f;                 // vapour transfer resistance between residue and its air (s/m)
  float RESTKB = 0.0f;                 // wind coefficient of the thermal convection in the residue (-)
  float GMCMAX = 0.0f;                 // largest water content of residue, in equilibrium at 0.999 (kg/kg)
};

// The prognostic variables of the residue: begin of sub-step, end of step, begin of step
inline constexpr std::tuple RESIDUE_STATE{
    Prognostic{&Residue::TR, &Residue::TRDT, &Residue::BTR},
    Prognostic{&Residue::VAPR, &Residue::VAPRDT, &Residue::BVAPR},
    Prognostic{&Residue::GMC, &Residue::GMCDT, &Residue::BGMC},
};

}  // namespace talm
