// Running the model from another program: one run of a run file list in a given directory, with
// its own keyboard and screen (or none), that ends with a result instead of ending the process.
// Runs share nothing: several may go on at the same time, each in its own thread. Relative file
// names are found in the run's directory; the process's current directory is neither used
// (unless no directory is given) nor changed.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "control/iofiles.h"
#include "control/model.h"

namespace talm {

// Exit statuses of a run.
inline constexpr int RUN_COMPLETED = 0;             // normal completion
inline constexpr int RUN_STOPPED = 1;               // a fatal input error, or the debugging limit
inline constexpr int RUN_IO_FAILURE = 2;            // a read or write failure that no operation handles
inline constexpr int RUN_CONVERGENCE_PROBLEMS = 3;  // completed, with sub-steps given up
inline constexpr int RUN_INTERNAL_FAULT = 70;       // a fault of the program (an index out of bounds)

// What to run and how the run meets its user.
struct RunRequest {
  // Directory of the run: relative names (of the run file list, of the files it names, of the
  // plant growth and residue files the site file names) are taken from here; absolute names
  // stay as they are. Empty: the process's current directory.
  std::filesystem::path directory;
  // The run file list. Empty: "TALMMOD.FOF" in the directory, or, when there is none, the name
  // asked for at the keyboard.
  std::string runFile;
  // The answer to the question before existing output files are replaced.
  Overwrite overwrite = Overwrite::Ask;
  // Nothing is shown on the screen; the result's message still tells how the run ended.
  bool quiet = false;
  // Answers to the run's questions (the overwrite question, the average soil temperature of a
  // version 2 site file, "Press Enter to end"). Null: no answers, as at the end of input, so an
  // unattended run never waits.
  std::istream* keyboard = nullptr;
  // Where the screen lines go. Null: nowhere.
  std::ostream* screen = nullptr;
  // Called with the model after every time step (may be empty); whatever it throws stops the
  // run as an internal fault.
  std::function<void(const Model&)> afterStep;
};

// How a run ended: its exit status and, unless it completed normally, what stopped it (the
// messages the run wrote to the screen for it, or the failure's own text).
struct RunResult {
  int status = RUN_COMPLETED;
  std::string message;
};

class ProgramRun;

// One run that the caller steps, with its own stream table made from the request: step() is one
// time step, then afterStep (may be empty; what it throws stops the run as an internal fault),
// false once the run has ended or stopped; model() the state after a step that returned true;
// finish() completes the run and tells how it ended (see ProgramRun in app/program.h). Throws
// nothing. The request's own afterStep is for runModel.
class SteppedRun {
 public:
  explicit SteppedRun(const RunRequest& request);
  ~SteppedRun();
  SteppedRun(const SteppedRun&) = delete;
  SteppedRun& operator=(const SteppedRun&) = delete;

  bool step(const std::function<void(const Model&)>& afterStep = {});
  const Model& model() const;
  RunResult finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
  RunResult setupFailure_;
};

// One whole run, from the run file list to the closing message. Never ends the process and
// throws nothing: every failure inside the run, input errors, read and write failures and
// faults of the program alike, comes back as the result's status and message, with every file
// of the run closed.
RunResult runModel(const RunRequest& request);

}  // namespace talm
