// One run for a caller: its own stream table bound to the caller's keyboard and screen (or to
// none) and to the run's directory, then the program's run on it.
#include "app/run.h"

#include <exception>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

#include "app/program.h"
#include "textio/streams.h"

namespace talm {

RunResult runModel(const RunRequest& request) {
  try {
    // No keyboard: a stream at its end, so that every question gets the empty answer at once.
    // No screen (or a quiet run): a stream without a buffer, which drops what is written.
    std::istringstream noAnswers;
    std::ostream noScreen(nullptr);
    std::istream& keyboard = request.keyboard != nullptr ? *request.keyboard : noAnswers;
    std::ostream& screen = request.screen != nullptr && !request.quiet ? *request.screen : noScreen;
    Streams io(keyboard, screen);
    io.setDirectory(request.directory);
    return runProgram(io, {request.runFile, request.overwrite}, request.afterStep);
  } catch (const std::exception& failure) {  // the stream table could not even be set up
    return {RUN_INTERNAL_FAULT, "Internal error: " + std::string(failure.what())};
  }
}

}  // namespace talm
