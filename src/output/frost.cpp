// FROST: the deepest frozen zone of the soil, the depths at which it begins and ends (inside a
// node in proportion to its ice and liquid water), and the depth and water equivalent of the
// snow, at every due time of a period of frost or snow.
#include "output/frost.h"

#include "output/outputunits.h"
#include "output/snowwater.h"

namespace talm {

namespace {
constexpr const char* RECORD = "I4,I3,I5,4F8.1,6X,50F6.3";
}  // namespace

void FROST(const Model& m, FrostSaved& F, Streams& io, int JULIAN, int HOUR, int YEAR,
           int INITAL) {
  const int LVLOUT = m.run.LVLOUT(15);
  if (LVLOUT <= 0) return;
  const Soil& s = m.soil;
  const Snow& sp = m.snow;
  const int NS = s.NS;
  // 1. Header at the start of the run; later only at due hours.
  if (INITAL == 0) {
    Values depths;
    appendValues(depths, s.ZS, 1, NS);
    io.write(FRSOUT,
             "/,21X,'FROST AND SNOW DEPTH',/,/,/,' DAY HR  YR',5X,'THAW   FROST    SNOW     "
             "SWE      ICE CONTENT OF EACH NODE ','(M3/M3)',/,17X,'CM      CM      CM       MM',"
             "6X,50F6.2",
             depths);
    F = FrostSaved{};
  } else if (!dueAt(HOUR, LVLOUT)) {
    return;
  }
  // 2. The deepest frozen zone: its lowest node NFROST and its top node NTHAW (0 when it
  //    reaches the surface).
  int NFROST = 0;
  int NTHAW = 0;
  for (int I = NS; I >= 1; --I) {
    if (s.ICESDT(I) == 1) {
      if (NFROST == 0) NFROST = I;
    } else if (NFROST > 0) {
      NTHAW = I + 1;
      break;
    }
  }
  // 3. Quiet time: remember the time stamp only.
  if (NFROST == 0 && F.LAST == 0 && sp.NSP < 1) {
    F.LDAY = JULIAN;
    F.LHOUR = HOUR;
    F.LYR = YEAR;
    return;
  }
  // 4.1 A period opens after a quiet time: zero record at the last quiet time stamp.
  if (F.LAST == 0 && F.LDAY != 0) {
    Values v{F.LDAY, F.LHOUR, F.LYR};
    for (int k = 1; k <= NS + 4; ++k) v.emplace_back(F.ZERO);
    io.write(FRSOUT, RECORD, v);
  }
  // 4.2 This step becomes the last time stamp.
  F.LDAY = JULIAN;
  F.LHOUR = HOUR;
  F.LYR = YEAR;
  if (NFROST >= 1) {
    // 4.3 Frost depth that fraction of the way down the node's layer that ice holds of its
    //     water; the thaw depth likewise from the liquid fraction of the top frozen node.
    F.LAST = 1;
    float FRACTN = s.VICDT(NFROST) / (s.VLCDT(NFROST) + s.VICDT(NFROST));
    if (NFROST == 1) {
      F.FDEPTH = (s.ZS(2) - s.ZS(1)) * FRACTN / 2.0f;
    } else if (NFROST == NS) {
      F.FDEPTH = (s.ZS(NS) + s.ZS(NS - 1)) / 2.0f + (s.ZS(NS) - s.ZS(NS - 1)) * FRACTN / 2.0f;
    } else {
      F.FDEPTH = (s.ZS(NFROST) + s.ZS(NFROST - 1)) / 2.0f +
                 (s.ZS(NFROST + 1) - s.ZS(NFROST - 1)) * FRACTN / 2.0f;
    }
    F.TDEPTH = 0.0f;
    if (NTHAW > 0) {
      FRACTN = s.VLCDT(NTHAW) / (s.VLCDT(NTHAW) + s.VICDT(NTHAW));
      const float THAWTOP = (s.ZS(NTHAW) + s.ZS(NTHAW - 1)) / 2.0f;
      if (NTHAW == NFROST) {
        F.TDEPTH = THAWTOP + (F.FDEPTH - THAWTOP) * FRACTN;
      } else {
        F.TDEPTH = THAWTOP + (s.ZS(NTHAW + 1) - s.ZS(NTHAW - 1)) * FRACTN / 2.0f;
      }
    }
  } else {
    // 4.4 The frost has gone: a vanished layer is shown closed a third of the way from the
    //     last frost depth up to the last thaw depth.
    if (F.LAST == 0) {
      F.FDEPTH = 0.0f;
      F.TDEPTH = 0.0f;
    } else if (F.TDEPTH == 0.0f) {
      F.FDEPTH = 0.0f;
    } else {
      F.FDEPTH = (2.0f * F.FDEPTH + F.TDEPTH) / 3.0f;
      F.TDEPTH = F.FDEPTH;
    }
    F.LAST = 0;
  }
  // 4.5 Snow depth and water equivalent.
  float SNOW = 0.0f;
  const float SWE = snowWaterEquivalent(sp, m.constn.RHOL);
  if (sp.NSP >= 1) {
    SNOW = sp.ZSP(sp.NSP + 1);
    F.LAST = 1;
  }
  // 4.6 Record.
  Values v{JULIAN, HOUR, YEAR, F.TDEPTH * 100.0f, F.FDEPTH * 100.0f, SNOW * 100.0f,
           SWE * 1000.0f};
  appendValues(v, s.VICDT, 1, NS);
  io.write(FRSOUT, RECORD, v);
  // 4.7 Frost and snow both gone: the period is closed.
  if (F.LAST == 0) io.writeFree(FRSOUT);
}

}  // namespace talm
