// Refusal of a daily input that cannot be used: the message lines on the screen and in the main
// output file, then the abort sequence; and the checks that keep a record's time usable, both
// as an index of the day's slots and as an interval to interpolate over.
#include <algorithm>
#include <string>

#include "input/dayinpsections.h"
#include "input/inputsections.h"
#include "textio/runstop.h"

namespace talm {

// Each check below returns quietly when its record passes and otherwise ends here, where Abort is
// thrown, so the code after a check can rely on the tested range. The message names the record
// through the unit's current record number, so a check has to run before the next read of that
// unit.
void dailyFault(Streams& io, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) io.writeFree(SCREEN, {line});
  if (io.isOpen(MAINOUT)) {
    for (const std::string& line : lines) io.writeFree(MAINOUT, {line});
  }
  throw Abort();
}

std::string dailyRecord(const Streams& io, int UNIT) {
  return "RECORD " + std::to_string(io.recordNumber(UNIT)) + " OF FILE " + io.name(UNIT);
}

// Day 366 passes in every year, leap or not. Hour 24 passes too; the profile reader then turns it
// into hour 0 of the next day.
void checkRecordTime(Streams& io, int UNIT, int JDAY, int JHR, int JYR) {
  if (JDAY < 1 || JDAY > 366) {
    dailyFault(io, {" PROBLEM ENCOUNTERED IN SUBROUTINE DAYINP:",
                    " DAY " + std::to_string(JDAY) + " IS NOT WITHIN 1 .. 366",
                    " IN " + dailyRecord(io, UNIT)});
  }
  if (JHR < 0 || JHR > 24) {
    dailyFault(io, {" PROBLEM ENCOUNTERED IN SUBROUTINE DAYINP:",
                    " HOUR " + std::to_string(JHR) + " IS NOT WITHIN 0 .. 24",
                    " IN " + dailyRecord(io, UNIT)});
  }
  if (JYR < FIRST_YEAR || JYR > LAST_YEAR) {
    dailyFault(io, {" PROBLEM ENCOUNTERED IN SUBROUTINE DAYINP:",
                    " YEAR " + std::to_string(JYR) + " IS NOT WITHIN " + std::to_string(FIRST_YEAR) + " .. " +
                        std::to_string(LAST_YEAR),
                    " IN " + dailyRecord(io, UNIT)});
  }
}

void checkRecordValue(Streams& io, int UNIT, std::string_view WHAT, float value, float LOW, float HIGH,
                      std::string_view UNITS) {
  // Both limits are themselves accepted. A NaN fails both comparisons and is therefore refused.
  // Callers test before converting units, so value and limits are in the file's unit.
  if (value >= LOW && value <= HIGH) return;
  const auto text = valueText;
  const std::string what(WHAT), units(UNITS);
  dailyFault(io, {" PROBLEM ENCOUNTERED IN SUBROUTINE DAYINP:",
                  " " + what + " " + text(value) + (units.empty() ? "" : " " + units) + " IS NOT WITHIN " + text(LOW) + " .. " + text(HIGH),
                  " IN " + dailyRecord(io, UNIT)});
}

float precipitationLimit(int HOURS, int IFLAGSI) {
  // The daily cap takes over from four hours on: 3 hours give 1500 mm, 4 or more give 2000 mm, or
  // about 78.7 inches.
  const float mm = std::min(500.0f * static_cast<float>(HOURS), 2000.0f);
  return IFLAGSI == 0 ? mm / 25.4f : mm;
}

void checkRecordOrder(Streams& io, int UNIT, bool LATER) {
  if (LATER) return;
  dailyFault(io, {" PROBLEM ENCOUNTERED IN SUBROUTINE DAYINP:",
                  " " + dailyRecord(io, UNIT) + " IS NOT LATER THAN THE RECORD BEFORE IT;",
                  " THE RECORDS MUST BE IN STRICTLY INCREASING TIME ORDER"});
}

bool readRecordOrEnd(Streams& io, int UNIT, const ListItems& items) {
  const ReadOutcome outcome = io.readList(UNIT, items);
  // End of file is tested before ok() so that a normal end reaches the caller as false and only a
  // real read error throws.
  if (outcome.status == ReadStatus::EndOfFile) return false;
  if (!outcome.ok()) throw IoFailure(outcome.message);
  return true;
}

}  // namespace talm
