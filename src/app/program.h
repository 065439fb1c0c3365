// The whole program from start to exit status, with its keyboard and screen given.
#pragma once

#include <functional>

#include "app/run.h"
#include "control/iofiles.h"
#include "control/model.h"
#include "textio/streams.h"

namespace talm {

// Runs one simulation; returns the exit status: 0 normal completion, 1 aborted on a fatal
// input error or stopped at the debugging limit, 2 an unhandled read or write failure, 3
// completed but with sub-steps given up at the finest division, 70 a fault of the program.
int runProgram(Streams& io);

// The same with the run file list chosen by the caller and an observer called after every
// time step (may be empty); the result holds the exit status and the message of the failure
// that stopped the run. Throws nothing.
RunResult runProgram(Streams& io, const FileListChoice& choice, const std::function<void(const Model&)>& afterStep);

}  // namespace talm
