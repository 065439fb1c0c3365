// Copies between the copies of the model state: UPDATE takes end-of-step values into a set of
// begin values (the begin-of-sub-step values, or the begin-of-step copies); BACKUP restores the
// end values from the begin-of-sub-step values when a sub-step is to be divided.
#pragma once

#include "model/model.h"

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

BeginState subStepBegin(Model& model);  // TS, MAT, ... (begin of the current sub-step)
BeginState stepBegin(Model& model);     // BTS, BMAT, ... (begin of the whole step)

// begin = end over the current counts of every material; PCAN for every plant.
void UPDATE(Model& model, const BeginState& begin);

// end = begin-of-sub-step over the current counts; PCANDT only when there is a canopy.
void BACKUP(Model& model);

}  // namespace talm
