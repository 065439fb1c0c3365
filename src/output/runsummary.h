// The run summary: the period a run simulated, how many time steps, sub-steps and Newton
// iterations it took, which sub-steps it gave up at the finest division, and the largest daily
// residual of its water balance; written to the screen and at the end of the main output file
// when the run completes.
#pragma once

#include "control/model.h"
#include "model/beginstate.h"
#include "output/outputstate.h"
#include "textio/streams.h"

namespace talm {

// Exit status of a run that has completed: 0, or 3 when it gave up any sub-step.
inline constexpr int COMPLETED = 0;
inline constexpr int COMPLETED_WITH_CONVERGENCE_PROBLEMS = 3;
int completionStatus(const RunStats& stats);

// Start of the run (after the initial state is set up, with HRSTRT known): the start of the
// first step, and the initial snow water equivalent of the day's water balance.
void startRunStats(const Model& model, BalanceSaved& day, RunStats& stats);

// End of every time step (after precipitation and the canopy update, B the begin-of-step
// copies): counts the step and its end time, adds it to the day's water balance whether or not
// the water balance file is written, and at hour 24 keeps the day's residual (the ERROR of the
// water balance file over that day) when its magnitude is the largest so far.
void countStep(const Model& model, const BeginState& B, BalanceSaved& day, RunStats& stats);

// The summary lines, after an empty line, on the screen and (when it is open) at the end of the
// main output file.
void writeRunSummary(const RunStats& stats, Streams& io);

// For a run that gave up sub-steps: the line that says so, on the screen and in the main output
// file; nothing otherwise. The driver writes it just before the closing message.
void writeConvergenceProblems(const RunStats& stats, Streams& io);

}  // namespace talm
