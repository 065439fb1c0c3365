// Daily weather made hourly. The solar shape follows the sun's altitude at the middle of each
// sunlit hour, scaled so that the hours average the measured value; the temperature follows a
// cosine from the minimum after sunrise to the maximum in the afternoon and declines linearly
// from dusk to the next minimum; humidity keeps the day's vapour density; wind peaks at midday.
#include "input/day2hr.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "input/dayinpsections.h"
#include "properties/vslope.h"
#include "textio/runstop.h"

namespace talm {

namespace {

constexpr float PI = 3.14159f;
constexpr float DTMIN = -0.8f;    // hours from sunrise to the minimum temperature (h)
constexpr float DTDSK = 1.7f;     // hours from sunset to dusk, where the night decline starts (h)
constexpr float WNDNOON = 1.25f;  // ratio of the midday wind to the daily mean (-)
constexpr float DTWIND = 1.0f;    // lag of the daytime wind curve behind sunrise and sunset (h)
constexpr float SUNSPEED = 0.261799f;  // angular speed of the sun (rad/h)

// One daily record; true when read, false at end of file. Values that cannot be weather are
// refused in the file's units (IFLAGSI = 0: wind run in miles, precipitation in inches): the
// day's maximum is not below its minimum nor below the dew point, the mean wind is that of the
// hourly records at most, the precipitation a day's at most.
bool readDailyRecord(Streams& io, int IFLAGSI, int& JDAY, int& JYR, float& TMAX, float& TMIN, float& TDEW,
                     float& WIND, float& PREC, float& SOLAR) {
  if (!readRecordOrEnd(io, WEATHERFILE, {&JDAY, &JYR, &TMAX, &TMIN, &TDEW, &WIND, &PREC, &SOLAR})) return false;
  const bool si = IFLAGSI != 0;
  checkRecordTime(io, WEATHERFILE, JDAY, 0, JYR);
  checkRecordValue(io, WEATHERFILE, "MAXIMUM AIR TEMPERATURE", TMAX, -90.0f, 60.0f, "C");
  checkRecordValue(io, WEATHERFILE, "MINIMUM AIR TEMPERATURE", TMIN, -90.0f, TMAX, "C (THE MAXIMUM AT MOST)");
  checkRecordValue(io, WEATHERFILE, "DEW POINT TEMPERATURE", TDEW, -90.0f, TMAX, "C (THE MAXIMUM AT MOST)");
  checkRecordValue(io, WEATHERFILE, "WIND", WIND, 0.0f, si ? 100.0f : 24.0f * 224.0f, si ? "M/S" : "MILES PER DAY");
  checkRecordValue(io, WEATHERFILE, "PRECIPITATION", PREC, 0.0f, precipitationLimit(24, IFLAGSI), si ? "MM" : "IN");
  checkRecordValue(io, WEATHERFILE, "SOLAR RADIATION", SOLAR, SOLAR_OFFSET, 2000.0f, "W/M2");
  return true;
}

float saturatedVapour(float T, const CONSTN& CN) {
  float S = 0.0f, SATV = 0.0f;
  VSLOPE(S, SATV, T, CN);
  return SATV;
}

// The records around the current day: on the first call today's record (the one before it
// gives yesterday's extremes), then on every call tomorrow's; the record held for today must be
// today's.
void readRecords(Day2hrSaved& s, Streams& io, int JULIAN, int YEAR, int INITAL, int IFLAGSI) {
  // First call: find today's record.
  if (INITAL == 0) {
    s.TMAX = -999.0f;
    s.TMIN = 999.0f;
    do {
      s.TMAX1 = s.TMAX;
      s.TMIN1 = s.TMIN;
      if (!readDailyRecord(io, IFLAGSI, s.JDAY, s.JYR, s.TMAX, s.TMIN, s.TDEW, s.WIND, s.PREC, s.SOLAR)) {
        const std::string where = " (END OF FILE " + io.name(WEATHERFILE) + " AFTER RECORD " +
                                  std::to_string(io.recordNumber(WEATHERFILE)) + ")";
        for (const int unit : {SCREEN, MAINOUT}) {
          if (io.isOpen(unit)) {
            io.write(unit, "' ERROR READING DAILY WEATHER DATA IN SUBROUTINE DAY2HR:',/,' YEAR AND/OR DAY DO NOT MATCH'");
            io.writeFree(unit, {where});
          }
        }
        throw Abort();
      }
    } while (s.JDAY != JULIAN || s.JYR != YEAR);
    if (s.TMAX1 < -998.0f) s.TMAX1 = s.TMAX;
    if (s.TMIN1 > 998.0f) s.TMIN1 = s.TMIN;
  }

  // Tomorrow's record.
  const int todayRecord = io.recordNumber(WEATHERFILE);
  if (!readDailyRecord(io, IFLAGSI, s.JULAN3, s.YEAR3, s.TMAX3, s.TMIN3, s.TDEW3, s.WIND3, s.PREC3, s.SOLAR3)) {
    throw IoFailure("end of file in the daily weather file " + io.name(WEATHERFILE) +
                    ": no record for the day after day " + std::to_string(JULIAN) + " of " + std::to_string(YEAR));
  }

  // The record held for today must be today's.
  if (s.JDAY != JULIAN || s.JYR != YEAR) {
    for (const int unit : {SCREEN, MAINOUT}) {
      if (!io.isOpen(unit)) continue;
      io.writeFree(unit, {std::string(" ENCOUNTERED PROBLEMS READING DAILY WEATHER DATA")});
      io.writeFree(unit, {std::string(" AT JULIAN DAY "), JULIAN, std::string(" IN SUBROUTINE DAY2HR")});
      io.writeFree(unit, {" RECORD " + std::to_string(todayRecord) + " OF FILE " + io.name(WEATHERFILE) + " IS FOR DAY " +
                          std::to_string(s.JDAY) + " OF " + std::to_string(s.JYR)});
    }
    throw Abort();
  }
}

// The sun's path over the day.
struct SunDay {
  float HAFDAY = 0.0f;  // half-day length (rad)
  float sinsin = 0.0f;  // sin(latitude) sin(declination) (-)
  float coscos = 0.0f;  // cos(latitude) cos(declination) (-)
  float SUNRIS = 0.0f;  // sunrise (h)
  float SUNSET = 0.0f;  // sunset (h)
  float DAYLEN = 0.0f;  // day length (h)
};

SunDay sunDay(int JULIAN, float ALATUD, float HRNOON) {
  SunDay sd;
  // Declination and half-day length; sun all day, or never up.
  const float DECLIN = 0.4102f * std::sin(2.0f * PI * static_cast<float>(JULIAN - 80) / 365.0f);
  const float COSHAF = -std::tan(ALATUD) * std::tan(DECLIN);
  if (std::fabs(COSHAF) < 1.0f) {
    sd.HAFDAY = std::acos(COSHAF);
  } else if (COSHAF < 1.0f) {
    sd.HAFDAY = PI;
  }
  sd.sinsin = std::sin(ALATUD) * std::sin(DECLIN);
  sd.coscos = std::cos(ALATUD) * std::cos(DECLIN);
  // Sunrise, sunset and day length (h).
  sd.SUNRIS = HRNOON - sd.HAFDAY / SUNSPEED;
  sd.SUNSET = HRNOON + sd.HAFDAY / SUNSPEED;
  sd.DAYLEN = sd.SUNSET - sd.SUNRIS;
  return sd;
}

// Hourly solar radiation SUNHOR with the day's mean SOLAR (W/m2).
void hourlySolar(Driving& d, float SOLAR, const SunDay& sd, float HRNOON, float SOLCON) {
  // Potential radiation of the day as a 24-hour mean, and the day's transmissivity.
  const float SUNMAX = SOLCON * (sd.HAFDAY * sd.sinsin + sd.coscos * std::sin(sd.HAFDAY)) / PI;
  const float TTOTAL = SUNMAX > 0.0f ? SOLAR / SUNMAX : 1.0f;

  // Hourly solar shape, at the middle of the sunlit part of each hour.
  for (int HOUR = 1; HOUR <= 24; ++HOUR) {
    const float hour = static_cast<float>(HOUR);
    if (sd.DAYLEN <= 0.0f) {
      d.SUNHOR(HOUR) = SOLAR;
      continue;
    }
    float HALFHR = hour - 0.5f;
    if (hour - 1.0f < sd.SUNRIS && sd.SUNRIS < hour) HALFHR = (hour + sd.SUNRIS) / 2.0f;
    if (hour - 1.0f < sd.SUNSET && sd.SUNSET < hour) HALFHR = sd.SUNSET - (sd.SUNSET - (hour - 1.0f)) / 2.0f;
    const float HRANGL = (HALFHR - HRNOON) * SUNSPEED;
    // With the sun near the zenith the sine of the altitude can round to just past 1.
    const float ALTITU = std::asin(std::clamp(sd.sinsin + sd.coscos * std::cos(HRANGL), -1.0f, 1.0f));
    if (ALTITU <= 0.0f) {
      d.SUNHOR(HOUR) = 0.0f;
    } else {
      const float FACTOR = 0.476f * std::cos((HALFHR - HRNOON) * PI / sd.DAYLEN) + 0.624f;
      d.SUNHOR(HOUR) = TTOTAL * FACTOR * SOLCON * std::sin(ALTITU);
    }
  }

  // Scale the shape to the measured mean. A sunlit period too short for any hour's middle to
  // see the sun puts the day's radiation into the hour of solar noon.
  float SUMSWR = 0.0f;
  for (int h = 1; h <= 24; ++h) SUMSWR += d.SUNHOR(h);
  SUMSWR /= 24.0f;
  if (SUMSWR > 0.0f) {
    for (int h = 1; h <= 24; ++h) d.SUNHOR(h) = SOLAR * d.SUNHOR(h) / SUMSWR;
  } else {
    d.SUNHOR.fill(0.0f);
    if (SOLAR > 0.0f) {
      const int noon = std::min(24, std::max(1, static_cast<int>(std::ceil(HRNOON))));
      d.SUNHOR(noon) = 24.0f * SOLAR;
    }
  }
}

// Hourly temperature, humidity and wind from today's extremes, dew point and mean wind, with
// yesterday's curve before the minimum and tomorrow's minimum after dusk; and the day's
// precipitation in one hour late in the morning.
void hourlyWeather(Driving& d, const Day2hrSaved& s, const SunDay& sd, float HRNOON, const CONSTN& CN) {
  // Temperature frame: times of the minimum and maximum, the night's length, and the dusk
  // temperatures of yesterday's and today's curves.
  const float TIMMIN = sd.SUNRIS + DTMIN;
  const float TIMMAX = (sd.SUNSET + HRNOON) / 2.0f;
  const float DAY = TIMMAX - TIMMIN;
  const float DUSK = sd.SUNSET + DTDSK;
  const float ANIGHT = 24.0f - sd.SUNSET - DTDSK + TIMMIN;
  const float duskWave = std::cos((DUSK - TIMMAX) * PI / DAY);
  const float TMPDSK1 = 0.5f * ((s.TMAX1 + s.TMIN1) + (s.TMAX1 - s.TMIN1) * duskWave);
  const float TMPDSK = 0.5f * ((s.TMAX + s.TMIN) + (s.TMAX - s.TMIN) * duskWave);

  // Vapour density of the day, from the dew point.
  const float VAPOR = saturatedVapour(s.TDEW, CN);

  // Hourly temperature, humidity and wind.
  const float WNDNGHT = (24.0f - WNDNOON * 2.0f * sd.DAYLEN / PI) / (24.0f - 2.0f * sd.DAYLEN / PI);
  for (int HOUR = 1; HOUR <= 24; ++HOUR) {
    const float hour = static_cast<float>(HOUR);
    float T = 0.0f;
    if (hour < TIMMIN) {
      T = TMPDSK1 - (hour + 24.0f - DUSK) * (TMPDSK1 - s.TMIN) / ANIGHT;
    } else if (hour <= TIMMAX || hour < DUSK) {
      T = 0.5f * ((s.TMAX + s.TMIN) + (s.TMAX - s.TMIN) * std::cos((hour - TIMMAX) * PI / DAY));
    } else {
      T = TMPDSK - (hour - DUSK) * (TMPDSK - s.TMIN3) / ANIGHT;
    }
    d.TMPDAY(HOUR) = T;
    d.HUMDAY(HOUR) = std::min(100.0f, 100.0f * VAPOR / saturatedVapour(T, CN));
    if (hour < sd.SUNRIS + DTWIND || hour >= sd.SUNSET + DTWIND) {
      d.WINDAY(HOUR) = WNDNGHT * s.WIND;
    } else {
      const float DYANGL = (hour - (sd.SUNRIS + DTWIND)) * PI / sd.DAYLEN;
      d.WINDAY(HOUR) = (WNDNGHT + (WNDNOON - WNDNGHT) * std::sin(DYANGL)) * s.WIND;
    }
  }

  // The day's precipitation falls in one hour, late in the morning.
  d.PRECIP.fill(0.0f);
  const int IMEAN = static_cast<int>(std::lround((TIMMIN + HRNOON + 1.8f) / 2.0f));
  d.PRECIP(std::min(24, std::max(1, IMEAN))) = s.PREC;
}

// Tomorrow becomes today, today yesterday.
void advanceRecords(Day2hrSaved& s) {
  s.TMIN1 = s.TMIN;
  s.TMAX1 = s.TMAX;
  s.TMAX = s.TMAX3;
  s.TMIN = s.TMIN3;
  s.TDEW = s.TDEW3;
  s.WIND = s.WIND3;
  s.PREC = s.PREC3;
  s.SOLAR = s.SOLAR3;
  s.JDAY = s.JULAN3;
  s.JYR = s.YEAR3;
}

}  // namespace

void DAY2HR(Day2hrSaved& s, Streams& io, Driving& d, int JULIAN, int YEAR, int INITAL, float ALATUD,
            float HRNOON, float SOLCON, const CONSTN& CN, int IFLAGSI) {
  readRecords(s, io, JULIAN, YEAR, INITAL, IFLAGSI);
  const SunDay sd = sunDay(JULIAN, ALATUD, HRNOON);
  hourlySolar(d, s.SOLAR, sd, HRNOON, SOLCON);
  hourlyWeather(d, s, sd, HRNOON, CN);
  advanceRecords(s);
}

}  // namespace talm
