// The top node of the snow, the residue or the soil, whichever is on top.
#include "control/groundsurface.h"

#include "properties/vslope.h"

namespace talm {

TopSurface surfaceOf(TopMaterial TOP, const Snow& SNOW, const Residue& RES, const Soil& SOIL,
                     float SOILVAP, float SOILVAPDT, const CONSTN& CN) {
  TopSurface S;
  switch (TOP) {
    case TopMaterial::Snow:
      S.T = SNOW.TSP(1);
      S.TDT = SNOW.TSPDT(1);
      S.VAP = iceVapour(SNOW.TSP(1), CN);
      S.VAPDT = iceVapour(SNOW.TSPDT(1), CN);
      S.ICE = SNOW.ICESPT(1);
      break;
    case TopMaterial::Residue:
      S.T = RES.TR(1);
      S.TDT = RES.TRDT(1);
      S.VAP = RES.VAPR(1);
      S.VAPDT = RES.VAPRDT(1);
      break;
    case TopMaterial::Soil:
      S.T = SOIL.TS(1);
      S.TDT = SOIL.TSDT(1);
      S.VAP = SOILVAP;
      S.VAPDT = SOILVAPDT;
      S.ICE = SOIL.ICESDT(1);
      break;
  }
  return S;
}

}  // namespace talm
