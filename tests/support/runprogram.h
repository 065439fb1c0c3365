// Runs the talm executable in a directory with the given keyboard input, as a user would.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/tempdir.h"

namespace talm::testing {

struct ProgramRun {
  int status = -1;      // exit status
  std::string screen;   // what the program wrote to the screen
};

// With SECONDS > 0 the run is stopped after that many seconds (exit status 124 then).
inline ProgramRun runTalm(const TempDir& dir, const std::string& keyboard = "", int SECONDS = 0) {
  dir.write(".keyboard", keyboard);
  const std::string limit = SECONDS > 0 ? "timeout -k 5 " + std::to_string(SECONDS) + " " : "";
  const std::string command = "cd '" + dir.path().string() + "' && " + limit + "'" + TALM_EXE +
                              "' < .keyboard > .screen 2>&1";
  const int raw = std::system(command.c_str());
  ProgramRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.screen = dir.read(".screen");
  return run;
}

}  // namespace talm::testing
