// Fuzz target of the run file list reader: the first part of the input is the run file list,
// the second what the keyboard answers. The first byte chooses whether the list is the default
// file or one the user names at the prompt. The input files it may name exist (empty) in the
// working directory; output files it creates are removed after each input.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "control/iofiles.h"
#include "fuzzsupport.h"
#include "textio/runstop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talm;
  if (size < 1) return 0;
  const bool named = (data[0] & 1u) != 0;
  const std::vector<std::string> parts = fuzz::splitParts(data + 1, size - 1);
  const std::string& list = parts[0];
  std::string keyboard = parts.size() > 1 ? parts[1] : std::string();
  if (!fuzz::namesStayInside(list) || !fuzz::namesStayInside(keyboard)) return 0;

  fuzz::clearWorkDir();
  for (const char* name : {"site.inp", "weather.inp", "moisture.inp", "temperature.inp", "sink.inp"})
    fuzz::writeFile(name, "");
  if (named) {
    fuzz::writeFile("list.fof", list);
    keyboard = "list.fof\n" + keyboard;
  } else {
    fuzz::writeFile(DEFAULT_FILE_LIST, list);
  }
  std::istringstream kbd(keyboard);
  std::ostringstream screen;
  try {
    Streams io(kbd, screen);
    RunOptions run;
    try {
      IOFILES(io, run);
      if (run.IVERSION != 2 && run.IVERSION != 3) __builtin_trap();
      if (!io.isOpen(21) || io.isOpen(10)) __builtin_trap();
    } catch (const Abort&) {
    }
    io.closeAll();
  } catch (const IoFailure&) {
  }
  return 0;
}
