// The daily input manager: the six daily inputs in their fixed order, each only when the run
// uses it.
#include "input/dayinp.h"

#include "input/dayinpsections.h"

namespace talm {

void DAYINP(Model& model, Streams& io, int INHOUR, int INITAL) {
  Soil& soil = model.soil;
  const int LVLOUT2 = model.run.LVLOUT(2);
  // A measured profile file read only for the comparisons has ended on an earlier day, after
  // the last comparison: no day matches the kept profile any more, and the files are read only
  // for a lower boundary.
  const bool compare = LVLOUT2 > 0 && !model.dailyInput.moisture.ENDED && !model.dailyInput.temperature.ENDED;
  if (LVLOUT2 > 0 && !compare) soil.MEASDY = 0;
  // 1. Weather.
  dailyWeather(model, io, INITAL);
  // 2. Measured soil water, 3. measured soil temperature.
  if (soil.IVLCBC == 0 || compare) measuredMoisture(model, io, INHOUR, INITAL);
  if (soil.ITMPBC == 0 || compare) measuredTemperature(model, io, INHOUR, INITAL);
  // 4. External water sink.
  if (model.run.MWATRXT > 0) waterSink(model, io, INHOUR, INITAL);
  // 5. Plant growth files, 6. residue file.
  if (model.canopy.NPLANT > 0 && model.plants.MPLTGRO == 1) plantGrowth(model, io, INITAL);
  if (model.residue.NRCHANG >= 1) residueFile(model, io, INITAL);
}

}  // namespace talm
