// Fuzz target of the site file reader: the input holds the site file, the soil temperature and
// soil moisture files, two plant growth files and a residue file, as parts separated by lines
// "%%"; the first byte chooses the input version, the water input (content or potential) and
// the weather units. A clean stop is fine; a crash, a hang or a non-finite initial soil state
// after a successful read is a finding.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "input/input.h"
#include "control/model.h"
#include "textio/runstop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talm;
  if (size < 1) return 0;
  const unsigned options = data[0];
  const std::vector<std::string> parts = fuzz::splitParts(data + 1, size - 1);
  if (!fuzz::namesStayInside(parts[0])) return 0;

  fuzz::clearWorkDir();
  const char* names[] = {"site.inp", "temperature.inp", "moisture.inp", "plant1.grw", "plant2.grw", "residue.res"};
  for (std::size_t k = 0; k < std::size(names); ++k) fuzz::writeFile(names[k], k < parts.size() ? parts[k] : "");

  auto model = std::make_unique<Model>();
  model->run.IVERSION = (options & 1u) != 0 ? 2 : 3;
  model->run.INPH2O = (options & 2u) != 0 ? 1 : 0;
  model->run.IFLAGSI = (options & 4u) != 0 ? 1 : 0;
  std::istringstream kbd;
  std::ostringstream screen;
  try {
    Streams io(kbd, screen);
    if (!io.openExisting(11, "site.inp") || !io.openExisting(13, "moisture.inp") ||
        !io.openExisting(14, "temperature.inp") || io.openNew(21, "main.out") != OpenNewResult::Created)
      std::abort();
    try {
      INPUT(*model, io);
      const Soil& s = model->soil;
      if (s.NS < 2 || s.NS > MXSOIL) __builtin_trap();
      fuzz::requireFinite(s.ZS, 1, s.NS);
      fuzz::requireFinite(s.TSDT, 1, s.NS);
      fuzz::requireFinite(s.VLCDT, 1, s.NS);
      fuzz::requireFinite(s.MATDT, 1, s.NS);
    } catch (const Abort&) {
    }
    io.closeAll();
  } catch (const IoFailure&) {
  }
  return 0;
}
