// One run for a caller: its own stream table bound to the caller's keyboard and screen (or to
// none) and to the run's directory, then the program's run on it.
#include "app/run.h"

#include <exception>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

#include "app/program.h"
#include "control/iofiles.h"
#include "textio/streams.h"

namespace talm {

// The run's keyboard and screen as the request gives them, its stream table, and the run.
struct SteppedRun::State {
  explicit State(const RunRequest& request)
      : keyboard(request.keyboard != nullptr ? *request.keyboard : noAnswers),
        screen(request.screen != nullptr && !request.quiet ? *request.screen : noScreen),
        io(keyboard, screen) {
    io.setDirectory(request.directory);
    run = std::make_unique<ProgramRun>(io, FileListChoice{request.runFile, request.overwrite});
  }
  // No keyboard: a stream at its end, so that every question gets the empty answer at once.
  // No screen (or a quiet run): a stream without a buffer, which drops what is written.
  std::istringstream noAnswers;
  std::ostream noScreen{nullptr};
  std::istream& keyboard;
  std::ostream& screen;
  Streams io;
  std::unique_ptr<ProgramRun> run;
};

SteppedRun::SteppedRun(const RunRequest& request) {
  try {
    state_ = std::make_unique<State>(request);
  } catch (const std::exception& failure) {  // the stream table could not even be set up
    state_.reset();
    setupFailure_ = {RUN_INTERNAL_FAULT, "Internal error: " + std::string(failure.what())};
  }
}

SteppedRun::~SteppedRun() = default;

bool SteppedRun::step(const std::function<void(const Model&)>& afterStep) {
  return state_ && state_->run->step(afterStep);
}

const Model& SteppedRun::model() const { return state_->run->model(); }

RunResult SteppedRun::finish() { return state_ ? state_->run->finish() : setupFailure_; }

RunResult runModel(const RunRequest& request) {
  SteppedRun run(request);
  while (run.step(request.afterStep)) {
  }
  return run.finish();
}

}  // namespace talm
