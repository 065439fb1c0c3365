// One set of begin values of every material, as references into the state: the values a step
// or sub-step started from, which the balances and the water accounting compare the end values with.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

// One set of begin values: the begin-of-sub-step arrays (TS, MAT, ...) or the begin-of-step
// copies (BTS, BMAT, ..., with the snow liquid-water flags still ICESP).
struct BeginState {
  Array1<float, MXSOIL>& TS;
  Array1<float, MXSOIL>& MAT;
  Array1<float, MXSOIL>& VLC;
  Array1<float, MXSOIL>& VIC;
  Array1<int, MXSOIL>& ICES;
  Array2<float, MXSALT, MXSOIL>& SALT;
  Array2<float, MXSALT, MXSOIL>& CONC;
  Array1<float, MXRES + 1>& TR;
  Array1<float, MXRES + 1>& VAPR;
  Array1<float, MXRES + 1>& GMC;
  Array1<int, MXSNOW + 1>& ICESP;
  Array1<float, MXSNOW + 1>& TSP;
  Array1<float, MXSNOW + 1>& DLW;
  Array1<float, MXCAN + 1>& TC;
  Array1<float, MXCAN + 1>& VAPC;
  Array1<float, MXCAN>& WCAN;
  Array2<float, MXPLNT, MXCAN>& TLC;
  Array1<float, MXPLNT>& PCAN;
};

}  // namespace talm
