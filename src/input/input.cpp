// The site file reader: the sections of the site file in file order, then the end of the echo.
#include "input/input.h"

#include <string>

#include "input/inputsections.h"

namespace talm {

void INPUT(Model& model, Streams& io) {
  // The run options of the list of input/output files that choose how the input files are read:
  // a value without a meaning would read them in a way no file is written.
  const std::string options = "OPTION RECORD OF THE LIST OF INPUT/OUTPUT FILES";
  checkRange(io, model.run.MTSTEP, 0, 2, "TIME BASE OF THE WEATHER FILE", "MTSTEP", options);
  checkRange(io, model.run.INPH2O, 0, 1, "KIND OF THE SOIL MOISTURE DATA", "INPH2O", options);
  checkRange(io, model.run.IFLAGSI, 0, 1, "UNITS OF THE WEATHER FILE", "IFLAGSI", options);
  inputSite(model, io);
  if (model.canopy.NPLANT > 0) inputPlants(model, io);
  inputSnow(model, io);
  inputResidue(model, io);
  if (model.slparm.NSALT > 0) inputSolutes(model, io);
  inputProfiles(model, io);
  inputSoil(model, io);
  // The soil is set: the properties of its nodes are evaluated afresh from here on.
  model.soilProperties.reset();
  io.write(MAINOUT, "/,/,' SIMULATION BEGINS',/");
}

}  // namespace talm
