// The program: run file list, then the simulation; every way of stopping ends here with its
// exit status.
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

}  // namespace

int runProgram(Streams& io) {
  // The model is large (fixed-capacity arrays of every material): keep it off the stack.
  auto model = std::make_unique<Model>();
  try {
    IOFILES(io, model->run);
    ColumnCore core(io);
    simulate(*model, io, core);
    io.closeAll();
    return completionStatus(model->runStats);
  } catch (const Abort&) {
    abortSequence(io);
    return 1;
  } catch (const DebugStop&) {
    io.closeAll();
    return 1;
  } catch (const IoFailure& failure) {
    io.writeFree(SCREEN, {std::string(failure.what())});
    io.closeAll();
    return 2;
  } catch (const std::exception& failure) {
    // Anything else is a fault of the program itself; stop cleanly all the same.
    io.writeFree(SCREEN, {" Internal error: " + std::string(failure.what())});
    io.closeAll();
    return 2;
  }
}

}  // namespace talm
