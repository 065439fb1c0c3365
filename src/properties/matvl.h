// Soil water retention of a node: matric potential from liquid water content and back, and the
// slope of the curve, for the retention model IWRC of the profile (1 Campbell, 2 Brooks-Corey,
// 3 van Genuchten). Potentials are heads (m, negative when unsaturated), contents m3/m3.
#pragma once

#include "model/constants.h"

namespace talm {

// Effective saturation at the air-entry potential of node I's plain van Genuchten curve,
// (1 + |alpha psi_e|^n)^-m: the curve is divided by it so that it reaches saturation at psi_e
// without a jump (1 when psi_e = 0, the plain curve).
float vanGenuchtenEntrySaturation(int I, const SLPARM& SL);

// Matric potential MAT (m) of node I at the liquid content VLC (m3/m3), not below MATDRY.
void MATVL1(int I, float& MAT, float VLC, const SLPARM& SL);

// Liquid content VLC (m3/m3) of node I at the matric potential MAT (m).
void MATVL2(int I, float MAT, float& VLC, const SLPARM& SL);

// Exponent of the power-law curves of node I: theta - theta_r grows as (MAT / AIRENT) to this
// power below air entry, -1/b (Campbell) or -lambda (Brooks-Corey); 0 for van Genuchten's curve.
float retentionExponent(int I, const SLPARM& SL);

// The liquid content (m3/m3) of MATVL2 for a model IWRC of 1 to 3, with node I's
// retentionExponent given, for callers that hold it.
float liquidContent(int I, float MAT, float EXPONENT, const SLPARM& SL);

// Slope DLDM = d(theta)/d(psi) (1/m) of node I at the consistent pair MAT (m), VLC (m3/m3);
// zero above air entry.
void MATVL3(int I, float MAT, float VLC, float& DLDM, const SLPARM& SL);

}  // namespace talm
