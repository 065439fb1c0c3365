// Entry point of the talm program. It reads no command line and no environment variables:
// everything a run needs is named in the run file list.
#include <csignal>

#include "app/program.h"
#include "textio/streams.h"

int main() {
  // A screen that goes away (the reader of a pipe has ended) must not end the run before its
  // files are written: screen writes then fail quietly and the run goes on.
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  talm::Streams io;
  return talm::runProgram(io);
}
