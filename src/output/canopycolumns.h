// Columns of the canopy layer files: a fixed number n of columns for the bottom n layers of the
// canopy, with markers for the positions of absent layers (above the canopy top when it has
// fewer layers, and at the bottom for the layers buried by snow).
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "textio/values.h"

namespace talm {

// Number of layer columns asked for by a switch: its magnitude, at most the MXCAN layers a
// canopy can have (the record layouts hold no more).
int canopyColumnCount(int LVLOUT);

// Appends the n columns of one quantity given per layer, layer 1 at the canopy top: NZTOP
// markers, the present layers from the top down, NZBTM markers for the NCMAX - NC buried
// layers. When the present layers do not all fit, the lowest ones that fit are written.
void appendCanopyColumns(Numbers& values, const Array1<float, MXCAN + 1>& layer, int n, int NC,
                         int NCMAX, float marker);

// Appends the header labels of n layer columns: `top`, n - 2 dashes, "BOTTOM" (n > 1).
void appendLayerLabels(Values& values, int n, const char* top);

}  // namespace talm
