// The daily input manager: the six daily inputs in their fixed order, each only when the run
// uses it.
#include "input/dayinp.h"

#include "input/dayinpsections.h"

namespace talm {

void DAYINP(Model& model, Streams& io, int INHOUR, int INITAL) {
  const Soil& soil = model.soil;
  const int LVLOUT2 = model.run.LVLOUT(2);
  // 1. Weather.
  dailyWeather(model, io, INITAL);
  // 2. Measured soil water, 3. measured soil temperature.
  if (soil.IVLCBC == 0 || LVLOUT2 > 0) measuredMoisture(model, io, INHOUR, INITAL);
  if (soil.ITMPBC == 0 || LVLOUT2 > 0) measuredTemperature(model, io, INHOUR, INITAL);
  // 4. External water sink.
  if (model.run.MWATRXT > 0) waterSink(model, io, INHOUR, INITAL);
  // 5. Plant growth files, 6. residue file.
  if (model.canopy.NPLANT > 0 && model.plants.MPLTGRO == 1) plantGrowth(model, io, INITAL);
  if (model.residue.NRCHANG >= 1) residueFile(model, io, INITAL);
}

}  // namespace talm
