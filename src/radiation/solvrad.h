// Solver of the two-stream level system of a stack of layers: downward and upward diffuse
// flux at every level between layers, used for short-wave and long-wave exchange alike.
#pragma once

#include "model/array.h"

namespace talm {

inline constexpr int MXLAYR = 20;                // layers of one level system
inline constexpr int MXLEVEL = MXLAYR + 1;       // levels (fluxes RD, RU)
inline constexpr int MXRADEQ = 2 * MXLAYR + 2;   // equations (A, B, C, D)

using RadEquations = Array1<float, MXRADEQ>;
using RadLevels = Array1<float, MXLEVEL>;

// NLAYR layers (1 .. MXLAYR), levels 1 .. NLAYR+1 from the top; unknowns ordered RD(1), RU(1),
// RD(2), RU(2), ...:
//   equation 2k-1: A RD(k-1) + B RD(k) + C RU(k)   = D  (downward flux at level k; A(1) = C(1) = 0)
//   equation 2k:   A RD(k)   + B RU(k) + C RU(k+1) = D  (upward flux at level k; no C in the last)
// Gaussian elimination without pivoting; A, B, C, D are destroyed. Sets RD, RU(1 .. NLAYR+1).
void SOLVRAD(int NLAYR, RadEquations& A, RadEquations& B, RadEquations& C, RadEquations& D,
             RadLevels& RD, RadLevels& RU);

}  // namespace talm
