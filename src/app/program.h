// The whole program from start to exit status, with its keyboard and screen given.
#pragma once

#include "textio/streams.h"

namespace talm {

// Runs one simulation; returns the exit status: 0 normal completion, 1 aborted on a fatal
// input error, 2 an unhandled read or write failure.
int runProgram(Streams& io);

}  // namespace talm
