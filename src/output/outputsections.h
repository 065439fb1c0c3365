// The parts of OUTPUT that stand on their own: the headers written at the start of the run,
// the profile of the main output file and the records of the canopy layer files.
#pragma once

#include "control/model.h"
#include "output/output.h"
#include "textio/streams.h"

namespace talm {

// Headers of every file of OUTPUT that model.run.LVLOUT switches on.
void writeOutputHeaders(const Model& model, Streams& io);

// Profile of canopy, snow, residue and soil on the main output file.
void writeMainProfile(const Model& model, Streams& io, int JULIAN, int HOUR, int YEAR);

// One record of each canopy layer file that is switched on: temperatures, humidity and (not
// on the first call) wind.
void writeCanopyTemperatures(const Model& model, Streams& io, int JULIAN, int HOUR, int YEAR);
void writeCanopyHumidity(const Model& model, Streams& io, int JULIAN, int HOUR, int YEAR);
void writeCanopyWind(const Model& model, const OutputInputs& in, Streams& io, int JULIAN,
                     int HOUR, int YEAR);

// One record of the canopy summary: albedos, roughness, the air and radiation under the canopy
// and the heat fluxes from its lowest layer to the surface.
void writeCanopySummary(const Model& model, const OutputInputs& in, Streams& io, int JULIAN,
                        int HOUR, int YEAR);

}  // namespace talm
