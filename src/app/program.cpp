// The program: run file list, then the simulation; every way of stopping ends here with its
// exit status.
#include "app/program.h"

#include <exception>
#include <memory>
#include <string>

#include "control/abortsequence.h"
#include "control/iofiles.h"
#include "model/model.h"
#include "textio/runstop.h"

namespace talm {

int runProgram(Streams& io) {
  // The model is large (fixed-capacity arrays of every material): keep it off the stack.
  auto model = std::make_unique<Model>();
  try {
    IOFILES(io, model->run);
    // The site reader, daily reader and time-step solver are not part of this program yet.
    io.writeFree(SCREEN, {std::string(" The simulation core (site file reader, daily input and time-step")});
    io.writeFree(SCREEN, {std::string(" solver) is not built yet: the run file list was read and its files")});
    io.writeFree(SCREEN, {std::string(" opened, but no simulation can be run.")});
    throw Abort();
  } catch (const Abort&) {
    abortSequence(io);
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
