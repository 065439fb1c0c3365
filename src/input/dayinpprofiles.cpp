// Lower-boundary values of the day from the measured soil profile files: the lowest node's
// value is interpolated linearly in time from the running value at the current hour to the next
// record, record after record, until hour 24; each file is read forward only. The measured
// profiles are kept for the comparison with the simulated ones. A file that gives no lower
// boundary may end with its last measurement: that ends the comparisons.
#include <string>

#include "input/dayinpsections.h"
#include "model/calendar.h"
#include "textio/runstop.h"

namespace talm {

namespace {

enum class Profile { Moisture, Temperature };


// True when no record but blank ones is left in UNIT; they are passed over.
bool noRecordLeft(Streams& io, int UNIT) {
  std::string record;
  while (io.readRecord(UNIT, record).ok()) {
    if (record.find_first_not_of(" \t") != std::string::npos) {
      io.backspace(UNIT);
      return false;
    }
  }
  return true;
}

// The next record of a profile file, its values within LIMITS; a record at hour 24 is held as
// hour 0 of the next day. False at the end of a file that MAYEND after its last whole record;
// any other end of file (or a record cut short) stops the run with the read error.
bool readProfileRecord(Streams& io, int UNIT, MeasuredFileSaved& f, int NS, const ProfileLimits& limits,
                       bool MAYEND) {
  if (MAYEND && noRecordLeft(io, UNIT)) return false;
  ListItems items{&f.LDY, &f.LHR, &f.LYR};
  appendItems(items, f.VAL1, 1, NS);
  io.readListOrStop(UNIT, items);
  checkRecordTime(io, UNIT, f.LDY, f.LHR, f.LYR);
  for (int I = 1; I <= NS; ++I) {
    checkRecordValue(io, UNIT, std::string(limits.WHAT) + " OF SOIL NODE " + std::to_string(I), f.VAL1(I), limits.LOW,
                     limits.HIGH, limits.UNITS);
  }
  if (f.LHR == 24) {
    f.LHR = 0;
    f.LDY += 1;
    if (f.LDY > daysInYear(f.LYR)) {
      f.LDY = 1;
      f.LYR += 1;
    }
  }
  return true;
}

[[noreturn]] void notChronological(Streams& io, Profile kind, const MeasuredFileSaved& f) {
  const char* layout = kind == Profile::Moisture
                           ? "' PROBLEM ENCOUNTERED IN SUBROUTINE DAYINP:',/,' SOIL WATER CONTENT DATA IS NOT "
                             "CHRONOLOGICAL',/,' AT JULIAN DAY ',I4,', HOUR ',I4,', YEAR',I6"
                           : "' PROBLEM ENCOUNTERED IN SUBROUTINE DAYINP:',/,' SOIL TEMPERATURE DATA IS NOT "
                             "CHRONOLOGICAL',/,' AT JULIAN DAY ',I4,', HOUR ',I4,', YEAR',I6";
  for (const int unit : {SCREEN, MAINOUT}) {
    if (io.isOpen(unit)) io.write(unit, layout, {f.LDY, f.LHR, f.LYR});
  }
  throw Abort();
}

// The moisture record becomes the measured profile, unless the comparisons have ended.
void keepMoisture(Soil& soil, const MeasuredFileSaved& f, bool comparisonsEnded) {
  if (comparisonsEnded) return;
  soil.MEASDY = f.LDY;
  soil.MEASHR = f.LHR;
  for (int I = 1; I <= soil.NS; ++I) soil.VLCMES(I) = f.VAL1(I);
}

// The temperature record measured at the time of the kept water profile joins it.
void keepTemperature(Soil& soil, const MeasuredFileSaved& f) {
  if (f.LDY != soil.MEASDY || f.LHR != soil.MEASHR) return;
  for (int I = 1; I <= soil.NS; ++I) soil.TSMEAS(I) = f.VAL1(I);
}

void measuredProfile(Model& model, Streams& io, Profile kind, int INHOUR, int INITAL) {
  const Clock& c = model.clock;
  Soil& soil = model.soil;
  const bool moisture = kind == Profile::Moisture;
  const int UNIT = moisture ? MOISTFILE : TEMPFILE;
  MeasuredFileSaved& f = moisture ? model.dailyInput.moisture : model.dailyInput.temperature;
  Array1<float, MXHOUR>& DAYARR = moisture ? model.driving.VLCDAY : model.driving.SOITMP;
  // A file that gives no lower boundary is read for the comparisons alone and may end. Once
  // either file has ended, no further profile is kept; the moisture file, read first, sees only
  // an end on an earlier day here.
  const bool boundary = moisture ? soil.IVLCBC == 0 : soil.ITMPBC == 0;
  const MeasuredFileSaved& other = moisture ? model.dailyInput.temperature : model.dailyInput.moisture;
  const bool comparisonsEnded = other.ENDED;
  const int NEXTDY = c.JULIAN == c.MAXJUL ? 1 : c.JULIAN + 1;
  const int NEXTYR = c.JULIAN == c.MAXJUL ? c.YEAR + 1 : c.YEAR;

  // 1. Start from the value at the current hour; on the first call the driver has stored the
  // initial lowest-node value in the start hour's slot.
  bool recordRead = INITAL == 1;  // false while f holds the start position, not a record
  if (INITAL == 0) {
    f.LDY = c.JULIAN;
    f.LHR = INHOUR;
    f.LYR = c.YEAR;
    f.VALLST = DAYARR(INHOUR == 0 ? 24 : INHOUR);
  } else {
    f.VALLST = DAYARR(24);
  }
  int INHR = INHOUR;
  f.NSTEPI = 1;
  // A record of hour 0 of the next day read on an earlier day belongs to hour 24 of this day:
  // it is kept now, before the steps of the day compare it.
  if (INITAL == 1 && f.LHR == 0 && f.LDY == NEXTDY && f.LYR == NEXTYR) {
    if (moisture) keepMoisture(soil, f, comparisonsEnded);
    if (!moisture) keepTemperature(soil, f);
  }

  int LASTHR = 0;
  do {
    // 2. The last record lies at the current hour: keep it, read the next.
    if (f.LDY == c.JULIAN && f.LHR == INHR && f.LYR == c.YEAR) {
      if (moisture && INITAL == 1) keepMoisture(soil, f, comparisonsEnded);
      if (!moisture && recordRead) keepTemperature(soil, f);
      if (!readProfileRecord(io, UNIT, f, soil.NS, profileLimits(moisture, model.run.INPH2O), !boundary)) {
        // The last measurement has been kept for its comparison; none follows.
        f.ENDED = true;
        if (!other.ENDED && io.isOpen(MAINOUT))
          io.writeFree(MAINOUT, {" Measured soil profiles end on day " + std::to_string(f.LDY) + " hour " +
                               std::to_string(f.LHR) + " of " + std::to_string(f.LYR) +
                               ": no further comparisons"});
        return;
      }
      recordRead = true;
      if (moisture && f.LHR == 0 && f.LDY == NEXTDY && f.LYR == NEXTYR) keepMoisture(soil, f, comparisonsEnded);
      if (!moisture) keepTemperature(soil, f);
      f.VAL = f.VAL1(soil.NS);
    }
    // 3., 4. Days to the record; a record before the current hour is out of order.
    const int DAYS = (f.LYR - c.YEAR) * c.MAXJUL + f.LDY - c.JULIAN;
    LASTHR = f.LHR;
    if (DAYS < 0 || (DAYS == 0 && f.LHR < INHR)) notChronological(io, kind, f);
    if (DAYS > 0) {
      LASTHR = 24;
      if (INHR == INHOUR) f.NSTEPI = c.NHRPDT;
    }
    // 5. Interpolate towards the record, 6. and go on from the last slot filled.
    const float span = static_cast<float>(f.LHR - INHR + 24 * DAYS);
    int last = INHR;
    for (int h = INHR + f.NSTEPI; h <= LASTHR; h += f.NSTEPI) {
      DAYARR(h) = f.VALLST + static_cast<float>(h - INHR) * (f.VAL - f.VALLST) / span;
      last = h;
    }
    if (last != INHR) {
      INHR = last;
      f.VALLST = DAYARR(INHR);
    }
    // 7. Until the day is filled to hour 24.
  } while (LASTHR != 24);

  // 8. A day filled hour by hour is averaged to its steps.
  if (c.NHRPDT > 1 && f.NSTEPI == 1) {
    const float share = 1.0f / static_cast<float>(c.NHRPDT);
    for (int h = INHOUR + c.NHRPDT; h <= 24; h += c.NHRPDT) {
      float mean = 0.0f;
      for (int k = h - c.NHRPDT + 1; k <= h; ++k) mean += DAYARR(k) * share;
      DAYARR(h) = mean;
    }
  }
}

}  // namespace

void measuredMoisture(Model& model, Streams& io, int INHOUR, int INITAL) {
  measuredProfile(model, io, Profile::Moisture, INHOUR, INITAL);
}

void measuredTemperature(Model& model, Streams& io, int INHOUR, int INITAL) {
  measuredProfile(model, io, Profile::Temperature, INHOUR, INITAL);
}

}  // namespace talm
