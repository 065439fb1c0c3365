// The daily input manager: once per simulated day it fills the day's hourly driving data
// (weather, lower-boundary soil temperature and water, external water sink) and brings the
// slowly changing plant and residue descriptions up to the day, reading every dated file forward.
#pragma once

#include "control/model.h"
#include "textio/streams.h"

namespace talm {

// Fills model.driving for day clock.JULIAN of clock.YEAR and updates the plant and residue
// descriptions. INHOUR is the hour the simulation stands at when the day begins (the start hour
// on the first call, 0 afterwards); INITAL is 0 on the first call. What is kept between days
// lives in model.dailyInput. Throws Abort after writing the messages of a fatal input error.
void DAYINP(Model& model, Streams& io, int INHOUR, int INITAL);

}  // namespace talm
