// State copies between the end-of-step values and the begin values, and the begin values the
// output reads.
#include "control/update.h"

namespace talm {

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

// TO = FROM over the current counts of every material.
void copyAll(Model& m, StateCopy TO, StateCopy FROM, int NPLANT) {
  copyStates(m.soil, SOIL_STATE, TO, FROM, m.soil.NS, m.slparm.NSALT);
  copyStates(m.residue, RESIDUE_STATE, TO, FROM, m.residue.NR, 0);
  copyStates(m.snow, SNOW_STATE, TO, FROM, m.snow.NSP, 0);
  copyStates(m.canopy, CANOPY_STATE, TO, FROM, m.canopy.NC, NPLANT);
}

}  // namespace

void UPDATE(Model& m, StateCopy INTO) { copyAll(m, INTO, StateCopy::End, m.canopy.NPLANT); }

// Without a canopy the species' intercepted water (which the layers do not hold) stays.
void BACKUP(Model& m) {
  copyAll(m, StateCopy::End, StateCopy::SubStepBegin, m.canopy.NC > 0 ? m.canopy.NPLANT : 0);
}

}  // namespace talm
