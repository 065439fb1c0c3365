// Entry point of the talm program. It reads no command line and no environment variables:
// everything a run needs is named in the run file list, found in the current directory or
// asked for at the keyboard.
#include <csignal>
#include <iostream>

#include "app/run.h"

int main() {
  // A screen that goes away (the reader of a pipe has ended) must not end the run before its
  // files are written: screen writes then fail quietly and the run goes on.
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  talm::RunRequest request;
  request.keyboard = &std::cin;
  request.screen = &std::cout;
  return talm::runModel(request).status;
}
