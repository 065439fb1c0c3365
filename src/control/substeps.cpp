// Sub-step control of the time-step solver: convergence decisions, division on failure,
// solute re-solutions, statistics and coarsening.
#include "control/substeps.h"

#include <algorithm>
#include <string>

#include "control/update.h"
#include "textio/runstop.h"

namespace talm {

namespace {

constexpr int MAXITR = 10;  // a sub-step gets at most MAXITR + 1 iterations before it is divided
// At the finest division a sub-step that has not converged can no longer be divided, only given
// up; there it gets up to MAXFIN + 1 iterations first. Near a phase change the coupled energy
// and water corrections of frozen soil contract slowly, and most such sub-steps converge after
// ten more iterations or twenty.
constexpr int MAXFIN = 40;
constexpr int MAXSLT = 4;   // re-solutions of the balances for changed solute concentrations

// Halve the sub-steps and restart the first half of the failed one from its begin values.
void divide(Model& m) {
  StepControl& sc = m.step;
  sc.NDT = 2 * sc.NDT;
  sc.NTIMES = 2 * sc.NTIMES - 1;
  sc.W.DT = m.clock.DTIME / static_cast<float>(sc.NDT);
  BACKUP(m);
}

// The report of a sub-step that does not converge at the finest division, counted for the run
// summary, and the debugging stop when the debug level asks for it.
void reportNonConvergence(Model& m, Streams& io, const std::string& cause) {
  const Clock& c = m.clock;
  const StepControl& sc = m.step;
  RunStats& run = m.runStats;
  run.givenUp += 1;
  if (run.givenUp <= RunStats::MXGIVN) run.firstGivenUp(run.givenUp) = {c.JULIAN, c.HOUR, c.YEAR, sc.NTIMES, sc.NDT};
  if (m.run.LVLOUT(20) > 0)
    io.write(SCREEN, "'+ Converg. Prob. : ',I4,3X,I4,3X,I4,5X,I4,6X,I4",
             {c.JULIAN, c.HOUR, c.YEAR, sc.NTIMES, sc.NDT});
  io.writeFree(21, {std::string(" CONVERGENCE PROBLEMS AT : "), c.JULIAN, c.HOUR, c.YEAR, sc.NTIMES});
  if (cause.empty()) {
    if (sc.IEFLAG > 0) io.writeFree(21, {std::string(" ENERGY BALANCE WILL NOT CONVERGE")});
    if (sc.IWFLAG > 0) io.writeFree(21, {std::string(" WATER BALANCE WILL NOT CONVERGE")});
  } else {
    io.writeFree(21, {cause});
  }
  if (sc.NONFIN) {
    // A diverged iterate must not reach the outputs: stop here with the time of the failure.
    const std::string what = " The solution diverged (a correction is not a finite number) on day " +
                             std::to_string(c.JULIAN) + ", hour " + std::to_string(c.HOUR) + " of " +
                             std::to_string(c.YEAR) + "; the run cannot go on.";
    io.writeFree(SCREEN, {what});
    io.writeFree(21, {what});
    throw Abort();
  }
  if (c.LEVEL(1) == 1 || c.LEVEL(1) == 2) {
    io.writeFree(SCREEN, {std::string(" ***  Debugging limit reached ***")});
    io.writeFree(SCREEN, {std::string(" ===> Press Enter to end")});
    std::string answer;
    io.readRecord(KEYBOARD, answer);
    throw DebugStop();
  }
}

}  // namespace

void SUBSTEPS(Model& m, Streams& io, SubStepOperations& ops) {
  StepControl& sc = m.step;
  bool newSubStep = true;
  for (;;) {
    // 1. Start of a sub-step: the accepted end values are its begin values.
    if (newSubStep) UPDATE(m, StateCopy::SubStepBegin);
    // 2. Restart point.
    sc.ITER = 0;
    sc.ITRSLT = 0;
    bool divided = false;
    for (;;) {
      // 3. One Newton iteration.
      sc.ITER += 1;
      m.runStats.iterations += 1;
      ops.iterate(m);
      // 4. Convergence decision. A jump (DIVIDE) or a correction that is not a finite number
      // ends the tries at once: the sub-step is divided, or at the finest division given up.
      if (sc.IEFLAG != 0 || sc.IWFLAG != 0) {
        const int limit = sc.NDT < sc.MAXNDT ? MAXITR : MAXFIN;
        if (!sc.DIVIDE && !sc.NONFIN && sc.ITER <= limit) continue;
        if (sc.NDT < sc.MAXNDT) {
          divide(m);
          divided = true;
          break;
        }
        // 5. Given up at the finest division: the last iterate stands.
        reportNonConvergence(m, io, "");
        sc.ITER = 0;
      }
      // 6. Solutes move with the sub-step's water; new concentrations change the balances.
      if (m.slparm.NSALT > 0) {
        ops.solute(m);
        if (sc.ITER > 1) {
          sc.ITRSLT += 1;
          if (sc.ITRSLT <= MAXSLT) {
            sc.ITER = 0;
            continue;
          }
          if (sc.NDT < sc.MAXNDT) {
            divide(m);
            divided = true;
            break;
          }
          reportNonConvergence(m, io, " SOLUTES CAUSING CONVERGENCE PROBLEMS");
        }
        sc.ITRSLT = 0;
      }
      break;
    }
    if (divided) {
      newSubStep = false;
      continue;
    }

    // 7. Statistics of the sub-step counts, for the progress line.
    if (sc.MINSTP == 0) sc.MINSTP = sc.MAXSTP = sc.NDT;
    sc.MAXSTP = std::max(sc.MAXSTP, sc.NDT);
    sc.MINSTP = std::min(sc.MINSTP, sc.NDT);

    // 8. The accepted sub-step enters the step totals.
    m.runStats.subSteps += 1;
    ops.sum(m);

    // 9. The step ends with the last sub-step of the current division.
    if (sc.NTIMES == sc.NDT) return;

    // 10. Coarsening, after the second half of a coarser sub-step converged.
    if (sc.IEFLAG == 0 && sc.IWFLAG == 0 && sc.NTIMES % 2 == 0) {
      if (sc.NDT <= sc.MAXDBL) {
        if (sc.NDT < sc.MAXDBL) sc.MAXTRY = 0;
        if (sc.NDT <= 8) sc.MAXTRY += 2;
        sc.MAXTRY += 1;
        sc.MAXDBL = sc.NDT;
      }
      const bool refuse = sc.NDT <= sc.MAXDBL && sc.MAXTRY > 3 && sc.NDT < sc.MAXNDT;
      if (!refuse) {
        sc.NDT /= 2;
        sc.NTIMES /= 2;
        sc.W.DT = m.clock.DTIME / static_cast<float>(sc.NDT);
      }
    }

    // 11. Next sub-step.
    sc.NTIMES += 1;
    newSubStep = true;
  }
}

}  // namespace talm
