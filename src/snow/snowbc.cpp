// Water-system entries of the node under the snowpack: the vapour flux leaving the lowest snow
// node and its derivative through the vapour conductance between that node and the bottom of
// the pack.
#include "snow/snowbc.h"

#include "snow/qvsnow.h"

namespace talm {

void SNOWBC(int N, const StepControl& SC, const Snow& SNOW, int NR, float VAPSPT,
            const Soil& SOIL, const Fluxes& FX, const SPPROP& SP, const CONSTN& CN,
            Systems& SYS) {
  const int NSP = SNOW.NSP;
  if (NSP < 1) return;
  const float WDT = SC.W.WDT;
  // 1. Vapour conductance from the lowest node to the bottom of the pack (m/s).
  const float VDIF = snowVapourDiffusivity(SNOW.TSPDT(NSP), SP, CN);
  const float CON = VDIF / (SNOW.ZSP(NSP + 1) - SNOW.ZSP(NSP));
  SYS.A2(N) = 0.0f;
  if (NR == 0) {
    // 2. Soil surface node, in m/s of water; the vapour density follows its matric potential.
    const float TMP = SOIL.TSDT(1) + TKELVIN;
    SYS.B2(N) = SOIL.ICESDT(1) == 0
                    ? -(WDT * CON * VAPSPT * WMOLAR * CN.G / (TMP * CN.UGAS)) / CN.RHOL
                    : 0.0f;
    SYS.D2(N) = FX.QVSP(NSP) / CN.RHOL;
  } else {
    // 3. Top residue node, in kg/m2/s; its unknown is the vapour density itself.
    SYS.B2(N) = -WDT * CON;
    SYS.D2(N) = FX.QVSP(NSP);
  }
}

}  // namespace talm
