// The calendar of the model: a year divisible by 4 is a leap year (the rule of every year from
// 1901 to 2099), so that a day of the year and a year name every day of a run.
#pragma once

namespace talm {

// Days of YEAR: 366 when it is divisible by 4, else 365.
inline int daysInYear(int YEAR) { return YEAR % 4 == 0 ? 366 : 365; }

}  // namespace talm
