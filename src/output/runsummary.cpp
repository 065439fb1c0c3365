// The run summary: counts of the run's time steps, sub-steps and iterations, the sub-steps it
// gave up, and the water balance closed day by day, written when the run completes.
#include "output/runsummary.h"

#include <cmath>
#include <string>
#include <string_view>

#include "output/outputunits.h"
#include "output/wbalnc.h"

namespace talm {

namespace {

// One record of the summary on the screen and in the main output file. On the screen the first
// character of a record places it, so the lines show there with one blank less.
void both(Streams& io, std::string_view layout, const Values& values = {}) {
  io.write(SCREEN, layout, values);
  if (io.isOpen(MAINOUT)) io.write(MAINOUT, layout, values);
}

}  // namespace

int completionStatus(const RunStats& stats) {
  return stats.givenUp > 0 ? COMPLETED_WITH_CONVERGENCE_PROBLEMS : COMPLETED;
}

void startRunStats(const Model& m, BalanceSaved& day, RunStats& stats) {
  stats.JFIRST = m.clock.JULIAN;
  stats.HFIRST = m.step.HRSTRT;
  stats.YFIRST = m.clock.YEAR;
  startWaterBalance(m, day);
}

void countStep(const Model& m, const BeginState& B, BalanceSaved& day, RunStats& stats) {
  const Clock& c = m.clock;
  stats.steps += 1;
  stats.JLAST = c.JULIAN;
  stats.HLAST = c.HOUR;
  stats.YLAST = c.YEAR;
  addStepWater(m, B, day, c.HOUR);
  if (c.HOUR != 24) return;
  closeWaterInterval(m, day);
  if (stats.JERRMX == 0 || std::fabs(day.ERROR) > std::fabs(stats.ERRMAX)) {
    stats.ERRMAX = day.ERROR;
    stats.JERRMX = c.JULIAN;
    stats.YERRMX = c.YEAR;
  }
  nextWaterInterval(day);
}

void writeRunSummary(const RunStats& s, Streams& io) {
  if (io.isOpen(MAINOUT)) io.writeFree(MAINOUT);
  io.writeFree(SCREEN);
  both(io, "2X,'Run summary'");
  if (s.steps == 0) {
    both(io, "4X,'Period              : no time step was simulated'");
  } else {
    both(io, "4X,'Period              : day ',I3,' hour ',I2,1X,I4,' to day ',I3,' hour ',I2,1X,I4",
         {s.JFIRST, s.HFIRST, s.YFIRST, s.JLAST, s.HLAST, s.YLAST});
  }
  both(io, "4X,'Time steps          : ',I10", {s.steps});
  both(io, "4X,'Sub-steps           : ',I10", {s.subSteps});
  both(io, "4X,'Newton iterations   : ',I10", {s.iterations});
  both(io, "4X,'Sub-steps given up  : ',I10", {s.givenUp});
  for (int k = 1; k <= s.givenUp && k <= RunStats::MXGIVN; ++k) {
    const GivenUpSubStep& g = s.firstGivenUp(k);
    const Values v = {g.JULIAN, g.HOUR, g.YEAR, g.NTIMES, g.NDT};
    if (k == 1)
      both(io, "4X,'Given up at         : day ',I3,' hour ',I2,1X,I4,', sub-step ',I4,' of ',I4", v);
    else
      both(io, "26X,'day ',I3,' hour ',I2,1X,I4,', sub-step ',I4,' of ',I4", v);
  }
  if (s.givenUp > RunStats::MXGIVN) both(io, "26X,'and ',A,' more'", {std::to_string(s.givenUp - RunStats::MXGIVN)});
  if (s.JERRMX > 0) {
    both(io, "4X,'Water balance error : ',F10.2,' mm on day ',I3,1X,I4,' (largest daily residual)'",
         {s.ERRMAX, s.JERRMX, s.YERRMX});
  }
}

void writeConvergenceProblems(const RunStats& s, Streams& io) {
  if (completionStatus(s) != COMPLETED_WITH_CONVERGENCE_PROBLEMS) return;
  const std::string text = "Completed with convergence problems: " + std::to_string(s.givenUp) +
                           (s.givenUp == 1 ? " sub-step" : " sub-steps") + " given up (exit status 3)";
  both(io, "2X,A", {text});
}

}  // namespace talm
