// Fuzz target of the free-format reader: the first two bytes choose the shape of the list (up
// to eight integers, reals and texts) and whether the text comes from a file or the keyboard;
// the rest is the text, read list after list (with text records and steps back between them)
// until its end. A clean refusal is fine; a crash, a hang or a non-finite real is a finding.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <variant>

#include "fuzzsupport.h"
#include "textio/runstop.h"
#include "textio/streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talm;
  if (size < 2) return 0;
  const unsigned shape = data[0];
  const unsigned types = data[1];
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  const int count = static_cast<int>(shape & 7u) + 1;
  const bool keyboard = (shape & 8u) != 0;
  const bool mixRecords = (shape & 16u) != 0;

  int ints[8] = {};
  float reals[8] = {};
  std::string texts[8];
  ListItems items;
  for (int k = 0; k < count; ++k) {
    const unsigned t = (types >> (2 * (k % 4))) & 3u;
    if (t == 0) items.emplace_back(&ints[k]);
    else if (t == 2) items.emplace_back(&texts[k]);
    else items.emplace_back(&reals[k]);
  }

  fuzz::workDir();
  std::istringstream kbd(keyboard ? text : std::string());
  std::ostringstream screen;
  try {
    Streams io(kbd, screen);
    int unit = KEYBOARD;
    if (!keyboard) {
      fuzz::writeFile("list.txt", text);
      if (!io.openExisting(10, "list.txt")) return 0;
      unit = 10;
    }
    for (int n = 0; n < 64; ++n) {
      if (mixRecords && n % 3 == 2) {
        std::string field;
        if (!io.readText(unit, field).ok()) break;
        if (field.size() < 80) __builtin_trap();
        io.backspace(unit);
      }
      const ReadOutcome outcome = io.readList(unit, items);
      for (float x : reals) fuzz::requireFinite(x);
      if (!outcome.ok()) {
        if (outcome.message.empty()) __builtin_trap();
        break;
      }
      if (keyboard && kbd.eof()) break;
    }
    io.closeAll();
  } catch (const IoFailure&) {
  }
  return 0;
}
