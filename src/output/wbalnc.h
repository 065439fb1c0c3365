// Water balance of the whole column over each output interval: precipitation, melt, evaporation
// and transpiration, the change of the water stored in canopy, snow, residue and soil, deep
// percolation, runoff and ponding, and the residual that is left when all of them are counted.
#pragma once

#include "control/model.h"
#include "model/beginstate.h"
#include "output/outputstate.h"
#include "textio/streams.h"

namespace talm {

// The water balance of the column over an interval, in the parts WBALNC writes, for any
// interval a caller keeps in its own BalanceSaved (the run summary keeps one per day):
// startWaterBalance at the start of the run takes the initial snow water equivalent;
// addStepWater adds a step (the begin-of-step copies B against the end values, the step sums,
// the precipitation and sink of HOUR); closeWaterInterval turns the sums into mm and forms the
// change of ponding and the residual ERROR; nextWaterInterval clears the sums for the next one.
void startWaterBalance(const Model& model, BalanceSaved& saved);
void addStepWater(const Model& model, const BeginState& B, BalanceSaved& saved, int HOUR);
void closeWaterInterval(const Model& model, BalanceSaved& saved);
void nextWaterInterval(BalanceSaved& saved);

// Interval model.run.LVLOUT(11) in hours; 0 or less does nothing.
// INITAL = 0 (start of the run): header and the initial snow water equivalent.
// INITAL = 1 (end of every step, after precipitation and the canopy update): adds the step,
// with B the begin-of-step copies (BWCAN, BPCAN, BVAPC, BGMC, BVAPR, BVLC, BVIC) against the
// end values, the step sums of model.sums (RUNOFF with the seepage, EVAP1, MELT, ETSUM, TOTFLO,
// TOTLAT, ROOTXT), the precipitation model.driving.PRECIP(HOUR), the sink column
// model.driving.SOILXT(., HOUR) as the step applied it, the step length model.clock.DTIME and
// the ponded depth model.site.POND; writes a record when HOUR is a multiple of the interval.
void WBALNC(const Model& model, const BeginState& B, BalanceSaved& saved, Streams& io,
            int JULIAN, int HOUR, int YEAR, int INITAL);

}  // namespace talm
