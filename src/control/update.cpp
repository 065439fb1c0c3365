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

void UPDATE(Model& m, const BeginState& b) {
  const Soil& s = m.soil;
  const Residue& r = m.residue;
  const Snow& p = m.snow;
  const Canopy& c = m.canopy;
  const int NSALT = m.slparm.NSALT;
  copy(s.NS, b.TS, s.TSDT);
  copy(s.NS, b.MAT, s.MATDT);
  copy(s.NS, b.VLC, s.VLCDT);
  copy(s.NS, b.VIC, s.VICDT);
  copy(s.NS, b.ICES, s.ICESDT);
  copy(NSALT, s.NS, b.SALT, s.SALTDT);
  copy(NSALT, s.NS, b.CONC, s.CONCDT);
  copy(r.NR, b.TR, r.TRDT);
  copy(r.NR, b.VAPR, r.VAPRDT);
  copy(r.NR, b.GMC, r.GMCDT);
  copy(p.NSP, b.ICESP, p.ICESPT);
  copy(p.NSP, b.TSP, p.TSPDT);
  copy(p.NSP, b.DLW, p.DLWDT);
  copy(c.NC, b.TC, c.TCDT);
  copy(c.NC, b.VAPC, c.VAPCDT);
  copy(c.NC, b.WCAN, c.WCANDT);
  copy(c.NPLANT, c.NC, b.TLC, c.TLCDT);
  copy(c.NPLANT, b.PCAN, c.PCANDT);
}

void BACKUP(Model& m) {
  Soil& s = m.soil;
  Residue& r = m.residue;
  Snow& p = m.snow;
  Canopy& c = m.canopy;
  const int NSALT = m.slparm.NSALT;
  copy(s.NS, s.TSDT, s.TS);
  copy(s.NS, s.MATDT, s.MAT);
  copy(s.NS, s.VLCDT, s.VLC);
  copy(s.NS, s.VICDT, s.VIC);
  copy(s.NS, s.ICESDT, s.ICES);
  copy(NSALT, s.NS, s.SALTDT, s.SALT);
  copy(NSALT, s.NS, s.CONCDT, s.CONC);
  copy(r.NR, r.TRDT, r.TR);
  copy(r.NR, r.VAPRDT, r.VAPR);
  copy(r.NR, r.GMCDT, r.GMC);
  copy(p.NSP, p.ICESPT, p.ICESP);
  copy(p.NSP, p.TSPDT, p.TSP);
  copy(p.NSP, p.DLWDT, p.DLW);
  copy(c.NC, c.TCDT, c.TC);
  copy(c.NC, c.VAPCDT, c.VAPC);
  copy(c.NC, c.WCANDT, c.WCAN);
  copy(c.NPLANT, c.NC, c.TLCDT, c.TLC);
  if (c.NC > 0) copy(c.NPLANT, c.PCANDT, c.PCAN);
}

}  // namespace talm
