// Entry point of the talm program. It reads no command line and no environment variables:
// everything a run needs is named in the run file list.
#include "app/program.h"
#include "textio/streams.h"

int main() {
  talm::Streams io;
  return talm::runProgram(io);
}
