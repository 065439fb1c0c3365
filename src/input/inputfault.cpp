// Fatal input errors of the site reader: the message lines on the screen and in the main output
// file, then the abort sequence; the range check that keeps every count read within the
// capacities of the arrays it indexes; the checks that refuse values no site can have; and the
// refusal of a file named in the site file that cannot be read safely.
#include <locale>
#include <sstream>
#include <string>

#include "control/iofiles.h"
#include "input/inputsections.h"
#include "textio/runstop.h"

namespace talm {

void inputFault(Streams& io, const std::vector<std::string>& lines) {
  io.writeFree(SCREEN);
  for (const std::string& line : lines) io.writeFree(SCREEN, {line});
  if (io.isOpen(MAINOUT)) {
    io.writeFree(MAINOUT);
    io.writeFree(MAINOUT);
    for (const std::string& line : lines) io.writeFree(MAINOUT, {line});
  }
  throw Abort();
}

void checkRange(Streams& io, int value, int LOW, int HIGH, const std::string& WHAT,
                const std::string& NAME, const std::string& RECORD) {
  if (value >= LOW && value <= HIGH) return;
  const std::string frame = " ************************************************";
  inputFault(io, {frame, " THE " + WHAT + " (" + NAME + " = " + std::to_string(value) + ";",
                  " " + RECORD + ") IS NOT VALID.",
                  HIGH == NO_UPPER_LIMIT
                      ? " " + NAME + " MUST BE " + std::to_string(LOW) + " OR MORE."
                      : " " + NAME + " MUST BE FROM " + std::to_string(LOW) + " TO " + std::to_string(HIGH) + ".",
                  frame});
}

std::string valueText(float value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());  // a decimal point whatever the host program's locale
  out << value;
  return out.str();
}

void checkValue(Streams& io, bool VALID, float value, const std::string& WHAT, const std::string& NAME,
                const std::string& RECORD, const std::string& RULE) {
  if (VALID) return;
  const std::string frame = " ************************************************";
  inputFault(io, {frame, " THE " + WHAT + " (" + NAME + " = " + valueText(value) + ";", " " + RECORD + ") IS NOT VALID.",
                  " " + RULE + ".", frame});
}

void checkWithin(Streams& io, float value, float LOW, float HIGH, const std::string& WHAT, const std::string& NAME,
                 const std::string& RECORD, const std::string& UNITS) {
  checkValue(io, value >= LOW && value <= HIGH, value, WHAT, NAME, RECORD,
             NAME + " MUST BE FROM " + valueText(LOW) + " TO " + valueText(HIGH) + (UNITS.empty() ? "" : " " + UNITS));
}

std::string checkNamedInput(Streams& io, const std::string& record, const std::string& WHAT) {
  const NameRecord r = splitName(record, io.recordNumber(SITEFILE));
  const std::string where = "RECORD " + std::to_string(r.record) + " OF " + io.name(SITEFILE);
  std::vector<std::string> lines;
  if (r.cut) {
    lines = {" THE NAME OF THE " + WHAT + " IN " + where + " IS LONGER THAN 80 CHARACTERS:", " " + r.text};
  } else if (!r.name.empty() && !isDevice(io.resolve(r.name))) {
    // Every output file of the run is open by now, and one of them may already have been
    // replaced: reading it as input would read what the run writes.
    for (int unit = MAINOUT; unit <= LASTOUT && lines.empty(); ++unit) {
      if (io.isOpen(unit) && sameFile(io.resolve(r.name), io.resolve(io.name(unit)))) {
        lines = {" THE " + WHAT + " IN " + where + ": " + r.name,
                 " IS THE SAME FILE AS THE OUTPUT FILE ON STREAM " + std::to_string(unit) + ": " + io.name(unit)};
      }
    }
  }
  if (!lines.empty()) {
    io.writeFree(SCREEN);
    for (const std::string& line : lines) io.writeFree(SCREEN, {line});
    io.write(SCREEN,
             "/,' Check that the filenames and paths of the input files',/,' listed in the site characteristics file are correct.',/");
    throw Abort();
  }
  return r.field;
}

std::string siteRecord(const Streams& io, const std::string& WHAT) {
  return WHAT + ", RECORD " + std::to_string(io.recordNumber(SITEFILE)) + " OF " + io.name(SITEFILE);
}

std::string fileName(const std::string& field) {
  const auto end = field.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : field.substr(0, end + 1);
}

}  // namespace talm
