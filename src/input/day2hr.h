// Daily weather made hourly: one daily record (temperature extremes, dew point, wind, rain,
// solar radiation) becomes 24 hourly values following the course of the sun, the daily
// temperature wave between the neighbouring days' extremes and a daytime wind maximum.
#pragma once

#include "model/constants.h"
#include "input/inputstate.h"
#include "control/model.h"
#include "textio/streams.h"

namespace talm {

// Reads the daily weather file (stream 12) one record ahead and fills slots 1 .. 24 of SUNHOR
// (W/m2), TMPDAY (C), WINDAY (the file's wind unit), HUMDAY (per cent) and PRECIP (the file's
// precipitation unit, all of the day in one slot) for day JULIAN of YEAR; SNODEN is not
// touched. ALATUD is the latitude (rad), HRNOON the hour of solar noon, SOLCON the solar
// constant (W/m2), IFLAGSI the units of the file (0 mixed English/SI: wind run in miles and
// precipitation in inches). INITAL = 0 on the first call. Throws Abort after writing the
// messages of a fatal input error.
void DAY2HR(Day2hrSaved& saved, Streams& io, Driving& driving, int JULIAN, int YEAR, int INITAL,
            float ALATUD, float HRNOON, float SOLCON, const CONSTN& CN, int IFLAGSI = 1);

}  // namespace talm
