// The simulation clock and the options of the run file list.
#pragma once

#include "model/array.h"

namespace talm {

// Simulation clock and its limits.
struct Clock {
  int JULIAN = 0;  // day of the year of the current step (-)
  int HOUR = 0;    // hour at the end of the current step, 1 .. 24 (h)
  int YEAR = 0;    // calendar year (-)
  int MAXJUL = 365;  // days in YEAR: 366 when divisible by 4 (-)
  int JSTART = 0;  // start day (-)
  int HRSTAR = 0;  // start hour; a start at hour 0 is held as hour 24 of the day before (h)
  int YRSTAR = 0;  // start year (-)
  int JEND = 0;    // last day (-)
  int YREND = 0;   // year of the last day (-)
  int NHRPDT = 1;  // hours per time step, a divisor of 24 (h)
  float DTIME = 3600.0f;  // length of the time step, NHRPDT * 3600 (s)
  int IHOUR = 0;   // hour slot holding the initial lower-boundary values (h)
  int INITAL = 0;  // 0 until the first call of the time-step solver has returned (-)
  Array1<int, 6> LEVEL{};  // debug level in force, then the times it switches on and back (-)
};

// Options of the run file list.
struct RunOptions {
  int IVERSION = 0;  // input format version: 2 or 3 (-)
  int MTSTEP = 0;    // weather time base: 0 hourly, 1 daily, 2 per time step (-)
  int IFLAGSI = 0;   // weather units: 0 mixed English/metric, 1 SI (-)
  int INPH2O = 0;    // water input: 0 volumetric content, 1 matric potential (-)
  int MWATRXT = 0;   // > 0: a water sink file is part of the run (-)
  Array1<int, 20> LVLOUT{};  // output switches and intervals, the last for the screen (-)
};

}  // namespace talm
