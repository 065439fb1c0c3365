// Liquid water and ice of a frozen soil node in equilibrium at the node's temperature.
#pragma once

#include <vector>

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"

namespace talm {

// Whether the iteration of FROZEN (or of the FROZEN call of ADJUST) found the equilibrium.
enum class FrozenStatus { Converged, NotConverged };

// One Newton step of an iteration that did not converge: the step count, the osmotic and matric
// potentials (m), the liquid content reached (m3/m3), the derivative of the osmotic potential by
// the content and the inverse slope of the retention curve (m), and the error of the potential
// balance (m).
struct FrozenStep {
  int ITER = 0;
  float OSMPOT = 0.0f, MAT1 = 0.0f, VLC1 = 0.0f, DERIV = 0.0f, DMATDL = 0.0f, ERROR = 0.0f;
};

// What the messages of a failed iteration show: the node, its state at the call, the potential
// of water in equilibrium with ice at its temperature, and every Newton step of the iteration.
// (The steps are kept in a vector, which costs nothing until an iteration fails: a caller
// declares one record for a whole sweep over the nodes.)
struct FrozenFailure {
  static constexpr int MAXSTEP = 31;  // steps of an iteration that runs to its limit
  int I = 0;
  float TS = 0.0f, VLC = 0.0f, VIC = 0.0f, TOTPOT = 0.0f;  // (C, m3/m3, m3/m3, m)
  std::vector<FrozenStep> STEP;
};

// For node I at TS(I) <= 0 C: splits its total water VLC(I) + VIC(I) RHOI/RHOL between liquid
// and ice and sets VLC(I), VIC(I) (m3/m3), ICES(I), MAT(I) (m) and CONC(J,I) (mol/kg water)
// from SALT(J,I) (mol/kg soil). When the iteration does not converge, returns NotConverged
// with the node unchanged and FAIL holding what its messages need; FAIL is not touched
// otherwise.
[[nodiscard]] FrozenStatus FROZEN(int I, Array1<float, MXSOIL>& VLC, Array1<float, MXSOIL>& VIC,
                                  Array1<float, MXSOIL>& MAT, Array2<float, MXSALT, MXSOIL>& CONC,
                                  const Array1<float, MXSOIL>& TS,
                                  const Array2<float, MXSALT, MXSOIL>& SALT,
                                  Array1<int, MXSOIL>& ICES, const SLPARM& SL, const CONSTN& CN,
                                  FrozenFailure& FAIL);

}  // namespace talm
