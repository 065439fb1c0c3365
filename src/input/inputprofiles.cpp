// Initial soil profiles: the temperature profile and the water profile of the start time are
// looked up in the soil temperature file (stream 14) and the soil moisture file (stream 13);
// both files stay positioned after the matching record for the daily reader.
#include <locale>
#include <sstream>
#include <string>

#include "input/inputsections.h"
#include "textio/runstop.h"

namespace talm {

namespace {

// Reads profile records JDAY, JHR, JYR, PROFILE(1 .. NS) from UNIT until one is for the start
// time (hour 0 of the next day being the same instant as hour 24); false at end of file.
bool findStartProfile(Streams& io, int UNIT, const Clock& clock, int NS, Array1<float, MXSOIL>& PROFILE) {
  for (;;) {
    int JDAY = 0, JHR = 0, JYR = 0;
    ListItems items{&JDAY, &JHR, &JYR};
    appendItems(items, PROFILE, 1, NS);
    const ReadOutcome outcome = io.readList(UNIT, items);
    if (outcome.status == ReadStatus::EndOfFile) return false;
    if (!outcome.ok()) throw IoFailure(outcome.message);
    if (JDAY == clock.JSTART && JHR == clock.HRSTAR && JYR == clock.YRSTAR) return true;
    if (clock.HRSTAR == 24 && JHR == 0 && JDAY - 1 == clock.JSTART && JYR == clock.YRSTAR) return true;
  }
}

// Refuses a start profile with a value no soil can have, naming the node and the record.
void checkProfile(Streams& io, int UNIT, int NS, const Array1<float, MXSOIL>& PROFILE, const ProfileLimits& limits) {
  for (int I = 1; I <= NS; ++I) {
    if (PROFILE(I) >= limits.LOW && PROFILE(I) <= limits.HIGH) continue;
    std::ostringstream what;
    what.imbue(std::locale::classic());  // a decimal point whatever the host program's locale
    what << " " << limits.WHAT << " " << PROFILE(I) << " " << limits.UNITS << " OF SOIL NODE " << I
         << " IS NOT WITHIN " << limits.LOW << " .. " << limits.HIGH;
    const std::string frame = " ************************************************";
    inputFault(io, {frame, what.str(),
                    " (RECORD " + std::to_string(io.recordNumber(UNIT)) + " OF " + io.name(UNIT) + ").", frame});
  }
}

[[noreturn]] void profileMissing(Streams& io, const std::string& message) {
  io.writeFree(SCREEN, {message});
  io.writeFree(MAINOUT, {message});
  throw Abort();
}

}  // namespace

void inputProfiles(Model& model, Streams& io) {
  Soil& soil = model.soil;
  const Clock& clock = model.clock;
  // 3. Temperature first, 4. then water (content, or potential when INPH2O = 1).
  if (!findStartProfile(io, TEMPFILE, clock, soil.NS, soil.TSDT)) {
    profileMissing(io, "CANNOT FIND SOIL TEMPERATURE DATA FOR INITIAL HOUR");
  }
  checkProfile(io, TEMPFILE, soil.NS, soil.TSDT, profileLimits(false, model.run.INPH2O));
  if (!findStartProfile(io, MOISTFILE, clock, soil.NS, soil.VLCDT)) {
    profileMissing(io, "CANNOT FIND SOIL MOISTURE DATA FOR INITIAL HOUR");
  }
  checkProfile(io, MOISTFILE, soil.NS, soil.VLCDT, profileLimits(true, model.run.INPH2O));
  // 5. The time of the last measured profile.
  soil.MEASDY = clock.JSTART;
  soil.MEASHR = clock.HRSTAR;
}

}  // namespace talm
