// Thermal conductivity of the snow nodes from their ice density.
#include "snow/snowtk.h"

#include <cmath>

namespace talm {

float snowThermalConductivity(float RHOSP, const SPPROP& SP, const CONSTN& CN) {
  return SP.TKSPA + SP.TKSPB * std::pow(RHOSP / CN.RHOL, SP.TKSPEX);
}

void SNOWTK(int NSP, Array1<float, MXSNOW + 1>& TK, const Array1<float, MXSNOW + 1>& RHOSP,
            const SPPROP& SP, const CONSTN& CN) {
  for (int I = 1; I <= NSP; ++I) TK(I) = snowThermalConductivity(RHOSP(I), SP, CN);
}

}  // namespace talm
