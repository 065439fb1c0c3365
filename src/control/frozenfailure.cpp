// Messages of a freezing equilibrium that did not converge, and the stop of the run.
#include "control/frozenfailure.h"

#include "textio/runstop.h"

namespace talm {

namespace {

constexpr int MAINOUT = 21;  // main output file
constexpr const char* STOPPED =
    "/,/,'*****  PROGRAM WAS STOPPED IN SUBROUTINE FROZEN DUE    TO CONVERGENCE PROBLEMS *****'";

}  // namespace

void stopOnFrozenFailure(const FrozenFailure& F, Streams& io) {
  if (io.isOpen(MAINOUT)) {
    const Values node = {F.I, F.TS, F.VLC, F.VIC, F.TOTPOT};
    io.write(MAINOUT, STOPPED);
    io.writeFree(MAINOUT, node);
    for (const FrozenStep& S : F.STEP)
      io.writeFree(MAINOUT, {S.ITER, S.OSMPOT, S.MAT1, S.VLC1, S.DERIV, S.DMATDL, S.ERROR});
    io.write(MAINOUT, STOPPED);
    io.writeFree(MAINOUT, node);
  }
  io.write(SCREEN, STOPPED);
  throw Abort{};
}

}  // namespace talm
