// Surface energy balance over each output interval: incoming and reflected solar radiation,
// the net solar and long-wave radiation absorbed by canopy, snow, residue and soil, and the
// sensible, latent and soil heat fluxes, all as means over the interval (W/m2).
#pragma once

#include "control/model.h"
#include "output/outputstate.h"
#include "textio/streams.h"

namespace talm {

// Interval model.run.LVLOUT(10) in hours; 0 or less does nothing. Called at the end of every
// step with the run's INITAL (0 at the end of the first step: header first). Adds the step
// totals of model.sums and model.clock.DTIME; the latent heat is that of sublimation when a
// snowpack lay at the top during the step (model.step.NSPLST, the snow nodes before the step's
// precipitation), else of vaporisation. Writes a record when HOUR is a multiple of the interval.
void ENERGY(const Model& model, EnergySaved& saved, Streams& io, int JULIAN, int HOUR, int YEAR,
            int INITAL);

}  // namespace talm
