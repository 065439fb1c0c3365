// Runs an input set in-process with the program's own operations, calling an observer with the
// model after every time step, so a test can follow any part of the state through a run.
#pragma once

#include <functional>
#include <memory>
#include <sstream>

#include "app/driver.h"
#include "control/gotalm.h"
#include "control/iofiles.h"
#include "input/cloudy.h"
#include "input/dayinp.h"
#include "input/input.h"
#include "support/tempdir.h"

namespace talm::testing {

class ObservedColumn : public SimulationCore {
 public:
  ObservedColumn(Streams& io, std::function<void(const Model&)> observe) : io_(io), observe_(std::move(observe)) {}
  void INPUT(Model& m) override { talm::INPUT(m, io_); }
  void DAYINP(Model& m, int INHOUR, int INITAL) override { talm::DAYINP(m, io_, INHOUR, INITAL); }
  void CLOUDY(Model& m) override {
    talm::CLOUDY(m.driving, m.site.ALATUD, m.clock.JULIAN, m.clock.NHRPDT, m.swrcoe.SOLCON);
  }
  void GOTALM(Model& m) override {
    talm::GOTALM(m, io_);
    observe_(m);
  }

 private:
  Streams& io_;
  std::function<void(const Model&)> observe_;
};

// Runs the run file list in `dir` (made the current directory) to its end.
inline void runObserved(TempDir& dir, const std::function<void(const Model&)>& observe) {
  dir.enter();
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io(keyboard, screen);
  auto model = std::make_unique<Model>();
  IOFILES(io, model->run);
  ObservedColumn core(io, observe);
  simulate(*model, io, core);
  io.closeAll();
}

}  // namespace talm::testing
