// Daily values of a plant growth or residue file: linear interpolation in time between dated
// records, the file read forward one record ahead; values stay frozen once the file has ended.
#include "input/dayinpsections.h"

namespace talm {

namespace {

int daysTo(const DailySeries& s, int JULIAN, int YEAR, int MAXJUL) {
  return (*s.LYR - YEAR) * MAXJUL + *s.LDY - JULIAN;
}

// Reads the next record and refuses it unless it is later than the one held before.
bool readLater(Streams& io, int UNIT, const DailySeries& s, const SeriesReader& read, bool held) {
  const int PDY = *s.LDY, PYR = *s.LYR;
  if (!read()) return false;
  if (held) checkRecordOrder(io, UNIT, *s.LYR > PYR || (*s.LYR == PYR && *s.LDY > PDY));
  return true;
}

}  // namespace

bool startSeries(Streams& io, int UNIT, const DailySeries& s, const SeriesReader& read, int JULIAN,
                 int YEAR, int MAXJUL) {
  *s.IFLAG = -1;
  float DAYLST = 0.0f;
  bool held = false;
  int DAYS = 0;
  // The records up to the day set the values; the first record after it ends the search.
  for (;;) {
    if (!readLater(io, UNIT, s, read, held)) return false;
    held = true;
    DAYS = daysTo(s, JULIAN, YEAR, MAXJUL);
    if (DAYS > 0) break;
    DAYLST = static_cast<float>(-DAYS);
    for (std::size_t k = 0; k < s.X.size(); ++k) *s.X[k] = *s.LST[k];
    *s.IFLAG = 0;
  }
  if (*s.IFLAG == -1) return false;
  // Interpolate on the day between the record on or before it and the one after it.
  const float RATIO = DAYLST / (static_cast<float>(DAYS) + DAYLST);
  for (std::size_t k = 0; k < s.X.size(); ++k) *s.X[k] += (*s.LST[k] - *s.X[k]) * RATIO;
  return true;
}

bool advanceSeries(Streams& io, int UNIT, const DailySeries& s, const SeriesReader& read, int JULIAN,
                   int YEAR, int MAXJUL) {
  if (*s.IFLAG == 1) return true;
  // A record left behind is replaced by the next one.
  int DAYS = daysTo(s, JULIAN, YEAR, MAXJUL);
  while (DAYS < 0 || *s.LYR < YEAR) {
    if (!readLater(io, UNIT, s, read, true)) {
      *s.IFLAG = 1;
      return false;
    }
    DAYS = daysTo(s, JULIAN, YEAR, MAXJUL);
  }
  // An equal share of the remaining difference each day; the record's value on its day.
  for (std::size_t k = 0; k < s.X.size(); ++k) {
    *s.X[k] += (*s.LST[k] - *s.X[k]) / (static_cast<float>(DAYS) + 1.0f);
  }
  return true;
}

}  // namespace talm
