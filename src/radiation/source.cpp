// Node sources: the absorbed short-wave of the step and the long-wave of the iteration become
// heat sources of the nodes that take them up; the external sink becomes a water source of
// each soil node; the solute sources start from zero.
#include "radiation/source.h"

namespace talm {

void SOURCE(Radiation& R, Array2<float, MXSALT, MXSOIL>& SINK, const Snow& snow,
            const Residue& res, const Soil& soil, int NSALT,
            const Array1<float, MXSOIL>& SOILXT) {
  // 1. Snow: short-wave by depth, the pack's long-wave on its top node.
  if (snow.NSP > 0) {
    for (int I = 1; I <= snow.NSP; ++I) R.SSP(I) = R.SWSNOW(I);
    R.SSP(1) = R.SSP(1) + R.LWSNOW;
  }

  // 2. Residue.
  for (int I = 1; I <= res.NR; ++I) {
    R.UR(I) = 0.0f;
    R.SR(I) = R.SWRES(I) + R.LWRES(I);
  }

  // 3. Soil: radiation on the surface node only, the external sink on every node.
  for (int I = 1; I <= soil.NS; ++I) {
    R.US(I) = -SOILXT(I);
    R.SS(I) = 0.0f;
  }
  R.SS(1) = R.SS(1) + R.SWSOIL + R.LWSOIL;
  // 4. Solutes: the whole array at once, one clearing instead of one per node.
  if (NSALT > 0) SINK = {};
}

}  // namespace talm
