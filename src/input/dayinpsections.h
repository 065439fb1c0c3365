// The daily inputs, each brought up to the current day by DAYINP in this order: weather,
// measured soil moisture, measured soil temperature, water sink, plant growth, residue; and
// what they share: the streams of the dated files and the refusal of a bad record.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "input/inputsections.h"
#include "control/model.h"
#include "textio/streams.h"

namespace talm {

inline constexpr int WEATHERFILE = 12;  // weather file: hourly, per-step or daily records
inline constexpr int SINKFILE = 15;     // water sink file
// Lowest solar radiation a weather record may give (W/m2): a pyranometer reads a few W/m2 below
// zero at night (its thermal offset), which the cloud-cover estimate takes as darkness; far below
// that the value is no radiation at all (a missing-value code such as -999).
inline constexpr float SOLAR_OFFSET = -20.0f;

// Weather of the day: records read (or made hourly by DAY2HR), converted to SI units, the wind
// floored and, for hourly values with a step of several hours, averaged to the step.
void dailyWeather(Model& model, Streams& io, int INITAL);
// Lower-boundary water content (or potential) of the day from the soil moisture file, and the
// measured water profile kept for comparison.
void measuredMoisture(Model& model, Streams& io, int INHOUR, int INITAL);
// Lower-boundary temperature of the day from the soil temperature file, and the measured
// temperature profile kept for comparison.
void measuredTemperature(Model& model, Streams& io, int INHOUR, int INITAL);
// Sink rate of every soil node at every step end of the day, from the water sink file.
void waterSink(Model& model, Streams& io, int INHOUR, int INITAL);
// Plant sizes of the day, interpolated between the records of each plant growth file.
void plantGrowth(Model& model, Streams& io, int INITAL);
// Residue description of the day, interpolated between the records of the residue file.
void residueFile(Model& model, Streams& io, int INITAL);

// Writes each line free-format to the screen and then to the main output file (when open),
// then throws Abort.
[[noreturn]] void dailyFault(Streams& io, const std::vector<std::string>& lines);

// "RECORD n OF FILE <name>": the record of UNIT read last, for messages.
std::string dailyRecord(const Streams& io, int UNIT);

// Refuses a record whose day lies outside 1 .. 366, whose hour lies outside 0 .. 24 (records
// without an hour pass JHR = 0), or whose year lies outside FIRST_YEAR .. LAST_YEAR.
void checkRecordTime(Streams& io, int UNIT, int JDAY, int JHR, int JYR);

// Refuses a value of the record of UNIT read last that lies outside LOW .. HIGH (in UNITS, the
// file's unit): WHAT names the quantity in the message.
void checkRecordValue(Streams& io, int UNIT, std::string_view WHAT, float value, float LOW, float HIGH,
                      std::string_view UNITS);

// The largest precipitation of a weather record covering HOURS hours (1 .. 24), in the file's
// unit (mm, or inches when IFLAGSI = 0): 500 mm in an hour, beyond the heaviest rain measured,
// and at most 2000 mm in a day.
float precipitationLimit(int HOURS, int IFLAGSI);

// Refuses a record of a dated file that is not strictly later than the record read before it
// (LATER false): the interpolation between the two would divide by zero or a negative interval.
void checkRecordOrder(Streams& io, int UNIT, bool LATER);

// Reads a free-format record; true when read, false at end of file. An unreadable value stops
// the run with the read error.
bool readRecordOrEnd(Streams& io, int UNIT, const ListItems& items);

// The six values of a plant growth or residue file that change from day to day: those in force
// and those of the record read ahead, with the record's day and year and the file's state flag
// (-1 searching, 0 active, 1 exhausted).
struct DailySeries {
  std::array<float*, 6> X;    // values in force
  std::array<float*, 6> LST;  // values of the record read ahead
  int* LDY;                   // day of the year of the record read ahead
  int* LYR;                   // year of the record read ahead
  int* IFLAG;                 // state of the file
};

// Reads the next record of a series into its LST, LDY and LYR; false at end of file.
using SeriesReader = std::function<bool()>;

// First call: the values on day JULIAN of YEAR, interpolated between the last record on or
// before the day and the first one after it; false when either is missing.
bool startSeries(Streams& io, int UNIT, const DailySeries& series, const SeriesReader& read,
                 int JULIAN, int YEAR, int MAXJUL);

// Later calls: the values move towards the record read ahead by an equal share of the remaining
// difference each day. False when the file has just ended: the values stay frozen from now on.
bool advanceSeries(Streams& io, int UNIT, const DailySeries& series, const SeriesReader& read,
                   int JULIAN, int YEAR, int MAXJUL);

}  // namespace talm
