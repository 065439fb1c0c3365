// The whole program from start to exit status, with its keyboard and screen given.
#pragma once

#include <functional>
#include <memory>

#include "app/run.h"
#include "control/iofiles.h"
#include "control/model.h"
#include "textio/streams.h"

namespace talm {

// One run of the program that the caller steps: the constructor reads the run file list and the
// site file and reads the first day's driving data; each step() is one time step; finish()
// completes the run (stepping it to its end if the caller stopped early), closes every file and
// tells how the run ended. A failure anywhere (an input error, a read or write failure, a fault
// of the program, or whatever the observer of step() throws) stops the run there: step()
// returns false from then on and finish() gives the failure's status and message. Nothing here
// throws.
class ProgramRun {
 public:
  ProgramRun(Streams& io, const FileListChoice& choice);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // One time step, then afterStep (may be empty) with the model. False, without a step, once
  // the run has passed its last day or has stopped.
  bool step(const std::function<void(const Model&)>& afterStep = {});
  // The model as the last step left it (after a step() that returned true).
  const Model& model() const;
  // At the end (later calls give the same result): the run summary and closing message of a
  // run that reached its end, then every file flushed and closed, and the abort sequence after
  // a fatal input error.
  RunResult finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Runs one simulation; returns the exit status: 0 normal completion, 1 aborted on a fatal
// input error or stopped at the debugging limit, 2 an unhandled read or write failure, 3
// completed but with sub-steps given up at the finest division, 70 a fault of the program.
int runProgram(Streams& io);

// The same with the run file list chosen by the caller and an observer called after every
// time step (may be empty); the result holds the exit status and the message of the failure
// that stopped the run. Throws nothing.
RunResult runProgram(Streams& io, const FileListChoice& choice, const std::function<void(const Model&)>& afterStep);

}  // namespace talm
