// Runs an input set in-process, step by step with the program's own driver, calling an observer
// with the model after every time step, so a test can follow any part of the state through a run.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "app/run.h"
#include "support/tempdir.h"
#include "textio/runstop.h"

namespace talm::testing {

// Runs the run file list in `dir` to its end, without a keyboard and with the screen dropped.
// A run that stops before its end throws as the run itself stopped: Abort after a fatal input
// error, IoFailure after a read or write failure (with its message), std::runtime_error on a
// fault of the program.
inline void runObserved(TempDir& dir, const std::function<void(const Model&)>& observe) {
  RunRequest request;
  request.directory = dir.path();
  SteppedRun run(request);
  while (run.step()) observe(run.model());
  const RunResult result = run.finish();
  switch (result.status) {
    case RUN_COMPLETED:
    case RUN_CONVERGENCE_PROBLEMS:
      return;
    case RUN_STOPPED:
      throw Abort();
    case RUN_IO_FAILURE:
      throw IoFailure(result.message);
    default:
      throw std::runtime_error("the run stopped with status " + std::to_string(result.status) + ": " + result.message);
  }
}

}  // namespace talm::testing
