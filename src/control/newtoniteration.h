// One Newton iteration of the time-step solver over the whole column: long-wave radiation and
// the exchange with the air for the current iterate, the energy system assembled, solved and
// applied with the phase rules, then the water system likewise; it counts the unknowns that
// have not converged.
#pragma once

#include "control/model.h"
#include "textio/streams.h"

namespace talm {

// First energy and water rows of each material in the combined systems; the snow has energy
// rows only, the lowest soil node none (it is the boundary).
struct RowLayout {
  int canopyEnergy, snowEnergy, residueEnergy, soilEnergy, lastEnergy;
  int canopyWater, residueWater, soilWater, lastWater;
};
RowLayout rowLayout(int NC, int NSP, int NR, int NS);

// Expects the step set up and the begin-of-sub-step values in place; step.ITER is the count of
// this iteration, left as it is. Sets step.IEFLAG and step.IWFLAG; sets step.DIVIDE when a
// correction is so large (or not a finite number) that the sub-step must be divided at once,
// and step.NONFIN when a correction was not a finite number.
void newtonIteration(Model& model, Streams& io);

// The parts of an iteration, for callers that start the top rows themselves: beginIteration
// clears the flags and chooses the time weighting; solveColumn assembles, solves and applies
// both systems once row 1 has been started (by the long-wave and atmospheric operations) and
// the node sources are set.
void beginIteration(Model& model);
void solveColumn(Model& model, Streams& io);

}  // namespace talm
