// The day's driving data, hour by hour, and the day's sky and sun.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

// The day's driving data, slot h = the hour (or step) ending at hour h.
struct Driving {
  Array1<float, MXHOUR> SUNHOR{};   // solar radiation on a horizontal surface (W/m2)
  Array1<float, MXHOUR> TMPDAY{};   // air temperature (C)
  Array1<float, MXHOUR> WINDAY{};   // wind speed, at least 0.5 (m/s)
  Array1<float, MXHOUR> HUMDAY{};   // relative humidity (fraction)
  Array1<float, MXHOUR> PRECIP{};   // precipitation (m of water)
  Array1<float, MXHOUR> SNODEN{};   // density of new snow relative to water, 0 when not given (-)
  Array1<float, MXHOUR> SOITMP{};   // lower boundary temperature (C)
  Array1<float, MXHOUR> VLCDAY{};   // lower boundary water content (m3/m3) or potential (m)
  Array2<float, MXSOIL, MXHOUR> SOILXT{};  // external water sink per soil node (m/s)
  float CLOUDS = 0.0f;              // cloud cover of the day (fraction)
  float DECLIN = 0.0f;              // solar declination (rad)
  float HAFDAY = 0.0f;              // half-day length, sunrise to noon (rad)
};

}  // namespace talm
