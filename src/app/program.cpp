// The program: run file list, then the simulation; every way of stopping ends here with its
// exit status.
#include "app/program.h"

#include <exception>
#include <memory>
#include <string>

#include "control/abortsequence.h"
#include "control/iofiles.h"
#include "input/input.h"
#include "model/model.h"
#include "textio/runstop.h"

namespace talm {

namespace {

// The canopy, snow, residue and solute operations are not built yet: a site that needs one of
// them is refused by name rather than simulated without it.
void refuseUnbuiltMaterials(const Model& m, Streams& io) {
  const struct {
    bool needed;
    const char* what;
  } materials[] = {{m.canopy.NPLANT > 0, "plants (NPLANT > 0): the plant canopy"},
                   {m.snow.NSP > 0, "snow layers (NSP > 0): the snowpack"},
                   {m.residue.NR > 0, "residue nodes (NR > 0): the surface residue"},
                   {m.slparm.NSALT > 0, "solutes (NSALT > 0): solute transport"}};
  bool refused = false;
  for (const auto& material : materials) {
    if (!material.needed) continue;
    const Values text = {" The site file asks for " + std::string(material.what) +
                         " is not built into this version of the program yet."};
    io.writeFree(SCREEN, text);
    io.writeFree(21, text);
    refused = true;
  }
  if (refused) throw Abort();
}

}  // namespace

int runProgram(Streams& io) {
  // The model is large (fixed-capacity arrays of every material): keep it off the stack.
  auto model = std::make_unique<Model>();
  try {
    IOFILES(io, model->run);
    INPUT(*model, io);
    refuseUnbuiltMaterials(*model, io);
    // The daily driving data and the time-step solver are not part of this program yet.
    io.writeFree(SCREEN, {std::string(" The site file has been read and echoed to the main output file, but the")});
    io.writeFree(SCREEN, {std::string(" time-step solver is not built yet: no simulation can be run.")});
    throw Abort();
  } catch (const Abort&) {
    abortSequence(io);
    return 1;
  } catch (const IoFailure& failure) {
    io.writeFree(SCREEN, {std::string(failure.what())});
    io.closeAll();
    return 2;
  } catch (const std::exception& failure) {
    // Anything else is a fault of the program itself; stop cleanly all the same.
    io.writeFree(SCREEN, {" Internal error: " + std::string(failure.what())});
    io.closeAll();
    return 2;
  }
}

}  // namespace talm
