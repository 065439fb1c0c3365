// The abort sequence that ends every fatal input error.
#include "control/abortsequence.h"

#include <string>

namespace talm {

void abortSequence(Streams& io) {
  io.writeFree(SCREEN);
  io.writeFree(SCREEN, {std::string(" ===> Simulation aborted; Press Enter to end")});
  std::string answer;
  io.readRecord(KEYBOARD, answer);
}

}  // namespace talm
