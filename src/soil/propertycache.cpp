// The soil property cache: the per-node constants of a soil, and the property arrays of one
// soil state evaluated through the cache.
#include "soil/propertycache.h"

namespace talm {

// Array functions call prepare first, which runs setUp only when more nodes are asked for than NS,
// then query the cache node by node, so a property is recomputed only where its input bits
// changed. A node keeps one state per property: evaluating another replaces it.
void SoilPropertyCache::setUp(int nodes, const SLPARM& SL, const CONSTN& CN) {
  // Filled before the loop because soilTkNode takes these factors.
  soilTkFactors(TKW, CN);
  for (int I = 1; I <= nodes; ++I) {
    SoilNodeConstants& c = constants(I);
    c.POROS = soilPoreSpace(I, SL, CN);
    c.EN3 = enhancementScale(I, SL);
    c.THETAS = SL.SOILWRC(I, 2);
    c.HKEXP = SL.IWRC == 1 || SL.IWRC == 2 ? powerLawExponent(I, SL) : 0.0f;
    c.VLCEXP = retentionExponent(I, SL);
    c.TK = soilTkNode(I, TKW, SL, CN);
    c.HT = soilHtNode(I, SL, CN);
    // Drops values computed with the earlier constants, which unchanged state bits would otherwise
    // return.
    node(I) = SoilNodeProperties{};
  }
  // Growing from 10 to 12 nodes redoes all 12; a later request for 8 changes nothing.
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
    // With NSALT = 0 this stays +0, whose all-zero bits select the humidity shared with the vapour
    // relation.
    float TLCONC = 0.0f;
    for (int J = 1; J <= SL.NSALT; ++J) TLCONC += CONC(J, I);
    CS(I) = CACHE.heatCapacity(I, VLC(I), VIC(I), TS(I), MAT(I), TLCONC, SL, CN);
  }
}

}  // namespace talm
