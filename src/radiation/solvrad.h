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

// The elimination of SOLVRAD depends on A, B and C alone; for a system whose coefficients stay
// while its right-hand sides change, it is done once (factorRadLevels) and each right-hand side
// is then solved with it (solveRadLevels), by the same operations as SOLVRAD, so to the same bits.
struct RadFactors {
  int NLAYR = 0;
  RadEquations B{}, C{};  // B and C after the elimination
  // Multipliers of layer n: Q1 of equation 2n by 2n-1, Q2 of 2n+1 by 2n-1, Q3 of 2n+1 by 2n;
  // Q1(NLAYR+1) that of the last equation by the one before.
  RadLevels Q1{}, Q2{}, Q3{};
};
void factorRadLevels(int NLAYR, RadEquations& A, const RadEquations& B, const RadEquations& C,
                     RadFactors& F);
// D is destroyed; sets RD, RU(1 .. F.NLAYR+1).
void solveRadLevels(const RadFactors& F, RadEquations& D, RadLevels& RD, RadLevels& RU);

}  // namespace talm
