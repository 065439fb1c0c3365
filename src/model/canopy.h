// State of the plant canopy: its layers, the air and leaf state in its three copies, the water
// of the dead material and the water intercepted by each species.
#pragma once

#include <tuple>

#include "model/array.h"
#include "model/capacities.h"
#include "model/prognostic.h"

namespace talm {

// Plant canopy; level NC+1 of the per-level arrays is the surface beneath the canopy.
struct Canopy {
  int NC = 0;                                 // number of canopy layers (-)
  int NPLANT = 0;                             // number of plant species (-)
  Array1<float, MXCAN + 1> ZC{};              // node depth below the canopy top (m)
  Array1<float, MXCAN + 1> TC{};              // canopy air temperature, begin of sub-step (C)
  Array1<float, MXCAN + 1> TCDT{};            // canopy air temperature, end of step (C)
  Array1<float, MXCAN + 1> BTC{};             // canopy air temperature, begin of step (C)
  Array1<float, MXCAN + 1> VAPC{};            // canopy air vapour density, begin of sub-step (kg/m3)
  Array1<float, MXCAN + 1> VAPCDT{};          // canopy air vapour density, end of step (kg/m3)
  Array1<float, MXCAN + 1> BVAPC{};           // canopy air vapour density, begin of step (kg/m3)
  Array2<float, MXPLNT, MXCAN> TLC{};         // leaf temperature TLC(J,I), begin of sub-step (C)
  Array2<float, MXPLNT, MXCAN> TLCDT{};       // leaf temperature, end of step (C)
  Array2<float, MXPLNT, MXCAN> BTLC{};        // leaf temperature, begin of step (C)
  Array1<float, MXCAN> WCAN{};                // water content of dead material, begin of sub-step (kg/kg)
  Array1<float, MXCAN> WCANDT{};              // water content of dead material, end of step (kg/kg)
  Array1<float, MXCAN> BWCAN{};               // water content of dead material, begin of step (kg/kg)
  Array1<float, MXPLNT> PCAN{};               // intercepted water per species, begin of sub-step (m)
  Array1<float, MXPLNT> PCANDT{};             // intercepted water per species, end of step (m)
  Array1<float, MXPLNT> BPCAN{};              // intercepted water per species, begin of step (m)
};

// The prognostic variables of the canopy: begin of sub-step, end of step, begin of step
// (the leaf temperatures by species and layer; the intercepted water by species).
inline constexpr std::tuple CANOPY_STATE{
    Prognostic{&Canopy::TC, &Canopy::TCDT, &Canopy::BTC},
    Prognostic{&Canopy::VAPC, &Canopy::VAPCDT, &Canopy::BVAPC},
    Prognostic{&Canopy::TLC, &Canopy::TLCDT, &Canopy::BTLC},
    Prognostic{&Canopy::WCAN, &Canopy::WCANDT, &Canopy::BWCAN},
    Prognostic{&Canopy::PCAN, &Canopy::PCANDT, &Canopy::BPCAN, Extent::Species},
};

}  // namespace talm
