// Fatal input errors of the site reader: the message lines on the screen and in the main output
// file, then the abort sequence; and the range check that keeps every count read within the
// capacities of the arrays it indexes.
#include <string>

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

std::string siteRecord(const Streams& io, const std::string& WHAT) {
  return WHAT + ", RECORD " + std::to_string(io.recordNumber(SITEFILE)) + " OF " + io.name(SITEFILE);
}

std::string fileName(const std::string& field) {
  const auto end = field.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : field.substr(0, end + 1);
}

}  // namespace talm
