// The program: run file list, then the simulation; every way of stopping ends here with its
// exit status, after every file has been flushed and closed.
#include "app/program.h"

#include <exception>
#include <memory>
#include <string>

#include "control/abortsequence.h"
#include "app/driver.h"
#include "control/gotalm.h"
#include "control/iofiles.h"
#include "input/cloudy.h"
#include "input/dayinp.h"
#include "input/input.h"
#include "model/model.h"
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
};

// Every way of ending goes through here, once: the failure's message, then every file flushed
// and closed (each file that cannot be written is named once and makes the status 2), then the
// abort sequence. Nothing here throws, so a second failure while stopping cannot end the
// program in a crash.
int finish(Streams& io, Ending end) {
  if (!end.failure.empty()) io.writeFree(SCREEN, {end.failure});
  for (const std::string& name : io.closeAll()) {
    io.writeFree(SCREEN, {" Error writing file " + name});
    end.status = 2;
  }
  if (end.aborted) {
    try {
      abortSequence(io);
    } catch (const IoFailure& failure) {  // the keyboard gave no record that can be read
      io.writeFree(SCREEN, {std::string(failure.what())});
      end.status = 2;
    }
  }
  return end.status;
}

}  // namespace

int runProgram(Streams& io) {
  Ending end;
  try {
    // The model is large (fixed-capacity arrays of every material): keep it off the stack.
    auto model = std::make_unique<Model>();
    IOFILES(io, model->run);
    ColumnCore core(io);
    simulate(*model, io, core);
    end.status = completionStatus(model->runStats);
  } catch (const Abort&) {
    end = {1, true, ""};
  } catch (const DebugStop&) {
    end = {1, false, ""};
  } catch (const IoFailure& failure) {
    end = {2, false, failure.what()};
  } catch (const std::exception& failure) {
    // Anything else is a fault of the program itself; stop cleanly all the same.
    end = {2, false, " Internal error: " + std::string(failure.what())};
  }
  return finish(io, end);
}

}  // namespace talm
