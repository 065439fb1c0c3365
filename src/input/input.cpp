// The site file reader: the sections of the site file in file order, then the end of the echo.
#include "input/input.h"

#include "input/inputsections.h"

namespace talm {

void INPUT(Model& model, Streams& io) {
  inputSite(model, io);
  if (model.canopy.NPLANT > 0) inputPlants(model, io);
  inputSnow(model, io);
  inputResidue(model, io);
  if (model.slparm.NSALT > 0) inputSolutes(model, io);
  inputProfiles(model, io);
  inputSoil(model, io);
  io.write(MAINOUT, "/,/,' SIMULATION BEGINS',/");
}

}  // namespace talm
