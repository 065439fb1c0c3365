// The program driver: after the run file list it reads the site file, sets the simulation clock
// to the start time and advances it in steps of NHRPDT hours to hour 24 of the last day, reading
// each new day's driving data and calling the time-step solver once per step.
#pragma once

#include "control/model.h"
#include "model/calendar.h"
#include "textio/streams.h"

namespace talm {

// The operations the driver calls, in the roles it gives them. The program wires the real
// site reader, daily reader and solver; tests wire recording fakes.
class SimulationCore {
 public:
  virtual ~SimulationCore() = default;
  virtual void INPUT(Model& model) = 0;                          // site file, initial state
  virtual void DAYINP(Model& model, int INHOUR, int INITAL) = 0; // the day's driving data
  virtual void CLOUDY(Model& model) = 0;                         // cloud cover, declination, day length
  virtual void GOTALM(Model& model) = 0;                         // one time step ending at clock.HOUR
};

// Advance the clock by one day, into the next year after MAXJUL.
void advanceDay(Clock& clock);

// The run in three parts, so that a caller can step it. startRun reads the site file, sets the
// clock to the start, keeps the initial lower-boundary values and reads the first day's driving
// data. stepRun advances the clock by one time step, reading a new day's data when the step
// begins one, and calls the time-step solver; it returns false, without a step, once the clock
// has passed the last day. finishRun writes the run summary and the closing message; model.runStats
// tells whether sub-steps were given up on the way.
void startRun(Model& model, Streams& io, SimulationCore& core);
bool stepRun(Model& model, SimulationCore& core);
void finishRun(Model& model, Streams& io);

// The whole run from the site file to its completion (the run file list has been read):
// startRun, stepRun until the run has ended, finishRun.
void simulate(Model& model, Streams& io, SimulationCore& core);

}  // namespace talm
