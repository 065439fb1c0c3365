// The program: run file list, then the simulation; every way of stopping ends here with its
// exit status, after every file has been flushed and closed.
#include "app/program.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control/abortsequence.h"
#include "app/driver.h"
#include "control/gotalm.h"
#include "control/iofiles.h"
#include "input/cloudy.h"
#include "input/dayinp.h"
#include "input/input.h"
#include "output/runsummary.h"
#include "textio/runstop.h"

namespace talm {

namespace {

// The operations the driver calls, as this program provides them.
class ColumnCore : public SimulationCore {
 public:
  explicit ColumnCore(Streams& io) : io_(io) {}
  void INPUT(Model& m) override {
    talm::INPUT(m, io_);
  }
  void DAYINP(Model& m, int INHOUR, int INITAL) override { talm::DAYINP(m, io_, INHOUR, INITAL); }
  void CLOUDY(Model& m) override {
    talm::CLOUDY(m.driving, m.site.ALATUD, m.clock.JULIAN, m.clock.NHRPDT, m.swrcoe.SOLCON);
  }
  void GOTALM(Model& m) override { talm::GOTALM(m, io_); }

 private:
  Streams& io_;
};

// How the run ended, and the message of a failure that stopped it.
struct Ending {
  int status = 0;
  bool aborted = false;  // a fatal input error: the abort sequence is still to come
  std::string failure;   // a read or write failure, written to the screen at the end
  std::string message;   // for the caller: what stopped the run
};

// A screen text without its blanks at either end.
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The messages that a stop decided inside the run has written to the screen: its last records
// since the progress lines, one line each.
std::string screenMessage(const Streams& io) {
  std::string message;
  for (const std::string& record : io.recentScreenRecords()) {
    const std::string line = trimmed(record);
    if (line.empty()) continue;
    if (!message.empty()) message += '\n';
    message += line;
  }
  return message;
}

void addLine(std::string& message, const std::string& line) {
  if (!message.empty()) message += '\n';
  message += trimmed(line);
}

// Every way of ending goes through here, once: the failure's message, then every file flushed
// and closed (each file that cannot be written is named once and makes the status 2), then the
// abort sequence. Nothing here throws, so a second failure while stopping cannot end the
// program in a crash.
RunResult closeRun(Streams& io, Ending end) {
  try {
    if (!end.failure.empty()) io.writeFree(SCREEN, {end.failure});
    for (const std::string& name : io.closeAll()) {
      io.writeFree(SCREEN, {" Error writing file " + name});
      if (end.status != RUN_INTERNAL_FAULT) end.status = RUN_IO_FAILURE;
      addLine(end.message, " Error writing file " + name);
    }
    if (end.aborted) {
      try {
        abortSequence(io);
      } catch (const IoFailure& failure) {  // the keyboard gave no record that can be read
        io.writeFree(SCREEN, {std::string(failure.what())});
        end.status = RUN_IO_FAILURE;
        addLine(end.message, failure.what());
      }
    }
  } catch (const std::exception& failure) {  // the screen itself failed (a fault of the program)
    end.status = RUN_INTERNAL_FAULT;
    addLine(end.message, " Internal error: " + std::string(failure.what()));
  }
  return {end.status, std::move(end.message)};
}

// The ending of a run stopped by the exception being handled (called inside a catch block).
Ending stopped(const Streams& io) {
  try {
    throw;
  } catch (const Abort&) {
    return {RUN_STOPPED, true, "", screenMessage(io)};
  } catch (const DebugStop&) {
    return {RUN_STOPPED, false, "", screenMessage(io)};
  } catch (const IoFailure& failure) {
    return {RUN_IO_FAILURE, false, failure.what(), trimmed(failure.what())};
  } catch (const std::exception& failure) {
    // Anything else is a fault of the program itself (an array index out of bounds in a
    // bounds-checked build, among others): this run stops cleanly, and nothing else does.
    const std::string text = " Internal error: " + std::string(failure.what());
    return {RUN_INTERNAL_FAULT, false, text, trimmed(text)};
  } catch (...) {
    const std::string text = " Internal error: an exception of unknown type";
    return {RUN_INTERNAL_FAULT, false, text, trimmed(text)};
  }
}

}  // namespace

struct ProgramRun::State {
  explicit State(Streams& streams) : io(streams), core(streams) {}
  Streams& io;
  std::unique_ptr<Model> model;
  ColumnCore core;
  Ending end;
  bool running = false;     // started, and neither at its end nor stopped
  bool reachedEnd = false;  // the clock has passed the last day
  bool finished = false;    // finish() has closed the run
  RunResult result;         // how it ended, once finished
};

ProgramRun::ProgramRun(Streams& io, const FileListChoice& choice) {
  state_ = std::make_unique<State>(io);
  State& st = *state_;
  try {
    // The model is large (fixed-capacity arrays of every material): keep it off the stack.
    st.model = std::make_unique<Model>();
    IOFILES(io, st.model->run, choice);
    startRun(*st.model, io, st.core);
    st.running = true;
  } catch (...) {
    st.end = stopped(io);
  }
}

ProgramRun::~ProgramRun() {
  if (state_->finished) return;
  try {
    state_->io.closeAll();
  } catch (...) {  // nothing more can be done with a file that cannot be closed here
  }
}

bool ProgramRun::step(const std::function<void(const Model&)>& afterStep) {
  State& st = *state_;
  if (!st.running) return false;
  try {
    if (!stepRun(*st.model, st.core)) {
      st.running = false;
      st.reachedEnd = true;
      return false;
    }
    if (afterStep) afterStep(*st.model);
    return true;
  } catch (...) {
    st.running = false;
    st.end = stopped(st.io);
    return false;
  }
}

const Model& ProgramRun::model() const { return *state_->model; }

RunResult ProgramRun::finish() {
  State& st = *state_;
  if (st.finished) return st.result;
  while (step()) {
  }
  if (st.reachedEnd) {
    try {
      finishRun(*st.model, st.io);
      st.end.status = completionStatus(st.model->runStats);
      if (st.end.status == RUN_CONVERGENCE_PROBLEMS) {
        const int givenUp = st.model->runStats.givenUp;
        st.end.message = "Completed with convergence problems: " + std::to_string(givenUp) +
                         (givenUp == 1 ? " sub-step" : " sub-steps") + " given up";
      }
    } catch (...) {
      st.end = stopped(st.io);
    }
    st.reachedEnd = false;
  }
  st.finished = true;
  st.result = closeRun(st.io, st.end);
  return st.result;
}

int runProgram(Streams& io) { return runProgram(io, {}, {}).status; }

RunResult runProgram(Streams& io, const FileListChoice& choice, const std::function<void(const Model&)>& afterStep) {
  ProgramRun run(io, choice);
  while (run.step(afterStep)) {
  }
  return run.finish();
}

}  // namespace talm
