// Liquid water and ice of a frozen soil node in equilibrium at the node's temperature.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "textio/streams.h"

namespace talm {

// For node I at TS(I) <= 0 C: splits its total water VLC(I) + VIC(I) RHOI/RHOL between liquid
// and ice and sets VLC(I), VIC(I) (m3/m3), ICES(I), MAT(I) (m) and CONC(J,I) (mol/kg water)
// from SALT(J,I) (mol/kg soil). When the iteration fails twice, writes its messages to the main
// output file (stream 21, when open) and the screen and throws Abort.
void FROZEN(int I, Array1<float, MXSOIL>& VLC, Array1<float, MXSOIL>& VIC,
            Array1<float, MXSOIL>& MAT, Array2<float, MXSALT, MXSOIL>& CONC,
            const Array1<float, MXSOIL>& TS, const Array2<float, MXSALT, MXSOIL>& SALT,
            Array1<int, MXSOIL>& ICES, const SLPARM& SL, const CONSTN& CN, Streams& IO);

}  // namespace talm
