// State copies between the end-of-step values and the begin values.
#include "control/update.h"

namespace talm {

namespace {

template <typename T, int CAP>
void copy(int n, Array1<T, CAP>& to, const Array1<T, CAP>& from) {
  for (int i = 1; i <= n; ++i) to(i) = from(i);
}

template <typename T, int R, int C>
void copy(int rows, int cols, Array2<T, R, C>& to, const Array2<T, R, C>& from) {
  for (int j = 1; j <= cols; ++j)
    for (int i = 1; i <= rows; ++i) to(i, j) = from(i, j);
}

}  // namespace

BeginState subStepBegin(Model& m) {
  Soil& s = m.soil;
  Residue& r = m.residue;
  Snow& p = m.snow;
  Canopy& c = m.canopy;
  return {s.TS,  s.MAT,   s.VLC, s.VIC, s.ICES, s.SALT, s.CONC, r.TR,   r.VAPR,
          r.GMC, p.ICESP, p.TSP, p.DLW, c.TC,   c.VAPC, c.WCAN, c.TLC,  c.PCAN};
}

BeginState stepBegin(Model& m) {
  Soil& s = m.soil;
  Residue& r = m.residue;
  Snow& p = m.snow;
  Canopy& c = m.canopy;
  return {s.BTS,  s.BMAT,  s.BVLC, s.BVIC, s.IBICES, s.BSALT, s.BCONC, r.BTR,  r.BVAPR,
          r.BGMC, p.ICESP, p.BTSP, p.BDLW, c.BTC,    c.BVAPC, c.BWCAN, c.BTLC, c.BPCAN};
}

namespace {

// Walks the pairs (begin, end) over the current counts, copying one way or the other.
// The intercepted water goes to the begin values for every plant; back to the end values
// only when there is a canopy.
void copyPairs(Model& m, const BeginState& b, bool intoBegin) {
  Soil& s = m.soil;
  Residue& r = m.residue;
  Snow& p = m.snow;
  Canopy& c = m.canopy;
  const int NSALT = m.slparm.NSALT;
  auto pair = [intoBegin](int n, auto& begin, auto& end) {
    if (intoBegin)
      copy(n, begin, end);
    else
      copy(n, end, begin);
  };
  auto pair2 = [intoBegin](int rows, int cols, auto& begin, auto& end) {
    if (intoBegin)
      copy(rows, cols, begin, end);
    else
      copy(rows, cols, end, begin);
  };
  pair(s.NS, b.TS, s.TSDT);
  pair(s.NS, b.MAT, s.MATDT);
  pair(s.NS, b.VLC, s.VLCDT);
  pair(s.NS, b.VIC, s.VICDT);
  pair(s.NS, b.ICES, s.ICESDT);
  pair2(NSALT, s.NS, b.SALT, s.SALTDT);
  pair2(NSALT, s.NS, b.CONC, s.CONCDT);
  pair(r.NR, b.TR, r.TRDT);
  pair(r.NR, b.VAPR, r.VAPRDT);
  pair(r.NR, b.GMC, r.GMCDT);
  pair(p.NSP, b.ICESP, p.ICESPT);
  pair(p.NSP, b.TSP, p.TSPDT);
  pair(p.NSP, b.DLW, p.DLWDT);
  pair(c.NC, b.TC, c.TCDT);
  pair(c.NC, b.VAPC, c.VAPCDT);
  pair(c.NC, b.WCAN, c.WCANDT);
  pair2(c.NPLANT, c.NC, b.TLC, c.TLCDT);
  if (intoBegin || c.NC > 0) pair(c.NPLANT, b.PCAN, c.PCANDT);
}

}  // namespace

void UPDATE(Model& m, const BeginState& b) { copyPairs(m, b, true); }

void BACKUP(Model& m) { copyPairs(m, subStepBegin(m), false); }

}  // namespace talm
