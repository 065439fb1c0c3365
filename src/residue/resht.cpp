// Heat capacity of residue per unit volume: specific heats of the dry material and of the water
// it holds, times the residue density.
#include "residue/resht.h"

namespace talm {

void RESHT(int NR, Array1<float, MXRES + 1>& CRES, const Array1<float, MXRES + 1>& GMC,
           const Array1<float, MXRES + 1>& RHOR, const CONSTN& CN) {
  for (int I = 1; I <= NR; ++I) CRES(I) = (GMC(I) * CN.CL + CN.CR) * RHOR(I);
}

}  // namespace talm
