// The whole program from start to exit status, with its keyboard and screen given.
#pragma once

#include "textio/streams.h"

namespace talm {

// Runs one simulation; returns the exit status: 0 normal completion, 1 aborted on a fatal
// input error or stopped at the debugging limit, 2 an unhandled read or write failure, 3
// completed but with sub-steps given up at the finest division.
int runProgram(Streams& io);

}  // namespace talm
