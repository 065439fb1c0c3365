// The program driver and the simulation clock.
#include "app/driver.h"

#include <string>

#include "model/calendar.h"
#include "output/runsummary.h"

namespace talm {

void advanceDay(Clock& clock) {
  clock.JULIAN += 1;
  if (clock.JULIAN > clock.MAXJUL) {
    clock.JULIAN -= clock.MAXJUL;
    clock.YEAR += 1;
    clock.MAXJUL = daysInYear(clock.YEAR);
  }
}

namespace {

// The run ends once the clock has passed the last day; tested only after a day change.
bool runEnded(const Clock& c) { return (c.YEAR == c.YREND && c.JULIAN > c.JEND) || c.YEAR > c.YREND; }

// Switch the debug level at its scheduled step end: the two halves of the schedule change
// places, and the switch back is armed with the current time.
void debugSchedule(Clock& c) {
  if (c.JULIAN != c.LEVEL(2) || c.HOUR != c.LEVEL(3)) return;
  const int level = c.LEVEL(1);
  c.LEVEL(1) = c.LEVEL(4);
  c.LEVEL(2) = c.LEVEL(5);
  c.LEVEL(3) = c.LEVEL(6);
  c.LEVEL(4) = level;
  c.LEVEL(5) = c.JULIAN;
  c.LEVEL(6) = c.HOUR;
}

}  // namespace

void startRun(Model& model, Streams& io, SimulationCore& core) {
  Clock& c = model.clock;
  c.INITAL = 0;
  core.INPUT(model);
  c.JULIAN = c.JSTART;
  c.HOUR = c.HRSTAR;
  c.YEAR = c.YRSTAR;
  c.MAXJUL = daysInYear(c.YRSTAR);

  // The initial lower-boundary values, towards which the daily reader interpolates.
  const Soil& soil = model.soil;
  c.IHOUR = c.HRSTAR == 0 ? 24 : c.HRSTAR;
  model.driving.SOITMP(c.IHOUR) = soil.TSDT(soil.NS);
  model.driving.VLCDAY(c.IHOUR) =
      model.run.INPH2O == 1 ? soil.MATDT(soil.NS)
                            : soil.VLCDT(soil.NS) + soil.VICDT(soil.NS) * model.constn.RHOI / model.constn.RHOL;

  if (c.HOUR == 24) {
    c.HOUR = 0;
    advanceDay(c);
  }
  core.DAYINP(model, c.HOUR, c.INITAL);
  core.CLOUDY(model);
  // A negative interval switches the progress lines off, like any other output.
  if (model.run.LVLOUT(20) > 0) io.write(SCREEN, "/,20X,'Day   Hour   Year   Min Steps  Max Steps',/");
}

// One time step per call; a step ending at hour 24 belongs to the day it ends.
bool stepRun(Model& model, SimulationCore& core) {
  Clock& c = model.clock;
  c.DTIME = static_cast<float>(c.NHRPDT) * 3600.0f;
  c.HOUR += c.NHRPDT;
  if (c.HOUR > 24) {
    c.HOUR -= 24;
    advanceDay(c);
    if (runEnded(c)) return false;
    core.DAYINP(model, 0, 1);
    core.CLOUDY(model);
  }
  debugSchedule(c);
  core.GOTALM(model);
  c.INITAL = 1;
  return true;
}

void finishRun(Model& model, Streams& io) {
  // The run summary; a run that gave up sub-steps says so just before the closing message.
  writeRunSummary(model.runStats, io);
  io.writeFree(SCREEN);
  writeConvergenceProblems(model.runStats, io);
  // The run is complete only when its files hold everything: a full disk shows here, before
  // the closing message, and stops the run with a write failure.
  io.flushAll();
  io.writeFree(SCREEN, {std::string(" Normal completion; Press Enter to end")});
  std::string answer;
  io.readRecord(KEYBOARD, answer);
}

void simulate(Model& model, Streams& io, SimulationCore& core) {
  startRun(model, io, core);
  while (stepRun(model, core)) {
  }
  finishRun(model, io);
}

}  // namespace talm
