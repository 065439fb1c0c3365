// The site file reader: reads the whole site file (stream 11) in one pass, with the initial
// soil profiles from the soil temperature and moisture files (streams 14, 13) and the plant
// growth and residue files it names; converts everything to the internal units, fills the model
// state and the parameter sets, and echoes what it read to the main output file (stream 21).
#pragma once

#include "control/model.h"
#include "textio/streams.h"

namespace talm {

// Reads the site file of input version model.run.IVERSION. A fatal input error writes its
// messages to the screen (and, as the message requires, to stream 21) and throws Abort.
void INPUT(Model& model, Streams& io);

}  // namespace talm
