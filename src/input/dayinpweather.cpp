// The day's weather: hourly or per-step records read slot by slot, or one daily record made
// hourly; converted to SI units (humidity as a fraction, precipitation in m of water, wind in
// m/s) with a floor on the wind, and averaged over each time step of several hours, new snow
// density weighted by precipitation.
#include <algorithm>
#include <string>

#include "input/day2hr.h"
#include "input/dayinpsections.h"
#include "model/calendar.h"
#include "textio/runstop.h"

namespace talm {

namespace {

constexpr float THRESH = 0.5f;  // lowest wind speed handed to the model (m/s)
constexpr float HUMSAT = 100.0f;  // saturation (%)
constexpr float HUMOVER = 105.0f;  // highest humidity read, the overshoot of a saturated sensor (%)

// Refuses a record of HOURS hours whose values cannot be weather (the physics would take them to
// values beyond any range it can handle); a humidity just above saturation is taken as
// saturation.
void checkStepRecord(Streams& io, Driving& d, int h, int HOURS, int IFLAGSI) {
  const bool si = IFLAGSI != 0;
  checkRecordValue(io, WEATHERFILE, "AIR TEMPERATURE", d.TMPDAY(h), -90.0f, 60.0f, "C");
  checkRecordValue(io, WEATHERFILE, "WIND SPEED", d.WINDAY(h), 0.0f, si ? 100.0f : 224.0f, si ? "M/S" : "MPH");
  checkRecordValue(io, WEATHERFILE, "RELATIVE HUMIDITY", d.HUMDAY(h), 0.0f, HUMOVER, "%");
  checkRecordValue(io, WEATHERFILE, "PRECIPITATION", d.PRECIP(h), 0.0f, precipitationLimit(HOURS, IFLAGSI),
                   si ? "MM" : "IN");
  // 0 stands for a density the model estimates; a measured one is at least that of the lightest
  // new snow (10 kg/m3): a density near 0 would make the new snow's depth without bound.
  if (d.SNODEN(h) != 0.0f)
    checkRecordValue(io, WEATHERFILE, "NEW SNOW DENSITY", d.SNODEN(h), 0.01f, 1.0f, "(RELATIVE TO WATER)");
  checkRecordValue(io, WEATHERFILE, "SOLAR RADIATION", d.SUNHOR(h), SOLAR_OFFSET, 2000.0f, "W/M2");
  d.HUMDAY(h) = std::min(d.HUMDAY(h), HUMSAT);
}

// The items of one hourly or per-step record read into slot h.
ListItems weatherItems(Driving& d, int h, int& JD, int& JH, int& JYR) {
  return {&JD, &JH, &JYR, &d.TMPDAY(h), &d.WINDAY(h), &d.HUMDAY(h), &d.PRECIP(h), &d.SNODEN(h), &d.SUNHOR(h)};
}

// 2. Hourly (MTSTEP = 0) or per-step (MTSTEP = 2) records.
void readStepRecords(Model& model, Streams& io, int INITAL) {
  const Clock& c = model.clock;
  DailyInputSaved& s = model.dailyInput;
  Driving& d = model.driving;
  int JD = 0, JH = 0, JYR = 0;
  // 2.1 First call: search the record that ends the day's first slot.
  if (INITAL == 0) {
    s.NSTEP = model.run.MTSTEP == 0 ? 1 : c.NHRPDT;
    for (;;) {
      if (!readRecordOrEnd(io, WEATHERFILE, weatherItems(d, s.NSTEP, JD, JH, JYR))) {
        dailyFault(io, {" CANNOT FIND WEATHER DATA FOR BEGINNING DAY",
                        " (END OF FILE " + io.name(WEATHERFILE) + " AFTER RECORD " +
                            std::to_string(io.recordNumber(WEATHERFILE)) + ")"});
      }
      checkRecordTime(io, WEATHERFILE, JD, JH, JYR);
      if (JH == 0 && s.NSTEP == 24) {  // hour 0 is hour 24 of the day before
        JH = 24;
        JD -= 1;
        if (JD == 0) {
          JYR -= 1;
          JD = daysInYear(JYR);
        }
      }
      if (JD == c.JULIAN && JYR == c.YEAR && JH == s.NSTEP) break;
    }
    checkStepRecord(io, d, s.NSTEP, s.NSTEP, model.run.IFLAGSI);
    s.NSTART = 2 * s.NSTEP;
  } else {
    // 2.2 Later calls.
    s.NSTART = s.NSTEP;
  }
  // 2.3 The rest of the day; the last record must end the day.
  bool any = false;
  for (int h = s.NSTART; h <= 24; h += s.NSTEP) {
    io.readListOrStop(WEATHERFILE, weatherItems(d, h, JD, JH, JYR));
    checkRecordTime(io, WEATHERFILE, JD, JH, JYR);
    checkStepRecord(io, d, h, s.NSTEP, model.run.IFLAGSI);
    any = true;
  }
  if (!any) return;
  const bool dayEnd = (JH == 0 && JD == c.JULIAN + 1) || (JH == 24 && JD == c.JULIAN) ||
                      (c.JULIAN == c.MAXJUL && JH == 0 && JD == 1);
  if (!dayEnd) {
    for (const int unit : {SCREEN, MAINOUT}) {
      if (!io.isOpen(unit)) continue;
      io.writeFree(unit, {std::string(" ENCOUNTERED PROBLEMS READING HOURLY WEATHER DATA")});
      io.writeFree(unit, {std::string(" FOR JULIAN DAY "), c.JULIAN, std::string(" IN SUBROUTINE DAYINP")});
      io.writeFree(unit, {" THE LAST RECORD OF THE DAY, " + dailyRecord(io, WEATHERFILE) + ", IS FOR DAY " +
                          std::to_string(JD) + ", HOUR " + std::to_string(JH)});
    }
    throw Abort();
  }
}

// 3. Unit conversion and the wind floor for the slots NSTEP, 2 NSTEP, .., 24.
void convertWeather(Driving& d, int NSTEP, int IFLAGSI) {
  for (int h = NSTEP; h <= 24; h += NSTEP) {
    d.HUMDAY(h) = d.HUMDAY(h) / 100.0f;
    if (IFLAGSI == 0) {
      d.PRECIP(h) = d.PRECIP(h) * 0.0254f;
      d.WINDAY(h) = d.WINDAY(h) * 0.447f;
    } else {
      d.PRECIP(h) = d.PRECIP(h) / 1000.0f;
    }
    if (d.WINDAY(h) < THRESH) d.WINDAY(h) = THRESH;
  }
}

// 4. Hourly values averaged to every step of NHRPDT hours; precipitation summed, and the new
// snow density weighted by precipitation, rain counting with the density of water. The hourly
// snow densities themselves are left as they are.
void averageToStep(Driving& d, int NHRPDT) {
  const float share = 1.0f / static_cast<float>(NHRPDT);
  for (int h = NHRPDT; h <= 24; h += NHRPDT) {
    float tmp = 0.0f, wind = 0.0f, hum = 0.0f, sun = 0.0f, prec = 0.0f, snowWeight = 0.0f;
    bool snowStep = false;
    for (int k = h - NHRPDT + 1; k <= h; ++k) {
      tmp += d.TMPDAY(k) * share;
      wind += d.WINDAY(k) * share;
      hum += d.HUMDAY(k) * share;
      sun += d.SUNHOR(k) * share;
      prec += d.PRECIP(k);
      const bool snow = d.SNODEN(k) * d.PRECIP(k) > 0.0f;
      snowStep = snowStep || snow;
      snowWeight += (snow ? d.SNODEN(k) : 1.0f) * d.PRECIP(k);
    }
    d.TMPDAY(h) = tmp;
    d.WINDAY(h) = wind;
    d.HUMDAY(h) = hum;
    d.SUNHOR(h) = sun;
    d.PRECIP(h) = prec;
    d.SNODEN(h) = snowStep && prec >= 0.0001f ? snowWeight / prec : 0.0f;
  }
}

}  // namespace

void dailyWeather(Model& model, Streams& io, int INITAL) {
  const Clock& c = model.clock;
  DailyInputSaved& s = model.dailyInput;
  Driving& d = model.driving;
  const int IFLAGSI = model.run.IFLAGSI;
  if (model.run.MTSTEP == 1) {
    // 1. Daily records made hourly; a daily wind run in miles is spread over 24 hours.
    DAY2HR(s.day2hr, io, d, c.JULIAN, c.YEAR, INITAL, model.site.ALATUD, model.site.HRNOON,
           model.swrcoe.SOLCON, model.constn, IFLAGSI);
    if (IFLAGSI == 0) {
      for (int h = 1; h <= 24; ++h) d.WINDAY(h) = d.WINDAY(h) / 24.0f;
    }
    s.NSTART = 1;
    s.NSTEP = 1;
  } else {
    readStepRecords(model, io, INITAL);
  }
  convertWeather(d, s.NSTEP, IFLAGSI);
  if (c.NHRPDT > 1 && s.NSTEP == 1) averageToStep(d, c.NHRPDT);
}

}  // namespace talm
