// Radiation results of the step, and the heat and water sources of the nodes.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

// Radiation results, W/m2 of ground, positive when gained; heat sources (W/m2) and
// water sources (kg/m2/s) of the nodes.
struct Radiation {
  Array2<float, MXPLNT + 1, MXCAN> SWCAN{};  // short-wave absorbed per species and layer (W/m2)
  Array1<float, MXSNOW + 1> SWSNOW{};        // short-wave absorbed per snow node (W/m2)
  Array1<float, MXRES + 1> SWRES{};          // short-wave absorbed per residue node (W/m2)
  float SWSOIL = 0.0f;                       // short-wave absorbed by the soil surface (W/m2)
  Array1<float, MXCAN + 1> SWDOWN{};         // downward short-wave above each level (W/m2)
  Array1<float, MXCAN + 1> SWUP{};           // upward short-wave above each level (W/m2)
  Array2<float, MXPLNT + 1, MXCAN> LWCAN{};  // long-wave absorbed per species and layer (W/m2)
  float LWSNOW = 0.0f;                       // long-wave absorbed by the whole pack (W/m2)
  Array1<float, MXRES + 1> LWRES{};          // long-wave absorbed per residue node (W/m2)
  float LWSOIL = 0.0f;                       // long-wave absorbed by the soil surface (W/m2)
  Array1<float, MXCAN + 1> LWDOWN{};         // downward long-wave above each level (W/m2)
  Array1<float, MXCAN + 1> LWUP{};           // upward long-wave above each level (W/m2)
  Array1<float, MXSNOW + 1> SSP{};           // heat source per snow node (W/m2)
  Array1<float, MXRES + 1> SR{};             // heat source per residue node (W/m2)
  Array1<float, MXSOIL> SS{};                // heat source per soil node (W/m2)
  Array1<float, MXRES + 1> UR{};             // water source per residue node (kg/m2/s)
  Array1<float, MXSOIL> US{};                // water source per soil node (m/s)
};

}  // namespace talm
