// The soil property cache: the per-node constants of a soil, and the property arrays of one
// soil state evaluated through the cache.
#include "soil/propertycache.h"

namespace talm {

void SoilPropertyCache::setUp(int nodes, const SLPARM& SL, const CONSTN& CN) {
  soilTkFactors(TKW, CN);
  for (int I = 1; I <= nodes; ++I) {
    SoilNodeConstants& c = constants(I);
    c.POROS = soilPoreSpace(I, SL, CN);
    c.EN3 = enhancementScale(I, SL);
    c.THETAS = SL.SOILWRC(I, 2);
    c.TK = soilTkNode(I, TKW, SL, CN);
    c.HT = soilHtNode(I, SL, CN);
    node(I) = SoilNodeProperties{};
  }
  NS = nodes;
}

void SOILHK(int NS, Array1<float, MXSOIL>& HK, const Array1<float, MXSOIL>& MAT,
            const Array1<float, MXSOIL>& VIC, SoilPropertyCache& CACHE, const SLPARM& SL, const CONSTN& CN) {
  CACHE.prepare(NS, SL, CN);
  for (int I = 1; I <= NS; ++I) HK(I) = CACHE.conductivity(I, MAT(I), VIC(I), SL);
}

void SOILTK(int NS, Array1<float, MXSOIL>& TK, const Array1<float, MXSOIL>& VLC,
            const Array1<float, MXSOIL>& VIC, SoilPropertyCache& CACHE, const SLPARM& SL, const CONSTN& CN) {
  CACHE.prepare(NS, SL, CN);
  for (int I = 1; I <= NS; ++I) TK(I) = CACHE.thermalConductivity(I, VLC(I), VIC(I), CN);
}

void SOILHT(int NS, Array1<float, MXSOIL>& CS, const Array1<float, MXSOIL>& VLC,
            const Array1<float, MXSOIL>& VIC, const Array1<float, MXSOIL>& TS,
            const Array1<float, MXSOIL>& MAT, const Array2<float, MXSALT, MXSOIL>& CONC,
            SoilPropertyCache& CACHE, const SLPARM& SL, const CONSTN& CN) {
  CACHE.prepare(NS, SL, CN);
  for (int I = 1; I <= NS; ++I) {
    float VAC = 0.0f;
    CS(I) = sensibleHeatCapacity(CACHE.constants(I).HT, VLC(I), VIC(I), CN, VAC);
    if (MAT(I) < SL.SOILWRC(I, 1) && VAC > 0.0f) {
      float TLCONC = 0.0f;
      for (int J = 1; J <= SL.NSALT; ++J) TLCONC += CONC(J, I);
      const float HUMID = CACHE.heatCapacityHumidity(I, MAT(I), TS(I), TLCONC, CN);
      float SATV = 0.0f;
      const float S = CACHE.slope(I, TS(I), SATV, CN);
      CS(I) = latentHeatCapacity(CS(I), VAC, HUMID, S, CN);
    }
  }
}

}  // namespace talm
