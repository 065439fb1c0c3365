// What the daily input manager keeps from one day to the next: the records read ahead from the
// dated files, the values interpolated from, and the state of the plant growth and residue files.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

// The daily weather records around the current day, read one day ahead by DAY2HR.
struct Day2hrSaved {
  int JDAY = 0;           // day of the year of today's record (-)
  int JYR = 0;            // year of today's record (-)
  float TMAX = 0.0f;      // today's maximum air temperature (C)
  float TMIN = 0.0f;      // today's minimum air temperature (C)
  float TDEW = 0.0f;      // today's dew-point temperature (C)
  float WIND = 0.0f;      // today's mean wind (m/s, or wind run in miles per day in mixed units)
  float PREC = 0.0f;      // today's precipitation (mm, or inches in mixed units)
  float SOLAR = 0.0f;     // today's mean solar radiation on a horizontal surface (W/m2)
  float TMAX1 = 0.0f;     // yesterday's maximum air temperature (C)
  float TMIN1 = 0.0f;     // yesterday's minimum air temperature (C)
  int JULAN3 = 0;         // day of the year of tomorrow's record (-)
  int YEAR3 = 0;          // year of tomorrow's record (-)
  float TMAX3 = 0.0f;     // tomorrow's maximum air temperature (C)
  float TMIN3 = 0.0f;     // tomorrow's minimum air temperature (C)
  float TDEW3 = 0.0f;     // tomorrow's dew-point temperature (C)
  float WIND3 = 0.0f;     // tomorrow's wind, unit as WIND
  float PREC3 = 0.0f;     // tomorrow's precipitation, unit as PREC
  float SOLAR3 = 0.0f;    // tomorrow's mean solar radiation (W/m2)
};

// One measured profile file (soil moisture or soil temperature): its last record and the
// value carried along the day at the lowest node. The moisture copy holds LVLCDY, LVLCHR,
// LVLCYR, VLC1, VLC, VLCLST, NSTEP2; the temperature copy LTMPDY, LTMPHR, LTMPYR, TMP1, TMP,
// TMPLST, NSTEP1.
struct MeasuredFileSaved {
  int LDY = 0;                     // day of the year of the last record; hour 24 held as hour 0 of the next day (-)
  int LHR = 0;                     // hour of the last record, 0 .. 23 (h)
  int LYR = 0;                     // year of the last record (-)
  Array1<float, MXSOIL> VAL1{};    // the last record's values per node (m3/m3, m or C)
  float VAL = 0.0f;                // the last record's value at the lowest node (m3/m3, m or C)
  float VALLST = 0.0f;             // running lowest-node value at the hour interpolated from (m3/m3, m or C)
  int NSTEPI = 1;                  // slot interval of the day's interpolation: 1 or NHRPDT (h)
  bool ENDED = false;              // a file read only for the profile comparison has ended (-)
};

struct DailyInputSaved {
  // Weather.
  int NSTEP = 1;                   // weather slot interval: 1, or NHRPDT for per-step records (h)
  int NSTART = 1;                  // first weather slot read on the current day (h)
  Day2hrSaved day2hr;              // daily weather records (daily weather only)

  // Measured soil profiles.
  MeasuredFileSaved moisture;      // soil moisture file, stream 13
  MeasuredFileSaved temperature;   // soil temperature file, stream 14

  // Water sink file.
  int LWTRDY = 0;                  // day of the year of the last sink record (-)
  int LWTRHR = 0;                  // hour of the last sink record (h)
  int LWTRYR = 0;                  // year of the last sink record (-)
  int LWTRMX = 365;                // days in the year of the last sink record (-)
  Array1<float, MXSOIL> FLUX{};    // sink rate per node over the current record interval (m/s)
  int JDY1 = 0;                    // day of the year of the record before the first interval (-)
  int JHR1 = 0;                    // hour of the record before the first interval (h)
  int JYR1 = 0;                    // year of the record before the first interval (-)

  // Plant growth files, per plant species: the record read ahead.
  Array1<int, MXPLNT> LCANDY{};      // day of the year of the next record (-)
  Array1<int, MXPLNT> LCANYR{};      // year of the next record (-)
  Array1<float, MXPLNT> ZCLST{};     // plant height of the next record (m)
  Array1<float, MXPLNT> DCHLST{};    // characteristic leaf dimension of the next record (m)
  Array1<float, MXPLNT> CLMPLST{};   // clumping factor of the next record (-)
  Array1<float, MXPLNT> WLST{};      // dry biomass of the next record (kg/m2)
  Array1<float, MXPLNT> TLALST{};    // leaf area index of the next record (m2/m2)
  Array1<float, MXPLNT> RDPLST{};    // rooting depth of the next record (m)
  Array1<int, MXPLNT> IFLAGC{};      // -1 searching, 0 active, 1 file exhausted: values frozen (-)

  // Residue file: the record read ahead.
  int LRESDY = 0;                  // day of the year of the next record (-)
  int LRESYR = 0;                  // year of the next record (-)
  float ZRLST = 0.0f;              // residue thickness of the next record (m)
  float RLLST = 0.0f;              // residue loading of the next record (kg/m2)
  float COVLST = 0.0f;             // fraction covered of the next record (-)
  float ALBLST = 0.0f;             // residue albedo of the next record (-)
  float RESCLST = 0.0f;            // vapour transfer resistance of the next record (s/m)
  float RESTLST = 0.0f;            // wind coefficient for thermal convection of the next record (-)
  int IFLAGR = 0;                  // -1 searching, 0 active, 1 file exhausted: values frozen (-)
};

}  // namespace talm
