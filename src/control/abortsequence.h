// The end of every fatal input error: an empty screen record, the abort line, one keyboard
// record (content ignored). The caller has closed the files before and then stops the program
// with exit status 1.
#pragma once

#include "textio/streams.h"

namespace talm {

void abortSequence(Streams& io);

}  // namespace talm
