// The sub-steps of one time step: Newton iterations until both balances converge, halving the
// sub-step when they do not, re-solving when the solutes change, and coarsening again when the
// iterations converge readily.
#pragma once

#include "control/model.h"
#include "textio/streams.h"

namespace talm {

// What the sub-step control calls. The solver passes the real operations; tests script them.
class SubStepOperations {
 public:
  virtual ~SubStepOperations() = default;
  virtual void iterate(Model& model) = 0;  // one Newton iteration: sets IEFLAG, IWFLAG, DIVIDE, NONFIN
  virtual void solute(Model& model) = 0;   // solute transport over the sub-step (NSALT > 0)
  virtual void sum(Model& model) = 0;      // add the accepted sub-step to the step totals
};

// Runs the sub-steps of the step from its begin-of-step state until the last sub-step of the
// current division has been accepted. Expects the step set-up done: W (WDT, WT, DT = DTIME),
// NDT = NTIMES = 1, MAXNDT and MAXDBL set.
void SUBSTEPS(Model& model, Streams& io, SubStepOperations& ops);

}  // namespace talm
