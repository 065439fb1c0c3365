// External water sink of every soil node: each record of the water sink file gives the depth of
// water removed from each node since the record before it; every step takes the uniform rate
// of the record interval in which the step ends.
#include <string>

#include "input/dayinpsections.h"
#include "model/calendar.h"

namespace talm {

namespace {

constexpr float SINKMAX = 10.0f;  // largest depth of water a record may take from or add to a node (m)


// Time from (YR0, DY0, HR0) to (YR, DY, HR) in days, the years counted with MX days.
float daysBetween(int YR, int DY, int HR, int YR0, int DY0, int HR0, int MX) {
  return static_cast<float>((YR - YR0) * MX + DY - DY0) + static_cast<float>(HR - HR0) / 24.0f;
}

struct SinkRecord {
  int JDY = 0, JHR = 0, JYR = 0;
};

// The next record into s.FLUX (m of water per node); true when read, false at end of file.
bool readSinkRecord(Streams& io, DailyInputSaved& s, int NS, SinkRecord& r, bool endAllowed) {
  ListItems items{&r.JDY, &r.JHR, &r.JYR};
  appendItems(items, s.FLUX, 1, NS);
  if (endAllowed) {
    if (!readRecordOrEnd(io, SINKFILE, items)) return false;
  } else {
    io.readListOrStop(SINKFILE, items);
  }
  checkRecordTime(io, SINKFILE, r.JDY, r.JHR, r.JYR);
  for (int I = 1; I <= NS; ++I) {
    checkRecordValue(io, SINKFILE, "WATER SINK OF SOIL NODE " + std::to_string(I), s.FLUX(I), -SINKMAX, SINKMAX, "M");
  }
  return true;
}

// The depths of the record become rates over its interval of DAYS days (m/s).
void toRates(DailyInputSaved& s, int NS, float DAYS) {
  for (int I = 1; I <= NS; ++I) s.FLUX(I) = s.FLUX(I) / DAYS / 24.0f / 3600.0f;
}

}  // namespace

void waterSink(Model& model, Streams& io, int INHOUR, int INITAL) {
  const Clock& c = model.clock;
  DailyInputSaved& s = model.dailyInput;
  const int NS = model.soil.NS;
  SinkRecord r;

  // 1. First call: find the first record after the start; its interval begins at the record
  // before it, or at the start when there is none.
  if (INITAL == 0) {
    s.LWTRDY = s.JDY1 = c.JULIAN;
    s.LWTRHR = s.JHR1 = INHOUR;
    s.LWTRYR = s.JYR1 = c.YEAR;
    s.LWTRMX = c.MAXJUL;
    bool before = false;  // a record at or before the start has been read
    for (;;) {
      if (!readSinkRecord(io, s, NS, r, true)) {
        dailyFault(io, {" CANNOT FIND SOIL SINK DATA FOR BEGINNING DAY"});
      }
      if (before) checkRecordOrder(io, SINKFILE, daysBetween(r.JYR, r.JDY, r.JHR, s.JYR1, s.JDY1, s.JHR1, s.LWTRMX) > 0.0f);
      if (daysBetween(r.JYR, r.JDY, r.JHR, s.LWTRYR, s.LWTRDY, s.LWTRHR, s.LWTRMX) > 0.0f) break;
      s.JDY1 = r.JDY;
      s.JHR1 = r.JHR;
      s.JYR1 = r.JYR;
      before = true;
    }
    toRates(s, NS, daysBetween(r.JYR, r.JDY, r.JHR, s.JYR1, s.JDY1, s.JHR1, s.LWTRMX));
    s.LWTRDY = r.JDY;
    s.LWTRHR = r.JHR;
    s.LWTRYR = r.JYR;
    s.LWTRMX = daysInYear(r.JYR);
  }

  // 2. Every step end of the day takes the rate of the interval it ends in.
  for (int h = INHOUR + c.NHRPDT; h <= 24; h += c.NHRPDT) {
    while (daysBetween(c.YEAR, c.JULIAN, h, s.LWTRYR, s.LWTRDY, s.LWTRHR, s.LWTRMX) > 0.0f) {
      readSinkRecord(io, s, NS, r, false);
      const float DAYS = daysBetween(r.JYR, r.JDY, r.JHR, s.LWTRYR, s.LWTRDY, s.LWTRHR, s.LWTRMX);
      checkRecordOrder(io, SINKFILE, DAYS > 0.0f);
      toRates(s, NS, DAYS);
      s.LWTRDY = r.JDY;
      s.LWTRHR = r.JHR;
      s.LWTRYR = r.JYR;
      s.LWTRMX = daysInYear(r.JYR);
    }
    for (int I = 1; I <= NS; ++I) model.driving.SOILXT(I, h) = s.FLUX(I);
  }
}

}  // namespace talm
